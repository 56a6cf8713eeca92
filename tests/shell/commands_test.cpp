// The top-bar commands: the sandbox toggles with their frames, toasts and view layouts, undo,
// back, home and restart, and the main menu's settings and link buttons.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "shell/LinkButtons.h"
#include "support/SandboxUiFixture.h"

namespace tess::test {
namespace {

using Commands = SandboxUiFixture;

// The open wall panel counts its refreshes, so the test can tell that one click, in either
// direction, refreshes the panel exactly once. State, button frame and toast are checked from one
// dump after the click.
TEST_F(Commands, StartStopFlipsTheStateToastsAndRefreshesThePanel) {
  enterSandbox();
  openPanel("test_panel_wall");
  // Read after the panel is open, so that refreshes from opening it are not counted as the
  // buttons' doing; the later checks are relative to this number.
  int refreshes = field("test_panel_wall", "refreshes");
  run("click gui_general_bStartStop");
  auto d = dump();
  EXPECT_EQ(d["state"]["simulationIsRunning"], 1);
  EXPECT_EQ((*entity(d, "gui_general_bStartStop"))["frame"], 1);
  EXPECT_EQ(d["toast"]["text"], "start");
  EXPECT_EQ(field("test_panel_wall", "refreshes"), refreshes + 1);
  run("click gui_general_bStartStop");
  // A dump is a snapshot: without taking it again after the click, the checks below would read the
  // running state.
  d = dump();
  EXPECT_EQ(d["state"]["simulationIsRunning"], 0);
  EXPECT_EQ((*entity(d, "gui_general_bStartStop"))["frame"], 0);
  EXPECT_EQ(d["toast"]["text"], "pause");
  EXPECT_EQ(field("test_panel_wall", "refreshes"), refreshes + 2);
}

// The table runs the same on and off round for both toggles, each ending switched off. The second
// part then starts from two modes that are off, so one click each switches both on together.
TEST_F(Commands, ModeTogglesShowTheirStateAndBackClearsBoth) {
  struct Toggle {
    const char* cls;
    const char* stateKey;
    const char* on;
    const char* off;
  } toggles[] = {
      {"gui_general_bDelete", "deleteState", "delete ON", "delete OFF"},
      {"gui_general_bCut", "cutState", "Terrain Cut: ON", "Terrain Cut: OFF"},
  };
  enterSandbox();
  for (const Toggle& t : toggles) {
    // The two rounds share their assertion lines; the trace tells which button a failure belongs
    // to.
    SCOPED_TRACE(t.cls);
    run(std::string("click ") + t.cls);
    EXPECT_EQ(dump()["state"][t.stateKey], 1);
    EXPECT_EQ(toastText(), t.on);
    EXPECT_EQ(field(t.cls, "frame"), 1);
    run(std::string("click ") + t.cls);
    EXPECT_EQ(dump()["state"][t.stateKey], 0);
    EXPECT_EQ(toastText(), t.off);
    EXPECT_EQ(field(t.cls, "frame"), 0);
  }
  // Both on together; back ends both and goes one panel back.
  openPanel("gui_layer_category_logic");
  run("click gui_general_bDelete\nclick gui_general_bCut");
  auto d = dump();
  EXPECT_EQ(d["state"]["deleteState"], 1);
  EXPECT_EQ(d["state"]["cutState"], 1);
  run("click gui_general_bReturn2LastLayer");
  d = dump();
  EXPECT_EQ(d["state"]["deleteState"], 0);
  EXPECT_EQ(d["state"]["cutState"], 0);
  EXPECT_EQ((*entity(d, "gui_general_bDelete"))["frame"], 0);
  EXPECT_EQ((*entity(d, "gui_general_bCut"))["frame"], 0);
  EXPECT_EQ(panelClass(), "gui_layer_main");
  // A panel change alone leaves the modes as they are.
  run("click gui_general_bDelete\nclick gui_layer_main_bItem\nframes 1");
  EXPECT_EQ(dump()["state"]["deleteState"], 1);
}

// The two ports share a display width of 1600 throughout: 1200 + 400 with the column shown, 1480 +
// 120 with it narrowed. What the column gives up, the world's port gains.
TEST_F(Commands, HideNarrowsTheColumnAndShowsItAgain) {
  enterSandbox();
  auto cams = dump()["cameras"];
  // The auto variables hold copies of the JSON, so the views from before the click remain for
  // comparison after later dumps.
  auto view0 = cams[0]["view"];
  run("click gui_general_bHideView");
  auto d = dump();
  EXPECT_EQ(d["state"]["viewHideState"], 1);
  EXPECT_EQ((*entity(d, "gui_general_bHideView"))["frame"], 1);
  EXPECT_EQ(d["toast"]["text"], "hide GUI");
  EXPECT_EQ(d["cameras"][1]["view"]["w"], 90);
  EXPECT_EQ(d["cameras"][1]["view"]["h"], 900);
  EXPECT_EQ(d["cameras"][1]["port"]["x"], 1480);
  EXPECT_EQ(d["cameras"][1]["port"]["w"], 120);
  EXPECT_EQ(d["cameras"][0]["port"]["w"], 1480);
  // The world view widens with its port instead of stretching; its place and height stay.
  EXPECT_EQ(d["cameras"][0]["view"]["w"], 1480);
  EXPECT_EQ(d["cameras"][0]["view"]["x"], view0["x"]);
  EXPECT_EQ(d["cameras"][0]["view"]["y"], view0["y"]);
  EXPECT_EQ(d["cameras"][0]["view"]["h"], view0["h"]);
  // The column's view keeps its left edge and loses width on the right, from 375 units to 90, so
  // its leftmost strip is what remains visible.
  EXPECT_EQ(d["cameras"][1]["view"]["x"], cams[1]["view"]["x"]);

  // The hide button stays in the narrowed column.
  run("click gui_general_bHideView");
  d = dump();
  EXPECT_EQ(d["state"]["viewHideState"], 0);
  EXPECT_EQ(d["toast"]["text"], "show_gui");
  EXPECT_EQ(d["cameras"][1]["view"]["w"], 375);
  EXPECT_EQ(d["cameras"][1]["port"]["x"], 1200);
  EXPECT_EQ(d["cameras"][1]["port"]["w"], 400);
  EXPECT_EQ(d["cameras"][0]["port"]["w"], 1200);
}

// Follows the button through a whole round: inactive with nothing to undo, active after a wall is
// placed, and inactive again once that single creation is undone.
TEST_F(Commands, UndoIsInactiveUntilThereIsSomethingToUndo) {
  enterSandbox();
  EXPECT_EQ(field("gui_general_bUndo", "isActive"), 0);
  run("frames 40\nclick gui_general_bUndo");
  EXPECT_EQ(toastText(), "");  // an inactive button ignores the tap

  openPanel("test_panel_wall");
  run("tapw 500 900\nframes 1");
  // Asserted, since the checks after the undo mean nothing unless the tap really placed a wall.
  ASSERT_EQ(count(dump(), "map_debug_wall"), 1);
  EXPECT_EQ(field("gui_general_bUndo", "isActive"), 1);
  run("click gui_general_bUndo\nframes 1");
  // Switched off until a redo brings it back or the next start settles it.
  EXPECT_EQ(field("map_debug_wall", "active"), false);
  EXPECT_EQ(toastText(), "undo: creation");
  EXPECT_EQ(field("gui_general_bUndo", "isActive"), 0);
}

// A newly placed wall has the focus. Back must take it away and also go up to the main panel with
// the same click.
TEST_F(Commands, BackEndsTheFocusOfFocusedElements) {
  enterSandbox();
  openPanel("test_panel_wall");
  run("tapw 500 900\nframes 2");
  // Without this precondition the later check for 0 would also pass for a wall that never had the
  // focus.
  ASSERT_EQ(field("map_debug_wall", "focus"), 1);
  run("click gui_general_bReturn2LastLayer\nframes 1");
  EXPECT_EQ(field("map_debug_wall", "focus"), 0);
  EXPECT_EQ(panelClass(), "gui_layer_main");
}

TEST_F(Commands, HomeOpensTheRootPanel) {
  enterSandbox();
  openPanel("gui_layer_category_logic_con");
  run("click gui_general_bHome\nframes 1");
  EXPECT_EQ(panelClass(), "gui_layer_main");
  EXPECT_EQ(toastText(), "Main");
  // Home stays active even when the root panel is already showing.
  EXPECT_EQ(field("gui_general_bHome", "isActive"), 1);
}

TEST_F(Commands, RestartAsksOnceAndAYesStartsTheSceneAfresh) {
  enterSandbox();
  openPanel("gui_layer_category_item");
  // Delete mode and a panel other than the root are set up first, so that a kept scene and a fresh
  // one can be told apart. The second click on restart comes while the question is open and must
  // not add another dialog.
  run("click gui_general_bDelete\nclick gui_general_bRestart\nclick gui_general_bRestart");
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "Restart ?");
  run("answer no\nframes 2");
  d = dump();
  EXPECT_EQ(panelClass(), "gui_layer_category_item");
  EXPECT_EQ(d["state"]["deleteState"], 1);
  // After an answer the button holds no question any more (-1), which lets the next click ask
  // again.
  EXPECT_EQ(field("gui_general_bRestart", "question"), -1);

  run("click gui_general_bRestart\nanswer yes\nframes 2");
  d = dump();
  // The scene's name is the same before and after a restart, so it proves little alone; the root
  // panel, the cleared mode and the button frame below show that the scene began anew.
  EXPECT_EQ(d["scene"], "tessaly_room_sandbox");
  EXPECT_EQ(panelClass(), "gui_layer_main");
  EXPECT_EQ(d["state"]["deleteState"], 0);
  EXPECT_EQ((*entity(d, "gui_general_bDelete"))["frame"], 0);
  // Exactly one button: the old scene's entities are gone and not doubled by the new ones.
  EXPECT_EQ(count(d, "gui_general_bRestart"), 1);
}

TEST_F(Commands, SandboxHasTheEditCommandsAndTheMainMenuTheOthers) {
  enterSandbox();
  auto d = dump();
  for (const char* c : {"gui_general_bStartStop", "gui_general_bDelete", "gui_general_bCut", "gui_general_bHideView",
                        "gui_general_bUndo", "gui_general_bReturn2LastLayer", "gui_general_bHome",
                        "gui_general_bRestart"}) {
    EXPECT_EQ(count(d, c), 1) << c;
    EXPECT_EQ((*entity(d, c))["text_enable"], 0) << c;
  }
  EXPECT_EQ(count(d, "gui_general_bSound"), 0);
  // On the root panel there is no panel to go back to, so back asks about leaving, and yes leads
  // to the main menu.
  run("click gui_general_bReturn2LastLayer\nanswer yes\nframes 2");
  d = dump();
  for (const char* c : {"gui_general_bSound", "gui_general_bGraphics", "gui_general_bWaveshader",
                        "gui_general_bRateApp", "gui_general_bImprint", "gui_general_bFeedback"})
    EXPECT_EQ(count(d, c), 1) << c;
  EXPECT_EQ(count(d, "gui_general_bStartStop"), 0);
}

using MenuCommands = RunnerFixture;

// Sound off is a master volume of 0 while the music keeps playing, so switching it on again needs
// no restart of the music. Setting, volume and button frame must change together.
TEST_F(MenuCommands, SoundTwiceReturnsTheFileToItsStartAndTheMusicPlaysOn) {
  writeSettings("[settings]\nperformance_question=0\nsound=1\n");
  start();
  run("frames 1");
  EXPECT_EQ((*entity(dump(), "gui_general_bSound"))["frame"], 1);
  run("click gui_general_bSound");
  auto d = dump();
  EXPECT_EQ(d["settings_file"]["sound"], "0");
  EXPECT_EQ(d["audio"]["master_volume"], 0);
  EXPECT_TRUE(d["audio"]["music"].get<bool>());
  EXPECT_EQ((*entity(d, "gui_general_bSound"))["frame"], 0);
  run("click gui_general_bSound");
  d = dump();
  EXPECT_EQ(d["settings_file"]["sound"], "1");
  EXPECT_EQ(d["audio"]["master_volume"], 1);
  EXPECT_EQ((*entity(d, "gui_general_bSound"))["frame"], 1);
}

// The settings give no graphics value, so the first frame check also covers the default, which is
// on. The click stores the new mode at once, but the game ends only when the message is answered.
TEST_F(MenuCommands, GraphicsStoresTheNewModeStopsCompositingAndEndsAfterTheMessage) {
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  run("frames 1");
  EXPECT_EQ((*entity(dump(), "gui_general_bGraphics"))["frame"], 1);
  run("click gui_general_bGraphics");
  auto d = dump();
  EXPECT_EQ(d["settings_file"]["graphics"], "0");
  EXPECT_EQ(d["state"]["graphics"], 0);
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "requires a restart!");
  EXPECT_EQ(d["dialogs"][0]["kind"], "message");
  // Another question answered meanwhile does not end the game.
  runner->engine().dialogs().ask("End Game?");
  run("frames 1");
  ASSERT_EQ(dump()["dialogs"].size(), 2u);
  // Answered by its id, so the restart message at index 0 stays open. The quit must depend on that
  // message's answer and not on just some dialog being closed.
  runner->engine().dialogs().answer(dump()["dialogs"][1]["id"].get<int>(), false);
  run("frames 1");
  EXPECT_FALSE(runner->quitRequested());
  run("answer yes\nframes 1");
  EXPECT_TRUE(runner->quitRequested());
}

// Starts from a stored 0, so the first click switches on. The running state and the settings file
// are compared after both clicks, since a change to one alone would be lost or have no effect
// until later.
TEST_F(MenuCommands, WaveShaderTogglesAndStores) {
  writeSettings("[settings]\nperformance_question=0\nwave_shader=0\n");
  start();
  run("frames 1\nclick gui_general_bWaveshader");
  auto d = dump();
  EXPECT_EQ(d["state"]["wave_shader"], 1);
  EXPECT_EQ(d["settings_file"]["wave_shader"], "1");
  EXPECT_EQ((*entity(d, "gui_general_bWaveshader"))["frame"], 1);
  run("click gui_general_bWaveshader");
  d = dump();
  EXPECT_EQ(d["state"]["wave_shader"], 0);
  EXPECT_EQ(d["settings_file"]["wave_shader"], "0");
}

TEST_F(MenuCommands, LinksWithoutAnAddressSaySoAndOpenNothing) {
  // The build sets no addresses by default: no button may lead to a placeholder page.
  for (Link l : {Link::Store, Link::Imprint, Link::Community}) EXPECT_EQ(linkUrl(l), "");
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  // The dump's toast is null while none is showing; that reads as an empty text here instead of
  // throwing on the conversion.
  auto toastText = [&] {
    auto t = dump()["toast"];
    return t.is_null() ? std::string() : t["text"].get<std::string>();
  };
  run("frames 1\nclick gui_general_bImprint");
  EXPECT_EQ(toastText(), kPageNotAvailable);
  // The same text is expected from all three buttons, so frames pass in between to keep an earlier
  // toast from standing in for the new one.
  run("frames 60\nclick gui_general_bFeedback");
  EXPECT_EQ(toastText(), kPageNotAvailable);
  run("frames 60\nclick gui_general_bRateApp\nanswer yes\nframes 1");
  EXPECT_EQ(toastText(), kPageNotAvailable);
  // Kept in a named variable because the loop runs over a reference into it; looping over
  // dump()["services"] directly could leave that reference pointing into a destroyed temporary.
  const nlohmann::json d = dump();
  for (const auto& s : d["services"]) EXPECT_EQ(s.get<std::string>().rfind("open url", 0), std::string::npos) << s;
}

TEST_F(MenuCommands, LinksOpenTheirPagesAndTheRatingPromptOnlyOnOkay) {
  // The addresses outlive a single test. The destructor clears them even when a failed ASSERT
  // returns early, so that a test expecting empty addresses still finds them so in the same
  // process.
  struct Restore {
    ~Restore() {
      for (Link l : {Link::Store, Link::Imprint, Link::Community}) setLinkUrl(l, "");
    }
  } restore;
  setLinkUrl(Link::Store, "https://store.test/tessaly");
  setLinkUrl(Link::Imprint, "https://pages.test/imprint");
  setLinkUrl(Link::Community, "https://pages.test/community");
  writeSettings("[settings]\nperformance_question=0\n");
  start();
  // Collects the addresses opened since the start, in order. A service line counts if it begins
  // with "open url ", and cutting those 9 characters leaves the address.
  auto opened = [&] {
    std::vector<std::string> urls;
    auto d = dump();
    for (const auto& s : d["services"])
      if (s.get<std::string>().rfind("open url ", 0) == 0) urls.push_back(s.get<std::string>().substr(9));
    return urls;
  };
  run("frames 1\nclick gui_general_bImprint\nclick gui_general_bFeedback");
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://pages.test/imprint", "https://pages.test/community"}));

  // Two clicks while the prompt is open still give one dialog.
  run("click gui_general_bRateApp\nclick gui_general_bRateApp");
  auto d = dump();
  ASSERT_EQ(d["dialogs"].size(), 1u);
  EXPECT_EQ(d["dialogs"][0]["text"], "Thanks for playing the game! Why not leave a comment?");
  run("answer no\nframes 1");
  // Still the two pages from before: no closes the prompt without opening the store, and the next
  // click can ask again.
  EXPECT_EQ(opened().size(), 2u);
  run("click gui_general_bRateApp\nanswer yes\nframes 1");
  auto urls = opened();
  ASSERT_EQ(urls.size(), 3u);
  EXPECT_EQ(urls.back(), "https://store.test/tessaly");
}

}  // namespace
}  // namespace tess::test
