// The sandbox controller: scene start, tap to place, start and stop frame by frame, the
// keep-or-drop question, the terrain marks rule, the heads-up text and the console.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "support/SandboxFixture.h"
#include "support/RecordingRenderer.h"
#include "ui/Messages.h"

namespace tess::test {
namespace {

using Controller = SandboxTest;

/// A liquid world stand-in that records what the physics world and the controller ask of it.
struct FakeLiquid : GameObject, LiquidHost {
  // Grows by one per liquidStep call, so a test can tell that the attached liquid was stepped
  // along with the run.
  int steps = 0;
  // Keeps one entry per liquid_deleteBox call, in order, so a test can check both how often liquid
  // was cleared and over which area.
  std::vector<Rect> boxes;
  void liquidStep(PhysicsWorld&) override { ++steps; }
  void liquid_deleteBox(float x1, float y1, float x2, float y2) override { boxes.push_back({x1, y1, x2, y2}); }
};

TEST_F(Controller, SceneStartPutsTheStateBackOpensTheRootPanelAndShowsTheCameraHint) {
  SharedState& s = st();
  // The flags and DELETE_DIST are put out of place first. Without this the zeros and the 80
  // expected below could be leftovers instead of values written by the scene start.
  s.deleteState = s.cutState = s.viewHideState = s.freezeInput = s.viewLockState = s.debug = 1;
  s.DELETE_DIST = 5;
  runner->engine().restartScene();
  run("frames 2");
  // One sum covers the six flags set to 1 above: a single flag that was not put back makes it 1.
  EXPECT_EQ(s.deleteState + s.cutState + s.viewHideState + s.freezeInput + s.viewLockState + s.debug, 0);
  EXPECT_EQ(s.simulationIsRunning, 0);
  EXPECT_EQ(s.DELETE_DIST, 80);
  EXPECT_EQ(s.SANDBOX_WIDTH, 2600);
  EXPECT_EQ(s.TERRAIN_POINT_DIST, 100);
  EXPECT_EQ(s.TERRAIN_MAX_POINTS, 100);
  EXPECT_EQ(s.TERRAIN_MAX, 5);
  EXPECT_DOUBLE_EQ(s.TOAST_TIME, 0.6 * R);
  EXPECT_TRUE(s.vf_terrain.position && s.vf_terrain.texcoord && s.vf_terrain.colour);
  EXPECT_TRUE(s.vf_preview.position && !s.vf_preview.texcoord && s.vf_preview.colour);
  EXPECT_EQ(s.water_colors[0], Color::rgb(0x0000FF));
  EXPECT_EQ(s.water_colors[18], Color::rgb(0xFFFF00));

  auto d = dump();
  EXPECT_EQ(d["panel"]["class"], "gui_layer_main");
  // stackLen is the index of the top entry, not a count: -1 is an empty stack and 0 means one
  // entry.
  EXPECT_EQ(d["undo"]["stackLen"], -1);
  ASSERT_TRUE(d["hint"].is_object());
  EXPECT_EQ(d["hint"]["text"], "You Can Move The Camera with 2 fingers...");
  // x0 = camera 0's half width (600) minus camera 1's width (375); the sweep spans 200 units.
  EXPECT_FLOAT_EQ(d["hint"]["xMid"].get<float>(), 225 + 100);
  EXPECT_FLOAT_EQ(d["hint"]["yMid"].get<float>(), 1350 / 2.0f);
  auto* hand = world().first<misc_userhelp_hand>();
  ASSERT_NE(hand, nullptr);
  EXPECT_FLOAT_EQ(hand->xDiff, 200);
  EXPECT_EQ(hand->timer[0], 4 * R - 1);  // the new scene has run one frame
  EXPECT_EQ(world().count<logic_sandboxController>(), 1);
  EXPECT_EQ(world().first<logic_sandboxController>()->qst, -1);
}

// Three outcomes are covered: no entry or text that is no number gives 72, the listed numbers 73
// and 78 are kept, and other whole numbers such as 75 or 0 become 74. 72.5 ends at 72, not at the
// fallback.
TEST_F(Controller, TerrainTextureComesFromTheSettingsWithTheFallbackTo74) {
  struct Case {
    const char* stored;
    double expected;
  } cases[] = {{nullptr, 72}, {"73", 73}, {"78", 78}, {"75", 74}, {"0", 74}, {"72.5", 72}, {"rock", 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "absent");
    // The order matters: the previous game goes first, then the file is written, and enter()
    // starts a game that finds the new setting. Writing after enter() would test the value of the
    // case before.
    runner.reset();
    std::string file = "[settings]\nperformance_question=0\n";
    if (c.stored) file += std::string("terrainTexture=") + c.stored + "\n";
    writeSettings(file);
    enter();
    EXPECT_EQ(st().terrainTexture, c.expected);
  }
}

// The cases share one scene with one element and one terrain. A tap that wrongly placed something
// would raise the element count to 2 and the stack index to 1.
TEST_F(Controller, ATapPlacesNothingWhenAnyConditionFails) {
  openTestPanel();
  ASSERT_NE(place(400, 900), nullptr);
  // The outline has to enclose (820, 1150) for the terrain case below. makeTerrain adds no undo
  // entry, which is why stackLen stays at 0 for the element alone.
  ASSERT_NE(makeTerrain(800, 1100), nullptr);

  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::string tap;
  } cases[] = {
      {"on an element", [] {}, "tapw 400 900"},
      {"over the panel column", [] {}, "tap 1400 600"},
      {"in delete mode", [&] { st().deleteState = 1; }, "tapw 800 800"},
      {"during a two-finger gesture", [&] { st().viewLockState = 1; }, "tapw 800 800"},
      {"while a pick grid is open", [&] { st().freezeInput = 1; }, "tapw 800 800"},
      {"inside a terrain outline", [] {}, "tapw 820 1150"},
      {"with a menu panel", [&] { panelsChangeTo(world(), "gui_layer_main"); }, "tapw 800 800"},
  };
  // The menu panel case has to stay last: its panel is not changed back, so a case after it would
  // place nothing for that reason and prove nothing about its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    run(c.tap + "\nframes 1");
    EXPECT_EQ(all<TestElement>().size(), 1u);
    EXPECT_EQ(undo().stackLen, 0);
    // Clears what setUp may have set, so that the next tap is stopped by its own condition and not
    // by one left over.
    st().deleteState = st().viewLockState = st().freezeInput = 0;
  }
}

TEST_F(Controller, AnElementPlacedWhileStoppedIsKeptInactiveUndoableAndFocused) {
  openTestPanel("test_body");
  auto* b = place<BodyElement>(400, 900);
  ASSERT_NE(b, nullptr);
  // 1 marks an element as part of the kept scene. Elements placed during a run carry 0 until the
  // question at the stop is answered.
  EXPECT_EQ(b->var_isConsisting, 1);
  EXPECT_FALSE(physics().active(b->body));
  EXPECT_FLOAT_EQ(b->var_start_x, 400);
  EXPECT_FLOAT_EQ(b->var_start_y, 900);
  // The panel's values went into it at once; focus began in the frame after and loaded the panel.
  EXPECT_EQ(b->applies, 1);
  EXPECT_EQ(b->loads, 1);
  EXPECT_FLOAT_EQ(b->value, 7);
  EXPECT_EQ(b->priv_event_storeOnFocus, 1);
  EXPECT_EQ(undo().undoStack, (std::vector<int>{kUndoCreation}));
  ASSERT_NE(undoButton(), nullptr);
  EXPECT_EQ(undoButton()->isActive, 1);

  // The stack held a single creation, so one click takes the element out, brings stackLen from 0
  // to -1 and switches the button off again.
  run("click gui_general_bUndo");
  EXPECT_TRUE(all<BodyElement>().empty());
  EXPECT_EQ(toastText(), "undo: creation");
  EXPECT_EQ(undo().stackLen, -1);
  EXPECT_EQ(undoButton()->isActive, 0);
}

TEST_F(Controller, AnElementPlacedWhileRunningIsActiveNotKeptAndComesBackToWhereItWasPlaced) {
  openTestPanel("test_body");
  startStop();
  auto* b = place<BodyElement>(500, 800);
  ASSERT_NE(b, nullptr);
  // The 0 is what later makes the stop ask its question. No undo entry is made yet; that happens
  // if the answer is yes.
  EXPECT_EQ(b->var_isConsisting, 0);
  EXPECT_TRUE(physics().active(b->body));
  EXPECT_EQ(undo().stackLen, -1);
  run("frames 20");
  // y grows downwards, so a falling body gets a larger y than the 800 it was placed at.
  EXPECT_GT(b->y, 810);  // it fell
  startStop();
  EXPECT_FLOAT_EQ(b->x, 500);
  EXPECT_FLOAT_EQ(b->y, 800);
  // The speed is cleared along with the pose; otherwise the body would carry the fall of this run
  // into the next one.
  EXPECT_EQ(physics().linearVelocity(b->body), (Vec2{0, 0}));
  EXPECT_FALSE(physics().active(b->body));
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "Take placed Objects?");
}

// The element is placed before the start and so is already kept. The stop finds nothing with mark
// 0, opens no dialog and leaves qst at -1.
TEST_F(Controller, AStopAfterARunWithoutPlacementsAsksNothing) {
  openTestPanel();
  ASSERT_NE(place(400, 900), nullptr);
  startStop();
  run("frames 5");
  startStop();
  EXPECT_TRUE(dump()["dialogs"].empty());
  EXPECT_EQ(world().first<logic_sandboxController>()->qst, -1);
}

TEST_F(Controller, YesKeepsTheRunPlacedElementsAsUndoableCreationsAndNoDestroysExactlyThem) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    // Each answer gets a fresh game, because the elements and undo entries of the yes pass would
    // spoil the counts of the no pass.
    runner.reset();
    enter();
    openTestPanel();
    auto* kept = place(300, 900);
    ASSERT_NE(kept, nullptr);
    startStop();
    ASSERT_NE(place(600, 900), nullptr);
    ASSERT_NE(place(900, 900), nullptr);
    startStop();
    // The extra frame gives the controller time to act on the answer before the elements are
    // counted.
    run(std::string("answer ") + (yes ? "yes" : "no") + "\nframes 1");
    auto list = all<TestElement>();
    if (yes) {
      ASSERT_EQ(list.size(), 3u);
      for (auto* e : list) EXPECT_EQ(e->var_isConsisting, 1);
      // Three elements but two entries: the start emptied the stack, and with it the creation of
      // the first element, so just the two adopted ones can be undone.
      EXPECT_EQ(undo().undoStack, (std::vector<int>{kUndoCreation, kUndoCreation}));
      EXPECT_EQ(undoButton()->isActive, 1);
      run("click gui_general_bUndo\nframes 1");
      EXPECT_EQ(all<TestElement>().size(), 2u);  // one adopted element at a time
    } else {
      ASSERT_EQ(list.size(), 1u);
      // Compares the pointer, not just the count, to show that the survivor is the same object
      // that was placed before the run.
      EXPECT_EQ(list[0], kept);
      EXPECT_EQ(undo().stackLen, -1);
    }
    EXPECT_EQ(world().first<logic_sandboxController>()->qst_state, yes ? 1 : 0);
  }
}

TEST_F(Controller, AnswersToOtherDialogsLeaveTheRunPlacedElementsAlone) {
  openTestPanel();
  startStop();
  ASSERT_NE(place(600, 900), nullptr);
  // The restart question is asked and refused during the run. If the controller took that no for
  // its own, the element would be gone before the stop.
  run("click gui_general_bRestart\nframes 1");
  ASSERT_EQ(dump()["dialogs"][0]["text"], "Restart ?");
  run("answer no\nframes 1");
  startStop();
  // A question of someone else's, asked and answered while ours is open.
  Dialogs& dialogs = runner->engine().dialogs();
  // ask() returns an id, and the controller has to compare it with its own qst. The yes given here
  // would otherwise adopt the element, which the mark of 0 below rules out.
  int other = dialogs.ask("Other?");
  dialogs.answer(other, true);
  run("frames 2");
  ASSERT_EQ(all<TestElement>().size(), 1u);
  EXPECT_EQ(all<TestElement>()[0]->var_isConsisting, 0);
  EXPECT_GE(world().first<logic_sandboxController>()->qst, 0);
  // With the other dialog answered, this no reaches the controller's own question: the element is
  // dropped and qst returns to -1.
  run("answer no\nframes 1");
  EXPECT_TRUE(all<TestElement>().empty());
  EXPECT_EQ(world().first<logic_sandboxController>()->qst, -1);
}

TEST_F(Controller, StartSettlesTheStackTriggersElementsAndMakesJointsOneFrameLater) {
  openTestPanel("test_body");
  auto* a = place<BodyElement>(300, 900);
  auto* b = place<BodyElement>(700, 900);
  auto* c = place<BodyElement>(1000, 900);
  ASSERT_TRUE(a && b && c);
  joints().handleJoint_addDistance(a->handle(), b->handle());
  joints().handleJoint_addRope(b->handle(), c->handle());
  st().deleteState = 1;
  // Pressing in delete mode takes c out of play but does not destroy it yet, so the pointer can
  // still be read until the start.
  run("pressw 1000 900\nframes 1\nrelease\nframes 1");
  st().deleteState = 0;
  ASSERT_FALSE(c->active());
  // Three creations and one deletion make four entries, so the top index is 3. The two joints
  // added none.
  ASSERT_EQ(undo().stackLen, 3);

  // The button is clicked directly, not through startStop(), so that the frame of the click and
  // the one after it can be checked apart.
  run("click gui_general_bStartStop");  // frame F
  EXPECT_EQ(undo().stackLen, -1);
  EXPECT_EQ(undoButton()->isActive, 0);
  EXPECT_TRUE(all<BodyElement>().size() == 2u);  // the deleted one is gone for good ...
  // Two records were made, a to b and b to c. The second goes with c, since it would otherwise
  // name an element that no longer exists.
  EXPECT_EQ(joints().ids.size(), 1u);         // ... with its record
  EXPECT_EQ(a->trigger_onGame_begin, 1);
  EXPECT_EQ(physics().jointCount(), 0u);
  run("frames 1");  // frame F+1
  EXPECT_EQ(physics().jointCount(), 1u);
  EXPECT_TRUE(physics().active(a->body));
  EXPECT_FLOAT_EQ(a->var_start_x, 300);
}

TEST_F(Controller, StopBringsBackTheRemovedClearsAllLiquidAndRestoresPosesOneFrameLater) {
  auto* liquid = world().create<FakeLiquid>(0, 0);
  world().first<logic_physics>()->attachLiquid(liquid->handle());
  openTestPanel("test_body");
  auto* a = place<BodyElement>(300, 900);
  auto* b = place<BodyElement>(700, 900);
  joints().handleJoint_addDistance(a->handle(), b->handle());
  startStop();
  run("frames 10");
  st().deleteState = 1;
  // The run has moved b, so the press uses its present position; the placing point (700, 900)
  // could miss it.
  run("pressw " + num(b->x) + " " + num(b->y) + "\nframes 1\nrelease\nframes 1");
  st().deleteState = 0;
  ASSERT_FALSE(b->active());
  EXPECT_GT(liquid->steps, 10);

  run("click gui_general_bStartStop");  // frame G
  EXPECT_TRUE(b->active());
  // The physics joint goes but its record stays, so the next start can make the joint again.
  EXPECT_EQ(physics().jointCount(), 0u);
  EXPECT_EQ(joints().ids.size(), 1u);
  ASSERT_EQ(liquid->boxes.size(), 1u);
  // The cleared area reaches half a width and half a height past each side: x from -1487.5 to
  // 4462.5 and y from -675 to 2025, so liquid that left the room is caught too.
  EXPECT_EQ(liquid->boxes[0], (Rect{-2975 / 2.0f, -675, 1.5f * 2975, 1.5f * 1350}));
  EXPECT_GT(a->y, 900);  // still where the run left it
  run("frames 1");       // frame G+1
  EXPECT_FLOAT_EQ(a->y, 900);
  EXPECT_FLOAT_EQ(b->x, 700);
  EXPECT_FLOAT_EQ(b->y, 900);
  EXPECT_TRUE(dump()["dialogs"].empty());
}

// Nothing is placed, so the steps that walk over elements have nothing to do; the state and the
// toasts must change all the same.
TEST_F(Controller, StartAndStopWithoutElementsRunTheRestOfTheSequence) {
  startStop();
  EXPECT_EQ(st().simulationIsRunning, 1);
  EXPECT_EQ(toastText(), "start");
  startStop();
  EXPECT_EQ(st().simulationIsRunning, 0);
  EXPECT_EQ(toastText(), "pause");
  EXPECT_TRUE(dump()["dialogs"].empty());
}

TEST_F(Controller, TheTerrainMarksDecideWhichVersionOfABrokenTerrainSurvives) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    runner.reset();
    enter();
    map* whole = makeTerrain(600, 1000);
    ASSERT_NE(whole, nullptr);
    startStop();
    // An explosion during the run replaces the terrain by a fragment.
    whole->explodedTerrain = 1;
    // The whole terrain is deactivated here and not destroyed, since the stop has to be able to
    // bring it back.
    mapInst_deleteOrDeactivate(*whole, 0);
    map* piece = makeTerrain(600, 1100);
    ASSERT_NE(piece, nullptr);
    // Marks the fragment as made during the run, so it falls under the question at the stop.
    piece->var_isConsisting = 0;
    run("frames 1");
    // terrains() leaves out the deactivated whole one, so only the fragment is counted.
    EXPECT_EQ(terrains().size(), 1u);
    startStop();
    EXPECT_TRUE(whole->active());
    run(std::string("answer ") + (yes ? "yes" : "no") + "\nframes 1");
    auto list = terrains();
    ASSERT_EQ(list.size(), 1u);
    // After the stop both versions exist side by side until the answer picks one: yes keeps the
    // fragment, no the terrain from before the run.
    EXPECT_EQ(list[0], yes ? piece : whole);
    EXPECT_EQ(list[0]->explodedTerrain + list[0]->cuttedTerrain, 0);
    EXPECT_EQ(list[0]->var_isConsisting, 1);
  }
}

TEST_F(Controller, TheHeadsUpTextCountsTerrainElements) {
  Engine& e = runner->engine();
  auto rec = std::make_unique<RecordingRenderer>(e.images(), e.fonts());
  RecordingRenderer* r = rec.get();
  // The engine takes over the renderer here. The raw pointer r was fetched before the move and is
  // good only while the engine keeps that renderer.
  e.setRenderer(std::move(rec));
  auto headsUp = [&] {
    // Drops what earlier frames drew, so the text found below comes from the one frame run next.
    r->items.clear();
    run("frames 1");
    for (const DrawnItem& d : r->of("text"))
      if (d.text.rfind("Terrains: ", 0) == 0 && d.camera == -1) return d;
    // An empty item stands for a text that was not drawn; its empty string then fails the
    // comparison in the test.
    return DrawnItem{};
  };
  DrawnItem d = headsUp();
  EXPECT_EQ(d.text, "Terrains: 0");
  EXPECT_FLOAT_EQ(d.x1, 10);
  EXPECT_FLOAT_EQ(d.y1, 60);
  EXPECT_FLOAT_EQ(d.x2, 2);  // scale
  EXPECT_EQ(r->color(), colors::black);
  ASSERT_NE(makeTerrain(600, 1000), nullptr);
  EXPECT_EQ(headsUp().text, "Terrains: 1");
}

TEST_F(Controller, F1OpensTheCommandPromptAndWhateverIsEnteredIsIgnored) {
  run("key F1\nframes 1");
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["kind"], "prompt");
  EXPECT_EQ(d["dialogs"][0]["text"], "Command: ");
  // Answers the prompt and runs on for two frames, so an effect that came a frame late would still
  // show in the scene name.
  run("answer yes\nframes 2");
  EXPECT_TRUE(dump()["dialogs"].empty());
  EXPECT_EQ(runner->engine().sceneName(), kSceneSandbox);
}

}  // namespace
}  // namespace tess::test
