// The rotator and the destroyer: their panels worked with the finger, the rotator's pin, spin,
// re-pin by a drag and stop, and the destroyer removing what it touches during a run.
#include <cmath>
#include <nlohmann/json.hpp>

#include "items/ItemNotices.h"
#include "logic/LogicFixture.h"

namespace tess::test {
namespace {

constexpr const char* kRotPick = "gui_layer_element_logic_rot_bSelectId";
constexpr const char* kRotSpeed = "gui_layer_element_logic_rot_sSpeed";
constexpr const char* kRotSave = "gui_layer_element_logic_rot_bFinishRotator";
constexpr const char* kDesPick = "gui_layer_element_logic_des_bSelectId";
constexpr const char* kDesSave = "gui_layer_element_logic_des_bFinishDestroyer";

// Shared by both panels' tests, so the pick button is looked up by class name and its panel must
// be open first.
class Behaviours : public LogicTest {
 protected:
  gui_itemPickButton* pick(const char* cls) { return first<gui_itemPickButton>(cls); }
  // The press spans three frames and the release gets a frame of its own, so its effects can be
  // checked as soon as this returns.
  void press(Vec2 p) { run("pressw " + w(p) + "\nframes 3\nrelease\nframes 1"); }
  static float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

TEST_F(Behaviours, TheRotatorPanelPicksFreesTheWorldAtOnceAndSaves) {
  map_item_box2D* a = crate(600, 1000);
  openPanel("gui_layer_element_logic_rot");
  EXPECT_EQ(pick(kRotPick)->text, "Create Rotator");
  EXPECT_FALSE(active(kRotSpeed));
  EXPECT_FALSE(active(kRotSave));
  EXPECT_NEAR(first<gui_slider>(kRotSpeed)->slider_value, 20, 0.01);

  hold(kRotPick);
  EXPECT_EQ(pick(kRotPick)->text, "select a item");
  EXPECT_EQ(frozen(), 1);
  press({600, 1000});
  EXPECT_EQ(pick(kRotPick)->picked(), a);
  EXPECT_EQ(pick(kRotPick)->text, "Done...");
  // Nothing has to be drawn after a rotator's pick, so the freeze ends with the pick and not with
  // the save.
  EXPECT_EQ(frozen(), 0);
  EXPECT_FALSE(active(kRotPick));
  EXPECT_TRUE(active(kRotSpeed));
  EXPECT_TRUE(active(kRotSave));

  dragSlider(kRotSpeed, -120);
  hold(kRotSave);
  EXPECT_EQ(toastText(), "Done");
  EXPECT_EQ(a->rotator_isActive, 1);
  // The value comes from a finger drag along the slider, hence the margin of 2 around -120.
  EXPECT_NEAR(a->rotator_spd, -120, 2);
  EXPECT_EQ(pick(kRotPick)->text, "Create Rotator");
  EXPECT_EQ(pick(kRotPick)->picked(), nullptr);
}

TEST_F(Behaviours, WithNoItemThePickButtonSaysSo) {
  // No crate is made in this test, so pick mode has nothing to offer.
  openPanel("gui_layer_element_logic_des");
  EXPECT_EQ(pick(kDesPick)->text, "Create Destroyer");
  hold(kDesPick);
  EXPECT_EQ(pick(kDesPick)->text, "no items found!");
  EXPECT_EQ(toastText(), "no items found!");
  hold(kDesPick);  // pick mode off again
  EXPECT_EQ(pick(kDesPick)->text, "Create Destroyer");
  EXPECT_EQ(frozen(), 0);
  // A panel opened afresh would have a new button with another handle; an unchanged handle shows
  // that the hold on the save button did nothing.
  const Handle before = pick(kDesPick)->handle();
  hold(kDesSave);  // inactive: the panel is not opened afresh
  EXPECT_EQ(pick(kDesPick)->handle(), before);
}

TEST_F(Behaviours, TappingAnotherElementAfterAPickOpensItsPanelUnsaved) {
  map_item_box2D* a = crate(400, 1000);
  map_item_box2D* b = crate(800, 1000);
  openPanel("gui_layer_element_logic_rot");
  hold(kRotPick);
  press({400, 1000});
  ASSERT_EQ(pick(kRotPick)->picked(), a);
  // The pick ended with the first press, so this one acts as an ordinary tap on b and leaves the
  // rotator panel without a save.
  press({800, 1000});
  EXPECT_EQ(currentPanel(world())->className(), "gui_layer_element_item_box2D");
  EXPECT_EQ(b->priv_event_storeOnFocus, 1);
  EXPECT_EQ(a->rotator_isActive + b->rotator_isActive, 0);
  EXPECT_EQ(frozen(), 0);
}

TEST_F(Behaviours, ARotatorPinsTheItemAndSpinsItEitherWayOrNotAtAll) {
  for (float spd : {120.0f, -120.0f, 0.0f}) {
    SCOPED_TRACE(spd);
    map_item_box2D* item = crate(600, 900);
    ASSERT_NE(item, nullptr);
    item->rotator_isActive = 1;
    item->rotator_spd = spd;
    startStop();
    run("frames 30");
    EXPECT_LT(dist(item->elementPosition(), {600, 900}), 1) << "held at its pin against gravity";
    EXPECT_FLOAT_EQ(item->rotator_startX, 600);
    EXPECT_FLOAT_EQ(item->rotator_startY, 900);
    EXPECT_NEAR(physics().angularVelocity(item->body), spd / R, 1e-3);
    // Body angles turn clockwise on screen: a positive speed turns the body angle up.
    const float turned = physics().angle(item->body);
    // Zero needs its own branch: the margin below scales with the speed and would shrink to
    // nothing. At 120 the body turns 2 degrees a step, so about 58 degrees are expected after 29
    // steps, give or take two steps (4 degrees).
    if (spd == 0) EXPECT_NEAR(turned, 0, 0.1);
    else EXPECT_NEAR(turned, spd / R * 29, std::fabs(spd / R) * 2);

    // The stop must undo the spin as well as the place: speed and angle return to 0 and the item
    // to where it was put.
    startStop();
    EXPECT_FLOAT_EQ(physics().angularVelocity(item->body), 0);
    EXPECT_NEAR(physics().angle(item->body), 0, 1e-3);
    EXPECT_FLOAT_EQ(item->x, 600);
    EXPECT_FLOAT_EQ(item->y, 900);
    // The next speed puts its crate on the same spot, so this one is destroyed and a frame run
    // before the loop goes on.
    world().destroy(item);
    run("frames 1");
  }
}

TEST_F(Behaviours, DraggingARotatingItemDuringTheRunPinsItWhereItIsLetGo) {
  map_item_box2D* item = crate(600, 900);
  item->rotator_isActive = 1;
  item->rotator_spd = 60;
  startStop();
  run("frames 10");
  // The finger takes hold at the pin and goes to (800, 850) in three moves, with frames between
  // them for the body to follow.
  run("pressw 600 900\nframes 3\nmovew 680 870\nframes 3\nmovew 760 840\nframes 3\nmovew 800 850\nframes 3");
  // Read while the finger is still down, to show that the item itself was grabbed before the pin
  // is checked.
  EXPECT_EQ(item->priv_event_storeOnGrab, 1);
  run("release\nframes 1");
  EXPECT_NEAR(item->rotator_startX, 800, 2);
  EXPECT_NEAR(item->rotator_startY, 850, 2);
  run("frames 30");
  // Measured from the new pin and not from the finger's last point, so the margin of 2 allowed
  // above does not add to this one.
  EXPECT_LT(dist(item->elementPosition(), {item->rotator_startX, item->rotator_startY}), 1);
  // The spin goes on after the drag at the saved speed: 60 degrees a second is 1 degree a step.
  EXPECT_NEAR(physics().angularVelocity(item->body), 1, 1e-3);
}

TEST_F(Behaviours, ADestroyerRemovesWhatItTouchesKeptOnesUntilTheStopRunPlacedOnesForGood) {
  map* ground = makeTerrain(600, 1250);
  ASSERT_NE(ground, nullptr);
  // Both crates share x 600 with the terrain, the kept one 238 higher, so it falls straight onto
  // the destroyer.
  map_item_box2D* destroyer = crate(600, 1088);
  map_item_box2D* kept = crate(600, 850);
  ASSERT_TRUE(destroyer && kept);

  openPanel("gui_layer_element_logic_des");
  hold(kDesPick);
  EXPECT_EQ(pick(kDesPick)->text, "select a item");
  press({600, 1088});
  EXPECT_EQ(pick(kDesPick)->picked(), destroyer);
  EXPECT_EQ(frozen(), 0);
  hold(kDesSave);
  EXPECT_EQ(toastText(), "Done");
  ASSERT_EQ(destroyer->destroyer_isActive, 1);

  openPanel("gui_layer_element_item_box2D");
  startStop();
  run("frames 60");
  // An element that was there before the run is switched off, not destroyed, so its pointer stays
  // good for the checks after the stop.
  EXPECT_FALSE(kept->active());  // fell on the destroyer
  EXPECT_TRUE(destroyer->active());
  EXPECT_TRUE(ground->active());  // terrain is not what a destroyer removes

  map_item_box2D* placed = crate(600, 850);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->var_isConsisting, 0);
  // This crate is destroyed outright, which would leave the pointer dangling; the handle can still
  // be looked up and then gives null.
  const Handle h = placed->handle();
  run("frames 60");
  EXPECT_EQ(world().get(h), nullptr);

  startStop();
  run("frames 1");
  EXPECT_TRUE(kept->active());
  EXPECT_FLOAT_EQ(kept->x, 600);
  EXPECT_FLOAT_EQ(kept->y, 850);
  EXPECT_TRUE(dump()["dialogs"].empty());  // nothing placed during the run is left to ask about
}

TEST_F(Behaviours, AContactReportedAfterTheStopRemovesNothing) {
  map_item_box2D* destroyer = crate(400, 1000);
  map_item_box2D* other = crate(800, 1000);
  destroyer->destroyer_isActive = 1;
  // The step after the stop's frame still has the bodies on; a contact from it must not remove
  // an element that nothing would bring back.
  ItemDestroyerContact c{destroyer->handle(), other->handle()};
  // Raised by hand while no run is on, which stands for the moment after a stop.
  runner->game().notices().raise(world(), c);
  EXPECT_TRUE(other->active());
  startStop();
  // The same contact during a run does remove the element, so the first one was ignored for its
  // timing and not for its contents.
  runner->game().notices().raise(world(), c);
  EXPECT_FALSE(other->active());
}

}  // namespace
}  // namespace tess::test
