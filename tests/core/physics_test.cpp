// The sandbox's physics world: one step a frame, elements following their bodies, contacts handed
// to both elements after the step, the attached liquid stepped after the bodies, the debug
// drawing, and the two test walls.
#include <gtest/gtest.h>

#include <cmath>

#include "support/RecordingRenderer.h"
#include "support/SandboxFixture.h"

namespace tess::test {
namespace {

struct CountingLiquid : GameObject, LiquidHost {
  int steps = 0;
  size_t bodiesSeen = 0;
  void liquidStep(PhysicsWorld& p) override {
    ++steps;
    bodiesSeen = p.bodyCount();
  }
  void liquid_deleteBox(float, float, float, float) override {}
};

class Physics : public SandboxTest {
 protected:
  LayerId instances() { return runner->engine().layerId("Instances"); }
  template <class T>
  T* make(float x, float y) {
    T* e = world().create<T>(x, y, instances());
    e->var_isConsisting = 1;
    return e;
  }
};

TEST_F(Physics, TheWorldStepsOnceAFrameAndElementsStandWhereTheirBodiesAre) {
  auto* liquid = world().create<CountingLiquid>(0, 0);
  world().first<logic_physics>()->attachLiquid(liquid->handle());
  EXPECT_EQ(runner->game().state().simulationIsRunning, 0);
  auto* b = make<BodyElement>(500, 700);
  run("frames 1");
  physics().setActive(b->body, true);
  physics().setLinearVelocity(b->body, {12, 0});
  physics().setGravity({0, 0});
  physics().setAngularVelocity(b->body, 3);
  run("frames 5");
  EXPECT_NEAR(b->x, 560, 0.01);
  EXPECT_FLOAT_EQ(b->y, 700);
  EXPECT_NEAR(b->angle, -15, 0.01);  // the image angle is the body angle's negative
  EXPECT_EQ(liquid->steps, 6);
  EXPECT_EQ(liquid->bodiesSeen, 1u);
  world().destroy(liquid);
  run("frames 1");  // a liquid that is gone is simply not stepped
}

TEST_F(Physics, ContactsReachBothElementsAfterTheStep) {
  auto* floor = make<map_debug_wall>(600, 1200);
  floor->angle = 0;
  auto* falling = make<BodyElement>(600, 950);
  auto* far = make<BodyElement>(1000, 950);
  run("frames 1");
  startStop();
  run("frames 40");
  EXPECT_GE(falling->contacts, 1);
  EXPECT_EQ(far->contacts, 0);
  EXPECT_LT(falling->y, 1200 - 127 - 55);  // resting on the wall, not through it
}

TEST_F(Physics, DebugDrawingFollowsTheDebugSwitch) {
  Engine& e = runner->engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  RecordingRenderer* r = rec.get();
  e.setRenderer(std::move(rec));
  make<map_debug_wall>(600, 900);
  auto linesInWorld = [&] {
    r->items.clear();
    run("frames 1");
    int n = 0;
    for (const DrawnItem& d : r->of("line")) n += d.camera == 0 && !d.inTarget;
    return n;
  };
  EXPECT_EQ(linesInWorld(), 0);
  runner->game().state().debug = 1;
  EXPECT_GE(linesInWorld(), 4);  // the wall's box
  EXPECT_EQ(r->color(), colors::black);
  runner->game().state().debug = 0;
  EXPECT_EQ(linesInWorld(), 0);
}

TEST_F(Physics, TheTestWallsStandOrCircleAndComeBackAtTheStop) {
  auto* wall = world().create<map_debug_wall>(400, 900, instances());
  auto* circling = world().create<map_debug_wall1>(900, 900, instances());
  EXPECT_EQ(wall->var_isConsisting, 1);
  EXPECT_EQ(wall->par_isGrabable, 1);
  EXPECT_EQ(wall->par_isFocusable, 0);
  EXPECT_EQ(circling->par_isDeletable, 1);
  EXPECT_EQ(circling->par_isGrabable, 0);
  circling->var_isConsisting = 1;
  run("frames 1");
  EXPECT_FALSE(physics().active(wall->body));
  startStop();
  EXPECT_TRUE(physics().active(circling->body));
  float i = circling->i;
  Vec2 before{circling->x, circling->y};
  run("frames 1");
  // Moved by the velocity set in this frame's main phase: (10 sin i, 10 cos i) px a step.
  EXPECT_NEAR(circling->x - before.x, 10 * std::sin(i), 1e-3);
  EXPECT_NEAR(circling->y - before.y, 10 * std::cos(i), 1e-3);
  run("frames 30");
  EXPECT_FLOAT_EQ(wall->x, 400);
  startStop();
  EXPECT_FLOAT_EQ(circling->x, 900);
  EXPECT_FLOAT_EQ(circling->y, 900);
  EXPECT_FALSE(physics().active(circling->body));
}

}  // namespace
}  // namespace tess::test
