// The joint registry: records outlive runs, joints are made one frame after each start from the
// poses of that moment and deleted at each stop, removal drops records, and the preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/RecordingRenderer.h"
#include "support/SandboxFixture.h"

namespace tess::test {
namespace {

float distance(const map& a, const map& b) { return std::hypot(a.x - b.x, a.y - b.y); }

class Joints : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    openTestPanel("test_body");
  }
  LayerId instances() { return runner->engine().layerId("Instances"); }
  /// A kept dynamic body made by scene code.
  BodyElement* body(float x, float y) {
    auto* b = world().create<BodyElement>(x, y, instances());
    b->var_isConsisting = 1;
    return b;
  }
  /// A kept fixed wall to hang things from.
  map_debug_wall* wall(float x, float y) { return world().create<map_debug_wall>(x, y, instances()); }
  /// Puts a recording renderer in; it records from the next frame on.
  RecordingRenderer* record() {
    Engine& e = runner->engine();
    auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
    RecordingRenderer* r = rec.get();
    e.setRenderer(std::move(rec));
    return r;
  }
  /// The preview lines the next frame draws: width 10, straight into camera 0.
  std::vector<DrawnItem> previewLines(RecordingRenderer& r) {
    r.items.clear();
    run("frames 1");
    std::vector<DrawnItem> out;
    for (const DrawnItem& d : r.of("line"))
      if (d.camera == 0 && !d.inTarget && d.size == 10) out.push_back(d);
    return out;
  }
};

TEST_F(Joints, LengthsAreMeasuredAtTheStartNotWhenTheConnectionIsSaved) {
  for (int type : {kJointDistance, kJointRope}) {
    SCOPED_TRACE(type == kJointDistance ? "distance" : "rope");
    auto* w = wall(300, 700);
    auto* b = body(400, 700);
    run("frames 1");
    if (type == kJointDistance) {
      joints().handleJoint_addDistance(w->handle(), b->handle());
    } else {
      joints().handleJoint_addRope(w->handle(), b->handle());
    }
    b->setElementPosition({600, 700});  // 300 apart when the run starts
    startStop();
    ASSERT_EQ(physics().jointCount(), 1u);
    float most = 0, least = 1e9f;
    for (int i = 0; i < 90; ++i) {
      run("frames 1");
      most = std::max(most, distance(*w, *b));
      least = std::min(least, distance(*w, *b));
    }
    EXPECT_LT(most, 303);
    if (type == kJointDistance) {
      EXPECT_GT(least, 297);
    }
    EXPECT_GT(b->y, 760);  // it swung down
    startStop();
    world().destroy(w);
    world().destroy(b);
    EXPECT_TRUE(joints().ids.empty());
  }
}

TEST_F(Joints, TwoConnectionsOfOnePairGiveTwoJointsAndEveryStartRebuildsThem) {
  auto* a = body(300, 800);
  auto* b = body(600, 800);
  run("frames 1");
  joints().handleJoint_addDistance(a->handle(), b->handle());
  joints().handleJoint_addFixed(a->handle(), b->handle());
  joints().handleJoint_addRope(a->handle(), a->handle());  // an element with itself
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    run("click gui_general_bStartStop");
    EXPECT_EQ(physics().jointCount(), 0u);
    run("frames 1");
    EXPECT_EQ(physics().jointCount(), 2u);
    run("frames 20");
    startStop();
    EXPECT_EQ(physics().jointCount(), 0u);
    EXPECT_EQ(joints().ids.size(), 3u);
    EXPECT_FLOAT_EQ(a->x, 300);
  }
}

TEST_F(Joints, AMotorTurnsAtTheSpeedItWasSavedWithAndAFixedJointAllowsNoTurn) {
  // Far enough apart that the swinging arm never touches the other pair.
  auto* hub = wall(600, 700);
  auto* motorised = body(900, 700);
  auto* fixedHub = wall(1400, 1150);
  auto* fixedArm = body(1600, 1150);
  run("frames 1");
  joints().handleJoint_addMotor(hub->handle(), motorised->handle(), 5, 100);
  joints().handleJoint_addFixed(fixedHub->handle(), fixedArm->handle());
  physics().setGravity({0, 0});
  startStop();
  physics().setLinearVelocity(fixedArm->body, {0, 8});  // a push that would turn a free arm
  run("frames 90");  // long enough for the motor to spin the arm up
  const float perStep = logic_handleJoints::motorSpeedDegreesPerSecond(5) / R;
  EXPECT_NEAR(physics().angularVelocity(motorised->body), perStep, 0.05f * perStep);
  EXPECT_NEAR(distance(*hub, *motorised), 300, 3);
  EXPECT_NEAR(physics().angle(fixedArm->body), 0, 0.5);
  EXPECT_NEAR(fixedArm->y, 1150, 3);
  EXPECT_FLOAT_EQ(joints().ids[0].MSpeed, 5);
  EXPECT_FLOAT_EQ(joints().ids[0].MTorque, 100);
}

TEST_F(Joints, RemovingAnElementDropsEveryRecordNamingItAndItsPreviewLines) {
  RecordingRenderer* r = record();
  auto* hub = body(300, 800);
  auto* b1 = body(600, 800);
  auto* b2 = body(900, 800);
  auto* b3 = body(600, 1100);
  run("frames 1");
  joints().handleJoint_addDistance(hub->handle(), b1->handle());
  joints().handleJoint_addMotor(hub->handle(), b2->handle(), 1, 1);
  joints().handleJoint_addRope(b3->handle(), hub->handle());
  joints().handleJoint_addFixed(b1->handle(), b2->handle());

  auto lines = previewLines(*r);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].color, Color::rgb(0x0000FF));
  EXPECT_EQ(lines[1].color, Color::rgb(0xFF0000));
  EXPECT_EQ(lines[2].color, Color::rgb(0x008000));
  EXPECT_EQ(lines[3].color, Color::rgb(0x000000));
  EXPECT_EQ((Vec2{lines[2].x1, lines[2].y1}), (Vec2{600, 1100}));

  world().destroy(hub);
  ASSERT_EQ(joints().ids.size(), 1u);
  EXPECT_EQ(joints().ids[0].type, kJointFixed);
  EXPECT_EQ(previewLines(*r).size(), 1u);
}

TEST_F(Joints, ThePreviewCoversTheWholeWorldWhileStoppedAndNeedsNoRenderTarget) {
  RecordingRenderer* r = record();
  // Camera 0 starts on the bottom of the world (y 450 to 1350): the lower connection lies under
  // the first screen height, the right one beyond the first view width.
  auto* a = body(300, 1250);
  auto* b = body(700, 1250);
  auto* c = body(2100, 300);
  run("frames 1");
  joints().handleJoint_addDistance(a->handle(), b->handle());
  joints().handleJoint_addRope(b->handle(), c->handle());
  auto lines = previewLines(*r);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ((Vec2{lines[0].x1, lines[0].y1}), (Vec2{300, 1250}));
  EXPECT_EQ((Vec2{lines[1].x2, lines[1].y2}), (Vec2{2100, 300}));
  for (const DrawnItem& d : r->of("line")) EXPECT_FALSE(d.inTarget);

  startStop();
  EXPECT_TRUE(previewLines(*r).empty());
  startStop();
  EXPECT_EQ(previewLines(*r).size(), 2u);
  run("droptargets");
  EXPECT_EQ(previewLines(*r).size(), 2u);  // nothing to lose
}

TEST_F(Joints, ThePreviewFollowsUndoAndStopsButNotADragInProgress) {
  RecordingRenderer* r = record();
  BodyElement* a = nullptr;
  BodyElement* b = nullptr;
  for (float x : {300.0f, 700.0f}) {
    auto* e = place<BodyElement>(x, 1000);
    (a ? b : a) = e;
  }
  ASSERT_TRUE(a && b);
  joints().handleJoint_addDistance(a->handle(), b->handle());

  // While the drag lasts the line stays where it was; it follows when the drag ends.
  run("pressw 700 1000\nframes 3\nmovew 760 1080\nframes 3\nmovew 820 1150\nframes 3");
  ASSERT_EQ(b->priv_event_storeOnGrab, 1);
  EXPECT_EQ(previewLines(*r).at(0).x2, 700);
  run("release\nframes 1");
  EXPECT_EQ(previewLines(*r).at(0).x2, b->x);
  EXPECT_NEAR(b->x, 820, 1);

  // An undo of the move puts the line back with the element.
  run("click gui_general_bUndo\nframes 1");
  ASSERT_NEAR(b->x, 700, 1);
  EXPECT_EQ(previewLines(*r).at(0).x2, b->x);

  // A deleted element hides its line until the undo brings it back.
  run("click gui_general_bDelete\ntapw 700 1000\nframes 1\nclick gui_general_bDelete\nframes 1");
  ASSERT_FALSE(b->active());
  EXPECT_TRUE(previewLines(*r).empty());
  run("click gui_general_bUndo\nframes 1");
  ASSERT_TRUE(b->active());
  EXPECT_EQ(previewLines(*r).size(), 1u);

  // A connection saved during a run shows once the run stops, at the restored poses.
  startStop();
  run("frames 20");
  joints().handleJoint_addRope(a->handle(), b->handle());
  startStop();
  run("frames 1");
  auto lines = previewLines(*r);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ((Vec2{lines[1].x1, lines[1].y1}), (Vec2{a->var_start_x, a->var_start_y}));
  EXPECT_EQ((Vec2{lines[1].x2, lines[1].y2}), (Vec2{b->var_start_x, b->var_start_y}));
}

}  // namespace
}  // namespace tess::test
