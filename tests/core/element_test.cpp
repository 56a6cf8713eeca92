// The element framework: per-frame flags, focus, drag with its 10-unit rule, delete, leaving the
// scene, the camera under the pointer, and the focus ring and not-yet-kept marker.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "support/RecordingRenderer.h"
#include "support/SandboxFixture.h"

namespace tess::test {
namespace {

/// A second panel class, so that focus can switch between two element panels.
struct TestPanelB : TestPanel {};
// The panel id is assigned after the base onCreate has run, so it replaces whatever id the base
// left. It has to match the name under which SetUp registers TestPanelB, otherwise focusing this
// element would not switch the column to that panel.
struct TestElementB : TestElement {
  void onCreate() override {
    TestElement::onCreate();
    par_gui_id = "test_panel_b";
  }
};

// Tests share one sandbox that starts with the plain test panel open. Elements come either from
// make, which creates them directly, or from place, which goes through the game's own placing and
// so leaves an undo entry.
class Elements : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ClassRegistry& r = runner->engine().registry();
    r.add<TestPanelB, TestPanel>("test_panel_b");
    r.add<TestElementB, TestElement>("test_element_b");
    openTestPanel();
  }
  LayerId instances() { return runner->engine().layerId("Instances"); }
  /// A kept element made by scene code, not by a tap.
  template <class T = TestElement>
  T* make(float x, float y) {
    // Setting var_isConsisting by hand marks the element as kept without touching the undo stack,
    // so a test can still expect an empty stack afterwards. The world owns the element; the
    // returned pointer is good only until it is destroyed.
    T* e = world().create<T>(x, y, instances());
    e->var_isConsisting = 1;
    return e;
  }
};

TEST_F(Elements, ATapWithoutMovingGrabsReleasesAndFocusesWithoutAnUndoEntry) {
  auto* e = make(400, 900);
  run("frames 1");
  run("pressw 400 900\nframes 1");
  // The begin flag comes one frame ahead of the held flag: the press frame has onGrab_begin at 1
  // while onGrab is still 0. Focus waits for the release.
  EXPECT_EQ(e->onGrab_begin, 1);
  EXPECT_EQ(e->onGrab, 0);
  EXPECT_EQ(e->onFocus_begin, 0);
  run("release\nframes 1");
  EXPECT_EQ(e->onGrab, 1);
  EXPECT_EQ(e->onGrab_end, 1);
  EXPECT_EQ(e->onFocus_begin, 1);
  EXPECT_EQ(e->onFocus, 0);
  EXPECT_EQ(e->loads, 1);
  // stackLen is the index of the newest entry, so -1 means empty and 0 means one entry.
  EXPECT_EQ(undo().stackLen, -1);
  run("frames 1");
  // Focus follows the same pattern as the grab: the begin frame loads values once, and the first
  // held frame applies them once.
  EXPECT_EQ(e->onFocus, 1);
  EXPECT_EQ(e->onGame_break, 1);
  EXPECT_EQ(e->onGame_run, 0);
  EXPECT_EQ(e->applies, 1);
  // A press and release within one frame give both drag edges together.
  run("pressw 400 900\nrelease\nframes 1");
  // The sum is 2 only when both edges are set in the same frame. No held frame lies between them,
  // so onGrab stays 0.
  EXPECT_EQ(e->onGrab_begin + e->onGrab_end, 2);
  EXPECT_EQ(e->onGrab, 0);
}

// The limit is exclusive and tested per axis: (10, 10) is not recorded although its diagonal is
// about 14.1, while (10.5, 0) is. The element moves in both cases; only the undo entry depends on
// the distance.
TEST_F(Elements, ADragRecordsAMoveOnlyBeyondTenUnitsInEitherAxis) {
  struct Case {
    float dx, dy;
    bool recorded;
  } cases[] = {{10, 10, false}, {-10, -10, false}, {10.5f, 0, true}, {0, -10.5f, true}, {50, 50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    auto* e = make(400, 900);
    run("frames 1");
    int before = undo().stackLen;
    run("dragw 400 900 " + num(400 + c.dx) + " " + num(900 + c.dy) + " 4");
    EXPECT_FLOAT_EQ(e->x, 400 + c.dx);
    EXPECT_FLOAT_EQ(e->y, 900 + c.dy);
    EXPECT_EQ(undo().stackLen, before + (c.recorded ? 1 : 0));
    if (c.recorded) {
      EXPECT_EQ(undo().undoStack.back(), kUndoPosition);
      // The entry holds the position before the drag, while var_undoPos_x advances to the new one:
      // for a dx of 10.5 the stack keeps 400 and the element remembers 410.5. After an unrecorded
      // drag it stays at 400 even though x is 410.
      EXPECT_FLOAT_EQ(undo().stack_maps.back().x, 400);
      EXPECT_FLOAT_EQ(undo().stack_maps.back().y, 900);
      EXPECT_FLOAT_EQ(e->var_undoPos_x, 400 + c.dx);
    } else {
      EXPECT_FLOAT_EQ(e->var_undoPos_x, 400);
    }
    // The next case grabs at the same spot, so the old element has to go first or both would be
    // under the pointer.
    world().destroy(e);
    undo().commitAll();
  }
}

TEST_F(Elements, PanelWidgetsKeepFocusAndAReleaseInTheEmptyWorldEndsItAndPlacesThere) {
  auto* e = place(400, 900);
  ASSERT_NE(e, nullptr);
  run("tap 1400 600\nframes 1");  // the panel column
  EXPECT_EQ(e->priv_event_storeOnFocus, 1);
  EXPECT_EQ(e->onFocus, 1);
  auto* second = place(800, 900);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(e->priv_event_storeOnFocus, 0);
  EXPECT_EQ(second->priv_event_storeOnFocus, 1);
}

// The centres are 40 units apart and the tap lands midway, 20 from each, so it hits both.
TEST_F(Elements, OverlappingElementsAreFocusedTogetherAndOnlyThoseOfTheCurrentPanelExchangeValues) {
  auto* a = make(400, 900);
  auto* b = make<TestElementB>(440, 900);
  a->value = 1;
  b->value = 2;
  run("frames 1\ntapw 420 900\nframes 1");
  EXPECT_EQ(a->priv_event_storeOnFocus, 1);
  EXPECT_EQ(b->priv_event_storeOnFocus, 1);
  // The later element switched the panel last: the column shows its panel with its value.
  TestPanel* p = testPanel(world());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->className(), "test_panel_b");
  EXPECT_FLOAT_EQ(p->value, 2);
  // The count is taken before the panel value changes, so an apply on the element of the other
  // panel would show even if it wrote the same value.
  int aApplies = a->applies;
  p->value = 9;
  run("frames 2");
  EXPECT_FLOAT_EQ(b->value, 9);
  EXPECT_FLOAT_EQ(a->value, 1);
  EXPECT_EQ(a->applies, aApplies);
}

TEST_F(Elements, DeleteModeRemovesInThePressFrameAndStartsNoDrag) {
  auto* kept = make(400, 900);
  // Only the handle is kept, because deletion destroys this element and a pointer would dangle.
  // The kept one is merely deactivated, so its pointer can still be read.
  const Handle notKept = world().create<TestElement>(800, 900, instances())->handle();
  run("frames 1");
  st().deleteState = 1;
  run("pressw 400 900\nframes 1");
  EXPECT_FALSE(kept->active());  // deactivated, so that undo can bring it back
  EXPECT_EQ(kept->priv_event_storeOnGrab, 0);
  EXPECT_EQ(undo().undoStack, (std::vector<int>{kUndoDelete}));
  run("release\nframes 1\npressw 800 900\nframes 1\nrelease\nframes 1");
  EXPECT_TRUE(all<TestElement>().empty());
  EXPECT_EQ(world().get(notKept), nullptr);  // not kept: destroyed
}

TEST_F(Elements, FocusTriggersArrivingWhileInputIsFrozenAreLost) {
  auto* e = make(400, 900);
  run("frames 1");
  st().freezeInput = 1;
  e->trigger_onFocus_begin = 1;
  run("frames 1");
  // The trigger is consumed in the frozen frame rather than held back, so unfreezing does not
  // bring a late focus.
  EXPECT_EQ(e->trigger_onFocus_begin, 0);
  st().freezeInput = 0;
  run("frames 2");
  EXPECT_EQ(e->priv_event_storeOnFocus, 0);
  EXPECT_EQ(e->loads, 0);
}

TEST_F(Elements, LeavingTheSceneDestroysWhileStoppedAndDeactivatesKeptElementsWhileRunning) {
  auto* e = place(400, 900);
  ASSERT_NE(e, nullptr);
  // The simulation is stopped here, so leaving the scene destroys the element instead of
  // deactivating it.
  e->setElementPosition({-500, 900});
  run("frames 1");
  EXPECT_TRUE(all<TestElement>().empty());
  // Its creation entry still pops and toasts although the element is gone.
  ASSERT_EQ(undo().stackLen, 0);
  run("click gui_general_bUndo");
  EXPECT_EQ(undo().stackLen, -1);
  EXPECT_EQ(toastText(), "undo: creation");

  openTestPanel("test_body");
  auto* fallen = place<BodyElement>(600, 1250);
  ASSERT_NE(fallen, nullptr);
  startStop();
  // Placed during the run, this one does not become kept, so falling out destroys it, whereas the
  // one placed before the start is only deactivated and returns on stop.
  auto* runPlaced = place<BodyElement>(900, 1250);
  ASSERT_NE(runPlaced, nullptr);
  Handle runPlacedHandle = runPlaced->handle();
  run("frames 60");
  EXPECT_FALSE(fallen->active());
  EXPECT_EQ(world().get(runPlacedHandle), nullptr);
  startStop();
  EXPECT_TRUE(fallen->active());
  EXPECT_FLOAT_EQ(fallen->y, 1250);
  // Further frames show that the restored element is back inside the scene and is not removed
  // again.
  run("frames 2");
  EXPECT_TRUE(fallen->active());
  EXPECT_TRUE(dump()["dialogs"].empty());  // the run-placed one is gone, nothing to ask
}

// A result of -1 means no view holds the pointer. x = 0 lies exactly on the world view's left edge
// and counts as outside, while 1199.9 is still inside it.
TEST_F(Elements, TheCameraUnderThePointerIsTheFirstWhoseViewHoldsItStrictly) {
  struct Case {
    float x, y;
    int camera;
  } cases[] = {{600, 450, 0}, {1400, 450, 1}, {0, 450, -1}, {1199.9f, 1, 0}, {1500, 899.9f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    run("move " + num(c.x) + " " + num(c.y) + "\nframes 1");
    EXPECT_EQ(mouse_get_camera(runner->game()), c.camera);
  }
}

TEST_F(Elements, APressOnThePanelColumnNeverReachesAnElementBehindIt) {
  // The column's view shows the scene's right strip, where a body thrown over the world's edge
  // can lie: a press held on the column, in either mode, neither grabs, focuses nor deletes it.
  run("move 1400 450\nframes 1");
  ASSERT_EQ(mouse_get_camera(runner->game()), 1);
  // The world point is read through the column's own camera, so an element made there lies
  // directly under the later press.
  const Vec2 behind = runner->game().pointerWorld();
  for (int deleting : {0, 1}) {
    SCOPED_TRACE(deleting ? "delete mode" : "edit mode");
    auto* e = make(behind.x, behind.y);
    run("frames 1");
    st().deleteState = deleting;
    run("press 1400 450\nframes 3\nmove 1380 470\nframes 3\nrelease\nframes 2");
    // Delete mode is switched off before the checks so that the cleanup and the next pass start in
    // edit mode.
    st().deleteState = 0;
    EXPECT_TRUE(e->active());
    EXPECT_EQ(e->priv_event_storeOnFocus, 0);
    EXPECT_EQ(e->loads, 0);
    EXPECT_FLOAT_EQ(e->x, behind.x);
    EXPECT_FLOAT_EQ(e->y, behind.y);
    world().destroy(e->handle());
    run("frames 1");
  }
}

TEST_F(Elements, TheFocusRingPointsFromTheWorldViewsRightEdgeAndUnkeptElementsShowADisc) {
  Engine& e = runner->engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  // The raw pointer is taken before ownership moves to the engine, which keeps the recorder alive
  // for the rest of the test.
  RecordingRenderer* r = rec.get();
  e.setRenderer(std::move(rec));
  auto* focused = make(400, 900);
  auto* unkept = world().create<TestElement>(800, 900, instances());
  focused->trigger_onFocus_begin = 1;
  run("frames 1");
  // Zoomed out and scrolled: the arrow still starts at the middle of the view's right edge.
  e.camera(0).view = Rect{300, 200, 1800, 900};
  // Items drawn with the earlier view are dropped, so the counts below cover exactly one frame.
  r->items.clear();
  run("frames 1");
  const Color red = colors::red;
  int rings = 0, arrows = 0, wide = 0, discs = 0;
  for (const DrawnItem& d : r->items) {
    if (d.camera != 0 || d.color != red) continue;
    if (d.kind == "circle" && d.size == 1) {
      ++rings;
      EXPECT_FLOAT_EQ(d.x1, 400);
      EXPECT_FLOAT_EQ(d.x2, focused->spriteWidth());
    } else if (d.kind == "arrow") {
      ++arrows;
      // The right edge is 300 + 1800 = 2100 and its middle is 200 + 900 / 2 = 650.
      EXPECT_EQ((Vec2{d.x1, d.y1}), (Vec2{2100, 650}));
      EXPECT_EQ((Vec2{d.x2, d.y2}), (Vec2{400, 900}));
      EXPECT_FLOAT_EQ(d.size, 100);
    } else if (d.kind == "line" && d.size == 5) {
      ++wide;
    } else if (d.kind == "circle" && d.size == 0) {
      ++discs;
      EXPECT_EQ((Vec2{d.x1, d.y1}), (Vec2{unkept->x, unkept->y}));
      EXPECT_FLOAT_EQ(d.x2, 10);
    }
  }
  EXPECT_EQ(rings, 1);
  EXPECT_EQ(arrows, 1);
  EXPECT_EQ(wide, 1);
  EXPECT_EQ(discs, 1);
  // The drawing colour is back to black afterwards, so the red does not carry over into later
  // drawing.
  EXPECT_EQ(r->color(), colors::black);
}

// The flag d matters only for a kept element while stopped: 1 destroys it and 0 deactivates it. An
// unkept element is destroyed whatever d is, and a kept one is deactivated whatever d is while
// running.
TEST_F(Elements, DeleteOrDeactivateFollowsKeptRunningAndTheFlag) {
  struct Case {
    int consisting, running, d;
    const char* result;  // "destroyed" or "deactivated"
  } cases[] = {{0, 0, 0, "destroyed"},   {0, 1, 1, "destroyed"},   {1, 0, 1, "destroyed"},
               {1, 0, 0, "deactivated"}, {1, 1, 1, "deactivated"}, {1, 1, 0, "deactivated"}};
  openTestPanel("test_body");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.consisting << c.running << c.d);
    auto* b = make<BodyElement>(500, 900);
    const Handle h = b->handle();
    b->var_isConsisting = c.consisting;
    // The body is made active first, so finding it inactive later proves that the call switched it
    // off.
    physics().setActive(b->body, true);
    st().simulationIsRunning = c.running;
    mapInst_deleteOrDeactivate(*b, c.d);
    if (std::string(c.result) == "destroyed") {
      EXPECT_EQ(world().get(h), nullptr);
    } else {
      ASSERT_NE(world().get(h), nullptr);
      EXPECT_FALSE(b->active());
      EXPECT_FALSE(physics().active(b->body));
      world().destroy(b);
    }
    st().simulationIsRunning = 0;
  }
  // Deactivated elements were destroyed by hand in the loop, so any body left here would have
  // outlived its element.
  EXPECT_EQ(physics().bodyCount(), 0u);  // destroyed elements take their bodies along
}

}  // namespace
}  // namespace tess::test
