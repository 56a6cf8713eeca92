// The connector tools, driven as a finger does: the select button held and let go, a press held
// on one element and dragged to another, the save button; the records they leave in the joint
// registry and what each run makes of them.
#include <cmath>
#include <nlohmann/json.hpp>

#include "logic/Joints.h"
#include "logic/LogicFixture.h"

namespace tess::test {
namespace {

// One row per connector panel: its class, its select and save buttons, the type its record must
// carry, and whether a press that starts on nothing raises the floating text "Draw from Item to
// Item". The motor is the one row that stays silent.
struct Kind {
  const char* panel;
  const char* select;
  const char* finish;
  int type;
  bool hintOnMiss;
};
// Distance has to come first: the first test walks the menu to the Distance panel and starts its
// loop on the panel already open.
constexpr Kind kKinds[] = {
    {"gui_layer_element_logic_conDist", "gui_layer_element_logic_conDist_bSelectId",
     "gui_layer_element_logic_conDist_bFinish", kJointDistance, true},
    {"gui_layer_element_logic_conMot", "gui_layer_element_logic_conMot_bSelectId",
     "gui_layer_element_logic_conMot_bFinish", kJointMotor, false},
    {"gui_layer_element_logic_conRope", "gui_layer_element_logic_conRope_bSelectId",
     "gui_layer_element_logic_conRope_bFinish", kJointRope, true},
    {"gui_layer_element_logic_conFixed", "gui_layer_element_logic_conFixed_bSelectId",
     "gui_layer_element_logic_conFixed_bFinish", kJointFixed, true},
};

class Connectors : public LogicTest {
 protected:
  logic_handleJoints& joints() { return *handleJoints(world()); }
  float dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
  // Counts the floating texts in the world dump that match exactly. Texts of an earlier step may
  // still be up, so callers compare the count before and after a stroke.
  int floatingTexts(const std::string& text) {
    const nlohmann::json d = dump();
    int n = 0;
    for (const auto& f : d["floating_texts"]) n += f["text"] == text;
    return n;
  }
};

// Runs the whole cycle for each kind on one pair of crates: mode on, stroke, save, fresh panel.
// The records of earlier rounds stay, so each round checks that the count grows by one and looks
// at the last record.
TEST_F(Connectors, EachKindIsDrawnFromItemToItemSavedAndTheFreshPanelIsEmpty) {
  map_item_box2D* a = crate(300, 1000);
  map_item_box2D* b = crate(700, 1000);
  ASSERT_TRUE(a && b);

  // The way there, as a finger walks the menu.
  for (const char* cls : {"gui_general_bHome", "gui_layer_main_bLogic", "gui_layer_category_logic_bCon",
                          "gui_layer_category_logic_con_bDist"})
    hold(cls);
  ASSERT_NE(conPanel(), nullptr);
  EXPECT_EQ(conPanel()->layer_text, ">Connector>Distance");
  EXPECT_EQ(conPanel()->layer_before, "gui_layer_category_logic_con");

  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.panel);
    // In the first round this is skipped, so the panel under test is the one the menu walk opened.
    if (currentPanel(world())->className() != k.panel) openPanel(k.panel);
    ASSERT_EQ(select()->text, "New Connector");
    EXPECT_FALSE(active(k.finish));

    hold(k.select);
    EXPECT_EQ(select()->state, 1);
    // The freeze is what lets a press on a crate start a connection instead of dragging the crate
    // away.
    EXPECT_EQ(frozen(), 1);
    EXPECT_EQ(select()->text, "draw a connection");
    auto hint = dump()["hint"];
    ASSERT_FALSE(hint.is_null());
    EXPECT_EQ(hint["text"], "draw connection");

    const size_t before = joints().ids.size();
    stroke({300, 1000}, {700, 1000});
    EXPECT_EQ(select()->end1(), a);
    EXPECT_EQ(select()->end2(), b);
    // The 1.1 scale is the highlight of a picked end; both ends carry it until the save.
    EXPECT_FLOAT_EQ(a->xscale, 1.1f);
    EXPECT_FLOAT_EQ(b->yscale, 1.1f);
    // With both ends found the two buttons swap: select goes inactive and save becomes active.
    // With one end missing it is the other way round.
    EXPECT_FALSE(active(k.select));
    EXPECT_TRUE(active(k.finish));
    EXPECT_EQ(a->priv_event_storeOnGrab, 0);  // frozen: the press dragged nothing
    EXPECT_FLOAT_EQ(a->x, 300);

    hold(k.finish);
    ASSERT_EQ(joints().ids.size(), before + 1);
    const JointRecord& r = joints().ids.back();
    EXPECT_EQ(r.type, k.type);
    EXPECT_EQ(r.inst1, a->handle());
    EXPECT_EQ(r.inst2, b->handle());

    // Opened afresh: no ends, mode off, the world free, the highlights gone, no title toast.
    ASSERT_NE(select(), nullptr);
    EXPECT_EQ(currentPanel(world())->className(), k.panel);
    EXPECT_EQ(currentPanel(world())->showToast, 0);
    EXPECT_EQ(select()->state, 0);
    EXPECT_EQ(select()->end1(), nullptr);
    EXPECT_EQ(select()->end2(), nullptr);
    EXPECT_EQ(frozen(), 0);
    EXPECT_FLOAT_EQ(a->xscale, 1);
    EXPECT_FLOAT_EQ(b->xscale, 1);
  }
}

// Torque and speed are read at the save and belong to that record from then on, so later slider
// moves must leave it alone.
TEST_F(Connectors, TheMotorKeepsTheSliderValuesOfItsSave) {
  map_item_box2D* a = crate(300, 1000);
  map_item_box2D* b = crate(700, 1000);
  openPanel("gui_layer_element_logic_conMot");
  EXPECT_FALSE(active("gui_layer_element_logic_conMot_sTorque"));
  hold("gui_layer_element_logic_conMot_bSelectId");
  stroke({300, 1000}, {700, 1000});
  // The sliders wake only once the stroke has found both ends, so the drags below have to follow
  // it.
  EXPECT_TRUE(active("gui_layer_element_logic_conMot_sTorque"));
  EXPECT_TRUE(active("gui_layer_element_logic_conMot_sMotorspd"));
  dragSlider("gui_layer_element_logic_conMot_sTorque", 50);
  dragSlider("gui_layer_element_logic_conMot_sMotorspd", -5);
  hold("gui_layer_element_logic_conMot_bFinish");
  ASSERT_EQ(joints().ids.size(), 1u);
  // The value comes from where the knob lands on its track, so it is compared with a tolerance,
  // not exactly.
  EXPECT_NEAR(joints().ids[0].MTorque, 50, 0.5);
  EXPECT_NEAR(joints().ids[0].MSpeed, -5, 0.1);

  // The fresh panel starts at the defaults; moving its sliders changes no record.
  EXPECT_NEAR(first<gui_slider>("gui_layer_element_logic_conMot_sTorque")->slider_value, 1, 0.01);
  EXPECT_NEAR(first<gui_slider>("gui_layer_element_logic_conMot_sMotorspd")->slider_value, 1, 0.01);
  dragSlider("gui_layer_element_logic_conMot_sTorque", 90);
  dragSlider("gui_layer_element_logic_conMot_sMotorspd", 9);
  EXPECT_NEAR(joints().ids[0].MTorque, 50, 0.5);
  EXPECT_NEAR(joints().ids[0].MSpeed, -5, 0.1);
  EXPECT_EQ(joints().ids[0].inst1, a->handle());
  EXPECT_EQ(joints().ids[0].inst2, b->handle());
}

// The mode needs two elements to connect. With none or one the button shows the refusal, the toast
// gives the count, and neither the mode nor the freeze is switched on.
TEST_F(Connectors, FewerThanTwoConnectableElementsRefuseTheMode) {
  openPanel("gui_layer_element_logic_conDist");
  hold("gui_layer_element_logic_conDist_bSelectId");
  EXPECT_EQ(select()->text, "to few items (min 2)");
  EXPECT_EQ(toastText(), "Items: 0/2");
  EXPECT_EQ(select()->state, 0);
  EXPECT_EQ(frozen(), 0);

  // Crates are placed by a tap, so the item panel takes the place of the connector panel first.
  openPanel("gui_layer_element_item_box2D");
  ASSERT_NE(crate(500, 1000), nullptr);
  openPanel("gui_layer_element_logic_conRope");
  hold("gui_layer_element_logic_conRope_bSelectId");
  EXPECT_EQ(select()->text, "to few items (min 2)");
  EXPECT_EQ(toastText(), "Items: 1/2");
  EXPECT_EQ(select()->state, 0);
  EXPECT_EQ(frozen(), 0);
}

TEST_F(Connectors, AMissLeavesTheOtherEndAndOnlyTheMotorStaysSilent) {
  map_item_box2D* a = crate(300, 1000);
  ASSERT_NE(crate(700, 1000), nullptr);
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.panel);
    openPanel(k.panel);
    hold(k.select);
    // Pressed on a crate, let go on empty ground: only the first end.
    stroke({300, 1000}, {500, 700});
    EXPECT_EQ(select()->end1(), a);
    EXPECT_EQ(select()->end2(), nullptr);
    EXPECT_FALSE(active(k.finish));
    EXPECT_TRUE(active(k.select));
    EXPECT_FLOAT_EQ(a->xscale, 1.1f);

    // A press on nothing keeps the end but takes its highlight away.
    const int before = floatingTexts("Draw from Item to Item");
    // The mode is still on after the incomplete stroke, so this one needs no new click on the
    // select button.
    stroke({500, 700}, {900, 650});
    EXPECT_EQ(select()->end1(), a);
    EXPECT_FLOAT_EQ(a->xscale, 1);
    // One new text for distance, rope and fixed, none for the motor.
    EXPECT_EQ(floatingTexts("Draw from Item to Item") - before, k.hintOnMiss ? 1 : 0);
  }
}

TEST_F(Connectors, AnItemJoinedToItselfIsRecordedButGetsNoJoint) {
  map_item_box2D* a = crate(300, 1000);
  ASSERT_NE(crate(700, 1000), nullptr);
  openPanel("gui_layer_element_logic_conDist");
  hold("gui_layer_element_logic_conDist_bSelectId");
  // Both points lie inside the same crate, which covers 240 to 360 across and 940 to 1060 down, so
  // it becomes both ends.
  stroke({290, 990}, {320, 1020});
  EXPECT_EQ(select()->end1(), a);
  EXPECT_EQ(select()->end2(), a);
  hold("gui_layer_element_logic_conDist_bFinish");
  hold("gui_layer_element_logic_conDist_bSelectId");
  stroke({300, 1000}, {700, 1000});
  hold("gui_layer_element_logic_conDist_bFinish");
  // Both saves are kept as records; the difference shows only when a run builds the joints.
  ASSERT_EQ(joints().ids.size(), 2u);
  EXPECT_EQ(joints().ids[0].inst1, joints().ids[0].inst2);

  startStop();
  EXPECT_EQ(physics().jointCount(), 1u);  // the pair's; the physics engine cannot join a body to itself
  run("frames 30");
  startStop();
  EXPECT_EQ(physics().jointCount(), 0u);
  // Stopping deletes the joints but not the records, so the next start can build them again.
  EXPECT_EQ(joints().ids.size(), 2u);
}

TEST_F(Connectors, TerrainIsAnEndAndTheRopeLengthIsMeasuredAtTheStart) {
  map* ground = makeTerrain(700, 650);
  ASSERT_NE(ground, nullptr);
  map_item_box2D* c = crate(700, 1000);
  openPanel("gui_layer_element_logic_conRope");
  hold("gui_layer_element_logic_conRope_bSelectId");
  stroke({700, 1000}, {690, 660});
  EXPECT_EQ(select()->end1(), c);
  EXPECT_EQ(select()->end2(), ground);
  hold("gui_layer_element_logic_conRope_bFinish");
  ASSERT_EQ(joints().ids.size(), 1u);

  // Dragged farther away after the save: the rope takes the length of the start.
  run("pressw 700 1000\nframes 3\nmovew 800 1050\nframes 3\nmovew 950 1100\nframes 3\nrelease\nframes 1");
  // The save ended the mode and lifted the freeze, so the same kind of press now drags the crate.
  ASSERT_NEAR(c->x, 950, 1);
  // Taken just before the start, since this is the length the rope must get: about 515 if the
  // ground sits at (700, 650), against about 350 when the connection was saved.
  const float length = dist(ground->elementPosition(), c->elementPosition());
  startStop();
  float most = 0;
  // Sampled every frame, because a rope that gave way for a moment would not show in the final
  // pose.
  for (int i = 0; i < 90; ++i) {
    run("frames 1");
    most = std::max(most, dist(ground->elementPosition(), c->elementPosition()));
  }
  EXPECT_LT(most, length + 3);
  EXPECT_GT(most, length - 20);  // it swung down on the rope, taut
  EXPECT_LT(c->x, 900);
}

TEST_F(Connectors, AConnectorSavedDuringARunJoinsFromTheNextStart) {
  crate(300, 1000);
  crate(700, 1000);
  // Without gravity the crates stay where they were placed, so the stroke made during the run
  // still finds them.
  physics().setGravity({0, 0});
  startStop();
  openPanel("gui_layer_element_logic_conFixed");
  hold("gui_layer_element_logic_conFixed_bSelectId");
  stroke({300, 1000}, {700, 1000});
  hold("gui_layer_element_logic_conFixed_bFinish");
  ASSERT_EQ(joints().ids.size(), 1u);
  EXPECT_EQ(physics().jointCount(), 0u);
  // The first call ends the run in progress, the second starts the one that builds the joint.
  startStop();
  startStop();
  EXPECT_EQ(physics().jointCount(), 1u);
}

TEST_F(Connectors, ASecondClickEndsTheModeAndLeavingThePanelReleasesEverything) {
  map_item_box2D* a = crate(300, 1000);
  crate(700, 1000);
  openPanel("gui_layer_element_logic_conDist");
  hold("gui_layer_element_logic_conDist_bSelectId");
  // Let go on empty ground on purpose: a second end would make the select button inactive, and it
  // is clicked again next.
  stroke({300, 1000}, {500, 650});
  hold("gui_layer_element_logic_conDist_bSelectId");
  EXPECT_EQ(select()->state, 0);
  EXPECT_EQ(frozen(), 0);
  // Ending the mode by a click keeps the picked end and the text; a save or leaving the panel
  // clears more.
  EXPECT_EQ(select()->end1(), a);
  EXPECT_EQ(select()->text, "draw a connection");

  hold("gui_layer_element_logic_conDist_bSelectId");
  ASSERT_EQ(frozen(), 1);
  stroke({300, 1000}, {500, 650});
  EXPECT_FLOAT_EQ(a->xscale, 1.1f);
  hold("gui_general_bHome");
  EXPECT_EQ(currentPanel(world())->className(), "gui_layer_main");
  EXPECT_EQ(frozen(), 0);
  EXPECT_FLOAT_EQ(a->xscale, 1);
  // A connection that was never saved leaves no record behind.
  EXPECT_TRUE(joints().ids.empty());
}

TEST_F(Connectors, DeletingAnItemHidesItsLinesAndTheStartDropsItsRecords) {
  map_item_box2D* hub = crate(300, 1000);
  map_item_box2D* b1 = crate(600, 1000);
  map_item_box2D* b2 = crate(900, 1000);
  openPanel("gui_layer_element_logic_conRope");
  // The crate to be deleted is the first end of one rope and the second end of another, so both
  // sides of a record are tested. The third rope does not touch it and must survive.
  for (auto [from, to] : {std::pair{Vec2{300, 1000}, Vec2{600, 1000}}, {Vec2{900, 1000}, Vec2{300, 1000}},
                          {Vec2{600, 1000}, Vec2{900, 1000}}}) {
    hold("gui_layer_element_logic_conRope_bSelectId");
    stroke(from, to);
    hold("gui_layer_element_logic_conRope_bFinish");
  }
  ASSERT_EQ(joints().ids.size(), 3u);

  // The delete button is held once to switch deleting on and again to switch it off, with the tap
  // on the crate between.
  hold("gui_general_bDelete");
  run("tapw 300 1000\nframes 1");
  hold("gui_general_bDelete");
  ASSERT_FALSE(hub->active());
  EXPECT_EQ(joints().ids.size(), 3u);  // an undo could still bring it back

  // The start removes the deleted crate for good, so its handle is taken while the pointer is
  // still valid.
  const Handle h = hub->handle();
  startStop();
  EXPECT_EQ(world().get(h), nullptr);
  ASSERT_EQ(joints().ids.size(), 1u);
  EXPECT_EQ(joints().ids[0].inst1, b1->handle());
  EXPECT_EQ(joints().ids[0].inst2, b2->handle());
  EXPECT_EQ(physics().jointCount(), 1u);
}

}  // namespace
}  // namespace tess::test
