// The game driven the way hands drive it: presses held for several frames and released, fingers
// that wander, layouts that change under a finger, and the desktop's mouse and keys. Nothing here
// answers a dialog with the runner's `answer` line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/InitApp.h"
#include "core/SandboxController.h"
#include "liquid/Source.h"
#include "shell/LinkButtons.h"
#include "support/RunnerFixture.h"

namespace tess::test {
namespace {

class RealHands : public RunnerFixture {
 protected:
  static std::string at(float x, float y) {
    std::ostringstream s;
    s << x << ' ' << y;
    return s.str();
  }
  /// A person's tap at a display point: pressed, held `held` frames while the finger creeps a
  /// little, released a few pixels from where it landed.
  void heldTap(Vec2 p, int held) {
    std::string s = "press " + at(p.x, p.y) + "\n";
    for (int i = 0; i < held; ++i) s += "frames 1\nmove " + at(p.x + float(i % 3), p.y + float(i % 2)) + "\n";
    s += "move " + at(p.x + 2, p.y + 1) + "\nrelease\nframes 2\n";
    run(s);
  }
  /// The centre of the topmost dialog's button with this label (fails when there is none).
  Vec2 dialogButton(const std::string& label) {
    const nlohmann::json d = dump();
    if (d["dialogs"].empty()) {
      ADD_FAILURE() << "no dialog open";
      return {};
    }
    for (const auto& b : d["dialogs"].back()["buttons"])
      if (b["label"] == label)
        return Vec2{b["x"].get<float>() + b["w"].get<float>() / 2, b["y"].get<float>() + b["h"].get<float>() / 2};
    ADD_FAILURE() << "no button " << label << " in " << d["dialogs"].back().dump();
    return {};
  }
  /// Where an entity's centre is on the display (through the topmost camera that shows it).
  Vec2 onScreen(const std::string& cls) {
    Engine& e = runner->engine();
    Entity* found = nullptr;
    e.world().forEachOf(e.registry().find(cls), false, [&](Entity& ent) {
      if (!found) found = &ent;
    });
    if (!found) {
      ADD_FAILURE() << "no " << cls;
      return {};
    }
    const Rect b = found->bbox();
    const Vec2 c{b.x + b.w / 2, b.y + b.h / 2};
    int cam = kNoCamera;
    if (e.usesCameras())
      for (int i = 1; i >= 0 && cam == kNoCamera; --i)
        if (e.camera(i).enabled && e.camera(i).view.contains(c.x, c.y)) cam = i;
    return runner->worldToDisplay(c, cam);
  }
  Vec2 worldPoint(float wx, float wy) { return runner->worldToDisplay(Vec2{wx, wy}, 0); }
  size_t dialogCount() { return dump()["dialogs"].size(); }
  std::string topDialogText() {
    auto d = dump()["dialogs"];
    return d.empty() ? std::string() : d.back()["text"].get<std::string>();
  }
  Rect view0() {
    auto v = dump()["cameras"][0]["view"];
    return Rect{v["x"].get<float>(), v["y"].get<float>(), v["w"].get<float>(), v["h"].get<float>()};
  }
  void enterSandbox() {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    run("frames 1");
    heldTap(onScreen("gui_general_bStartSandbox"), 5);
    ASSERT_EQ(runner->engine().sceneName(), "tessaly_room_sandbox");
  }
  /// Opens Spawner > Source with held taps on the panel's buttons.
  void openSourcePanel() {
    heldTap(onScreen("gui_layer_main_bSpawner"), 4);
    run("frames 1");
    heldTap(onScreen("gui_layer_category_spawner_bSource"), 4);
    run("frames 1");
    ASSERT_EQ(dump()["panel"]["class"], "gui_layer_element_spawner_source");
  }
  /// Sources in the scene (an undone one waits switched off for a redo, and is not).
  int sources() {
    int n = 0;
    runner->engine().world().each<map>([&](map& m) { n += m.className() == "map_spawner_source" ? 1 : 0; });
    return n;
  }
};

// Every kind of dialog the game shows, answered by a press on one of its buttons held 1, 4 and
// 9 frames and released there.
TEST_F(RealHands, EveryDialogAnswersAPressHeldAndReleasedOnItsButton) {
  struct Case {
    const char* what;
    std::function<void()> open;  ///< brings the game to the dialog
    std::string text;            ///< the question the dialog asks
    std::string button;
    std::function<void()> check;  ///< what the answer did
  };
  const std::string firstStart = kPerformanceQuestion;
  auto menu = [&] {
    writeSettings("[settings]\nperformance_question=0\n");
    start();
    run("frames 2");
  };
  auto sandboxWithSource = [&] {
    enterSandbox();
    openSourcePanel();
    heldTap(worldPoint(500, 900), 3);
    run("frames 1");
    ASSERT_EQ(sources(), 1);
  };
  auto placedDuringRun = [&] {
    enterSandbox();
    openSourcePanel();
    run("click gui_general_bStartStop\nframes 2");
    heldTap(worldPoint(500, 900), 3);
    run("frames 1");
    heldTap(onScreen("gui_general_bStartStop"), 3);
  };
  std::vector<Case> cases = {
      {"first start, yes", [&] { start(); run("frames 2"); }, firstStart, "Yes",
       [&] { EXPECT_EQ(dump()["settings_file"]["water_count"], "12000"); }},
      {"first start, no", [&] { start(); run("frames 2"); }, firstStart, "No",
       [&] {
         auto d = dump();
         EXPECT_EQ(d["settings_file"]["performance_question"], "0");
         EXPECT_NE(d["settings_file"].value("water_count", ""), "12000");
         EXPECT_EQ(d["state"]["water_count"], 6000);
       }},
      {"end game, no", [&] { menu(); run("key Backspace\nframes 1"); }, "End Game?", "No",
       [&] { EXPECT_FALSE(runner->quitRequested()); }},
      {"end game, yes", [&] { menu(); run("key Backspace\nframes 1"); }, "End Game?", "Yes",
       [&] { EXPECT_TRUE(runner->quitRequested()); }},
      {"back to main menu, no", [&] { enterSandbox(); heldTap(onScreen("gui_general_bReturn2LastLayer"), 4); },
       "Back to Main Menu?", "No", [&] { EXPECT_EQ(dump()["scene"], "tessaly_room_sandbox"); }},
      {"back to main menu, yes", [&] { enterSandbox(); heldTap(onScreen("gui_general_bReturn2LastLayer"), 4); },
       "Back to Main Menu?", "Yes", [&] { EXPECT_EQ(dump()["scene"], "tessaly_room_mainMenu"); }},
      {"take placed objects, yes", placedDuringRun, kTakePlacedObjects, "Yes", [&] { EXPECT_EQ(sources(), 1); }},
      {"take placed objects, no", placedDuringRun, kTakePlacedObjects, "No", [&] { EXPECT_EQ(sources(), 0); }},
      {"restart, no", [&] { sandboxWithSource(); heldTap(onScreen("gui_general_bRestart"), 4); }, "Restart ?", "No",
       [&] { EXPECT_EQ(sources(), 1); }},
      {"restart, yes", [&] { sandboxWithSource(); heldTap(onScreen("gui_general_bRestart"), 4); }, "Restart ?",
       "Yes", [&] {
         run("frames 2");
         EXPECT_EQ(sources(), 0);
         EXPECT_EQ(dump()["scene"], "tessaly_room_sandbox");
       }},
      {"rating, not today", [&] { menu(); heldTap(onScreen("gui_general_bRateApp"), 4); }, kRatePromptText,
       "Not Today!", [&] { EXPECT_EQ(toastText(), ""); }},
      {"rating, okay", [&] { menu(); heldTap(onScreen("gui_general_bRateApp"), 4); }, kRatePromptText, "Okay!",
       [&] { EXPECT_EQ(toastText(), kPageNotAvailable); }},
      {"requires a restart", [&] { menu(); heldTap(onScreen("gui_general_bGraphics"), 4); }, "requires a restart!",
       "OK", [&] { EXPECT_TRUE(runner->quitRequested()); }},
      {"console prompt, cancel", [&] { enterSandbox(); run("key F1\nframes 1"); }, "Command: ", "Cancel", [] {}},
      {"console prompt, ok", [&] { enterSandbox(); run("key F1\nframes 1"); }, "Command: ", "OK", [] {}},
  };
  for (const Case& c : cases) {
    for (int held : {1, 4, 9}) {
      SCOPED_TRACE(std::string(c.what) + ", held " + std::to_string(held) + " frames");
      runner.reset();
      std::filesystem::remove(dir.file("configs.ini"));
      c.open();
      ASSERT_EQ(dialogCount(), 1u);
      ASSERT_EQ(topDialogText(), c.text);
      const Vec2 b = dialogButton(c.button);
      heldTap(b, held);
      if (!runner->quitRequested()) {
        EXPECT_EQ(dialogCount(), 0u);
      }
      c.check();
    }
  }
}

TEST_F(RealHands, APressThatEndsOnAnotherButtonOrOutsideAnswersNothing) {
  start();
  run("frames 2");
  ASSERT_EQ(topDialogText(), kPerformanceQuestion);
  const Vec2 yes = dialogButton("Yes"), no = dialogButton("No");
  const Vec2 outside{100, 100};
  struct Move {
    Vec2 from, to;
  } moves[] = {{yes, no}, {no, yes}, {yes, outside}, {outside, yes}, {outside, no}};
  for (const Move& m : moves) {
    run("press " + at(m.from.x, m.from.y) + "\nframes 3\nmove " + at((m.from.x + m.to.x) / 2, m.to.y) +
        "\nframes 2\nmove " + at(m.to.x, m.to.y) + "\nframes 2\nrelease\nframes 2");
    EXPECT_EQ(dialogCount(), 1u);
  }
  // The back key answers it as its No button; the menu behind it saw nothing of all this.
  run("key Backspace\nframes 2");
  auto d = dump();
  EXPECT_TRUE(d["dialogs"].empty());
  EXPECT_EQ(d["settings_file"]["performance_question"], "0");
  EXPECT_EQ(d["state"]["water_count"], 6000);
  EXPECT_FALSE(runner->quitRequested());  // the same stroke did not ask "End Game?" either
  run("frames 2");
  EXPECT_TRUE(dump()["dialogs"].empty());
}

// Widening the narrowed column puts the restart button under the finger that pressed the show
// button: the release belongs to the show button alone.
TEST_F(RealHands, ALayoutChangeUnderTheFingerLetsNothingElseActOnItsRelease) {
  enterSandbox();
  heldTap(onScreen("gui_general_bHideView"), 5);
  ASSERT_EQ(dump()["state"]["viewHideState"], 1);
  const Vec2 show = onScreen("gui_general_bHideView");
  heldTap(show, 5);
  auto d = dump();
  EXPECT_EQ(d["state"]["viewHideState"], 0);
  EXPECT_TRUE(d["dialogs"].empty());
  // Under that finger there is the restart button now: a tap of its own there asks.
  heldTap(show, 5);
  EXPECT_EQ(topDialogText(), "Restart ?");
}

TEST_F(RealHands, AReleaseActsOnlyWhereItsPressBegan) {
  enterSandbox();
  openSourcePanel();
  // A press on a panel button that slides onto another button and is released there: nothing.
  const Vec2 mode = onScreen("gui_layer_element_spawner_source_bSpawnType");
  const Vec2 restart = onScreen("gui_general_bRestart");
  run("press " + at(mode.x, mode.y) + "\nframes 3\nmove " + at(restart.x, restart.y) + "\nframes 3\nrelease\nframes 2");
  auto d = dump();
  EXPECT_TRUE(d["dialogs"].empty());
  // A press on the column released over the world places nothing ...
  const Vec2 ground = worldPoint(400, 1000);
  run("press " + at(mode.x, mode.y) + "\nframes 3\nmove " + at(ground.x, ground.y) + "\nframes 3\nrelease\nframes 2");
  EXPECT_EQ(sources(), 0);
  // ... and neither does a press on the world released over the column.
  run("press " + at(ground.x, ground.y) + "\nframes 3\nmove " + at(mode.x, mode.y) + "\nframes 3\nrelease\nframes 2");
  EXPECT_EQ(sources(), 0);
  // A tap on free ground held for a while places one.
  heldTap(ground, 6);
  run("frames 1");
  ASSERT_EQ(sources(), 1);
}

TEST_F(RealHands, TheFirstHintsCaptionStaysInsideTheWorldViewForItsWholeSweep) {
  enterSandbox();
  const Rect v = view0();
  float leftmost = 1e9f, rightmost = -1e9f;
  for (int f = 0; f < 160; f += 4) {
    auto h = dump()["hint"];
    ASSERT_FALSE(h.is_null());
    ASSERT_EQ(h["text"], "You Can Move The Camera with 2 fingers...");
    const Rect c{h["caption"]["x"], h["caption"]["y"], h["caption"]["w"], h["caption"]["h"]};
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_GT(c.w, 300);  // the whole text, not a sliver
    EXPECT_GE(c.x, v.x);
    EXPECT_LE(c.x + c.w, v.x + v.w);
    EXPECT_GE(c.y, v.y);
    EXPECT_LE(c.y + c.h, v.y + v.h);
    leftmost = std::min(leftmost, h["x"].get<float>());
    rightmost = std::max(rightmost, h["x"].get<float>());
    run("frames 4");
  }
  // The hand still sweeps from half the distance before the first point to half beyond the second.
  EXPECT_LT(leftmost, 140);
  EXPECT_GT(rightmost, 510);
}

TEST_F(RealHands, ADraggedElementStaysInsideTheWorld) {
  enterSandbox();
  openSourcePanel();
  heldTap(worldPoint(600, 1000), 3);
  run("frames 1");
  ASSERT_EQ(sources(), 1);
  const float sandboxW = dump()["state"]["SANDBOX_WIDTH"];
  struct Drag {
    const char* what;
    Vec2 to;  ///< display point the finger ends at
  } drags[] = {{"onto the panel column", {1500, 500}}, {"past the top", {600, -900}},
               {"past the left and bottom", {-300, 1400}}};
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.what);
    const Vec2 from = onScreen("map_spawner_source");
    std::string s = "press " + at(from.x, from.y) + "\n";
    for (int i = 1; i <= 8; ++i)
      s += "frames 1\nmove " + at(from.x + (d.to.x - from.x) * float(i) / 8, from.y + (d.to.y - from.y) * float(i) / 8) + "\n";
    run(s + "frames 1\nrelease\nframes 2");
    const nlohmann::json state = dump();
    const nlohmann::json* src = entity(state, "map_spawner_source");
    ASSERT_NE(src, nullptr);
    const float x = (*src)["x"], y = (*src)["y"];
    EXPECT_GE(x, 0);
    EXPECT_LT(x, sandboxW);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, runner->engine().sceneHeight());
    runner->engine().world().first<map_spawner_source>()->setElementPosition(Vec2{600, 1000});
  }
}

// Zooming changes both sides of the view by the same factor, so a circle stays round.
TEST_F(RealHands, ZoomKeepsTheViewsProportionsAndTheScenesLimits) {
  enterSandbox();
  auto ratio = [&] {
    Rect v = view0();
    return v.w / v.h;
  };
  const float start = ratio();
  const Vec2 mid = worldPoint(600, 900);
  for (int i = 0; i < 8; ++i) {
    run("move " + at(mid.x, mid.y) + "\nwheel down ctrl\nframes 1");
    EXPECT_FLOAT_EQ(ratio(), start);
  }
  Rect v = view0();
  EXPECT_FLOAT_EQ(v.w, 1800);  // 1.5 x 1200 by 1.5 x 900: the scene's full height
  EXPECT_FLOAT_EQ(v.h, 1350);
  EXPECT_FLOAT_EQ(v.y, 0);
  for (int i = 0; i < 20; ++i) {
    run("key Plus");
    EXPECT_FLOAT_EQ(ratio(), start);
  }
  v = view0();
  EXPECT_NEAR(v.w, 0.3f * 1200, 1e-3);
  EXPECT_NEAR(v.h, 0.3f * 900, 1e-3);
}

TEST_F(RealHands, DesktopControlsPanZoomAboutThePointerUndoAndGoFullScreen) {
  enterSandbox();
  // The wheel alone does nothing; with Ctrl it zooms about the pointer: the world point under
  // the mouse stays under it.
  const Vec2 mouse{300, 600};
  run("move " + at(mouse.x, mouse.y) + "\nwheel up\nwheel down\nframes 1");
  EXPECT_FLOAT_EQ(view0().w, 1200);
  const Vec2 before = runner->engine().displayToWorld(mouse, 0);
  run("wheel up ctrl\nframes 1\nwheel up ctrl\nframes 1\nkey Plus");
  const Rect zoomed = view0();
  EXPECT_NEAR(zoomed.w, 0.7f * 1200, 1e-2);
  const Vec2 after = runner->engine().displayToWorld(mouse, 0);
  EXPECT_NEAR(after.x, before.x, 0.01);
  EXPECT_NEAR(after.y, before.y, 0.01);
  run("key Minus");
  EXPECT_NEAR(view0().w, 0.8f * 1200, 1e-2);

  // The right button dragged over the world pans: the grabbed point follows the mouse.
  const Rect v0 = view0();
  const Vec2 grab{600, 450};
  const Vec2 grabbed = runner->engine().displayToWorld(grab, 0);
  run("rpress " + at(grab.x, grab.y) + "\nframes 1\nrmove 550 465\nframes 1\nrmove 500 480\nframes 1");
  const Vec2 under = runner->engine().displayToWorld(Vec2{500, 480}, 0);
  EXPECT_NEAR(under.x, grabbed.x, 0.01);
  EXPECT_NEAR(under.y, grabbed.y, 0.01);
  EXPECT_GT(view0().x, v0.x);
  EXPECT_LT(view0().y, v0.y);
  run("rrelease\nframes 1");
  // Begun over the panel column it pans nothing.
  const Rect v1 = view0();
  run("rpress 1400 500\nframes 1\nrmove 1000 300\nframes 2\nrrelease\nframes 1");
  EXPECT_EQ(view0(), v1);
  // Arrows pan while held, and never out of the world.
  run("key Right press\nframes 10\nkey Right release\nframes 1");
  EXPECT_GT(view0().x, v1.x);
  run("key Up press\nframes 300\nkey Up release\nframes 1");
  EXPECT_FLOAT_EQ(view0().y, 0);
  run("key Left press\nframes 400\nkey Left release\nframes 1");
  EXPECT_FLOAT_EQ(view0().x, 0);

  // Ctrl+Z is the undo button; Ctrl+Shift+Z is not.
  openSourcePanel();
  heldTap(worldPoint(200, 500), 2);
  run("frames 1");
  ASSERT_EQ(sources(), 1);
  run("key Ctrl+Shift+Z\nkey Z");
  EXPECT_EQ(sources(), 1);
  run("key Ctrl+Z\nframes 1");
  EXPECT_EQ(sources(), 0);
  EXPECT_EQ(toastText(), "undo: creation");

  // Escape is the back key too: at the root panel it asks, and answers the question as No.
  run("click gui_general_bHome\nframes 1\nkey Escape\nframes 1");
  EXPECT_EQ(topDialogText(), "Back to Main Menu?");
  run("key Escape\nframes 1");
  EXPECT_EQ(dialogCount(), 0u);
  EXPECT_EQ(dump()["scene"], "tessaly_room_sandbox");

  // F11 toggles full screen.
  EXPECT_FALSE(dump()["window"]["fullscreen"].get<bool>());
  run("key F11");
  EXPECT_TRUE(dump()["window"]["fullscreen"].get<bool>());
  run("key F11");
  EXPECT_FALSE(dump()["window"]["fullscreen"].get<bool>());
}

}  // namespace
}  // namespace tess::test
