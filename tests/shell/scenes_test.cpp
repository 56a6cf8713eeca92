// The scenes panel walked through by held presses (Save with its name prompt and replace
// question, the grid, Load and Delete with their questions, names that cannot leave the folder,
// pages); the autosave on every way out of the sandbox and every minute of changed, stopped
// editing; "Continue where you left off?" answered both ways; a scene file dropped onto the
// window; the runner's scene lines.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/SceneFile.h"
#include "liquid/Source.h"
#include "shell/SceneKeeper.h"
#include "shell/SceneStore.h"
#include "shell/ScenesPanel.h"
#include "support/DiskFull.h"
#include "support/HandsFixture.h"

namespace tess::test {
namespace {

namespace fs = std::filesystem;

class Scenes : public HandsTest {
 protected:
  void SetUp() override {
    keepLastSession = true;
    HandsTest::SetUp();
  }
  Engine& engine() { return runner->engine(); }
  std::string folder() { return scenes_folder(engine()); }
  std::string autosave() { return scenes_autosaveFile(engine()); }
  std::string lastSession() { return scenes_lastSessionFile(engine()); }
  int sources() { return int(all<map_spawner_source>().size()); }
  int elementsIn(const std::string& file) {
    std::ifstream f(file);
    return int(nlohmann::json::parse(f)["elements"].size());
  }
  /// Places a source by held presses on the menu and in the world.
  void placeSource(float wx, float wy) {
    holdClass("gui_general_bHome");
    openByMenu({"gui_layer_main_bSpawner", "gui_layer_category_spawner_bSource"});
    ASSERT_NE(placeByHold<map_spawner_source>(wx, wy), nullptr);
  }
  void openScenes() {
    holdClass("gui_general_bHome");
    holdClass("gui_layer_main_bScenes");
    ASSERT_NE(scenesPanel(world()), nullptr);
  }
  gui_layer_scenes& panel() { return must(scenesPanel(world())); }
  gui_sceneCell& cell(int k) { return must(world().get<gui_sceneCell>(panel().cells[size_t(k)])); }
  /// Save by hand: the button, the name typed over the suggestion (Backspace as often as it has
  /// letters), OK.
  void saveByHand(const std::string& name) {
    holdClass("gui_layer_scenes_bSave");
    ASSERT_EQ(topDialog(), kSceneNamePrompt);
    const size_t suggested = dump()["dialogs"].back().value("value", std::string()).size();
    for (size_t i = 0; i < std::max<size_t>(suggested, 12); ++i) run("key Backspace");
    engine().input().text(name);
    run("frames 1");
    answerByHand("OK");
    written();
  }
  /// Frames go on until the scene files handed over are written and their outcome shown (the
  /// frame never waits for the disk).
  void written() {
    for (int i = 0; i < 2000 && must(sceneKeeper(world())).writing(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      run("frames 1");
    }
    ASSERT_FALSE(must(sceneKeeper(world())).writing());
  }
  /// Leaves the sandbox and comes back in the same folder, as a new start of the game does.
  void restartGame() {
    runner.reset();
    enter();
  }
};

TEST_F(Scenes, APanelWalkSavesListsReplacesLoadsAndDeletesByHand) {
  placeSource(300, 900);
  placeSource(600, 900);
  openScenes();
  EXPECT_TRUE(panel().scenes.empty());
  EXPECT_EQ(cell(0).visible, false);

  saveByHand("my pond");
  const std::string file = scenes_fileOf(engine(), "my pond");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(elementsIn(file), 2);
  EXPECT_EQ(toastText(), "saved: my pond");
  ASSERT_EQ(panel().scenes.size(), 1u);
  EXPECT_EQ(cell(0).name, "my pond");
  EXPECT_EQ(cell(0).frame, 1);  // the scene just saved is the one selected

  // The same name again asks first; No keeps the file as it was.
  placeSource(900, 900);
  openScenes();
  saveByHand("my pond");
  ASSERT_EQ(topDialog(), "Replace scene my pond?");
  answerByHand("No");
  EXPECT_EQ(elementsIn(file), 2);
  saveByHand("my pond");
  answerByHand("Yes");
  written();
  EXPECT_EQ(elementsIn(file), 3);

  // Load asks while the scene holds elements; No leaves it, Yes replaces it.
  placeSource(1000, 700);
  openScenes();
  holdWidget(cell(0));
  holdClass("gui_layer_scenes_bLoad");
  ASSERT_EQ(topDialog(), kReplaceQuestion);
  answerByHand("No");
  EXPECT_EQ(sources(), 4);
  holdClass("gui_layer_scenes_bLoad");
  answerByHand("Yes");
  EXPECT_EQ(sources(), 3);
  EXPECT_EQ(undo().stackLen, -1);

  // Delete asks first, then the file and its grid cell are gone.
  holdClass("gui_layer_scenes_bDelete");
  ASSERT_EQ(topDialog(), "Delete my pond?");
  answerByHand("Yes");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(panel().scenes.empty());
  EXPECT_EQ(must(panel().findWidget<gui_layer_scenes_bLoad>()).isActive, 0);
  EXPECT_EQ(must(panel().findWidget<gui_layer_scenes_bDelete>()).isActive, 0);
}

TEST_F(Scenes, ASaveOnAFullDiskKeepsTheOldFileWholeAndSaysWhy) {
  auto text = [](const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  placeSource(300, 900);
  openScenes();
  saveByHand("my pond");
  const std::string file = scenes_fileOf(engine(), "my pond");
  const std::string before = text(file);
  ASSERT_FALSE(before.empty());
  placeSource(600, 900);
  openScenes();
  saveByHand("my pond");
  ASSERT_EQ(topDialog(), "Replace scene my pond?");
  {
    DiskFullAfter full(64);
    answerByHand("Yes");
    written();  // while the disk is full
  }
  EXPECT_NE(topDialog().find("Scene not saved: "), std::string::npos) << topDialog();
  EXPECT_EQ(text(file), before);
  // Nothing of the try is left beside it.
  for (const auto& entry : fs::directory_iterator(folder()))
    EXPECT_TRUE(entry.path().extension() == ".json" || entry.path().extension() == ".png") << entry.path();
}

TEST_F(Scenes, SavesAreWrittenBehindTheFrameTheLastTextLandsAndAFailureIsToldOnceNeverAsSaved) {
  placeSource(300, 900);
  openScenes();
  const std::string file = scenes_fileOf(engine(), "my pond");
  // The frames of a save by hand (the prompt, the typing, OK) flush nothing to the disk
  // themselves, however slow it is: the writer's thread does, and "saved" shows once it has.
  const int syncs = file_syncsOnThisThread();
  saveByHand("my pond");
  EXPECT_EQ(file_syncsOnThisThread(), syncs);
  EXPECT_EQ(toastText(), "saved: my pond");
  EXPECT_EQ(elementsIn(file), 1);
  // Two saves of the same file in quick succession (the older may still wait, or be written
  // already): the file ends with the newer text, and the newer is told once.
  placeSource(900, 900);
  scenes_saveBehind(world(), file, nullptr);
  placeSource(1000, 700);
  int told = 0;
  scenes_saveBehind(world(), file, [&](World&, bool ok, const std::string&) {
    EXPECT_TRUE(ok);
    ++told;
  });
  EXPECT_EQ(file_syncsOnThisThread(), syncs);
  written();
  EXPECT_EQ(told, 1);
  EXPECT_EQ(elementsIn(file), 3);
  // A full disk: the save by hand never says "saved", the failure shows once, in a message
  // and one line of the log, and the file stays as it was.
  placeSource(500, 900);
  openScenes();
  saveByHand("my pond");
  ASSERT_EQ(topDialog(), "Replace scene my pond?");
  {
    DiskFullAfter full(64);
    answerByHand("Yes");
    written();
  }
  int lines = 0;
  const nlohmann::json d = dump();
  for (const auto& l : d["log"]) lines += l.get<std::string>().find("not written") != std::string::npos;
  EXPECT_EQ(lines, 1) << d["log"].dump();
  EXPECT_EQ(file_syncsOnThisThread(), syncs);
  EXPECT_NE(toastText(), "saved: my pond");
  EXPECT_NE(topDialog().find("Scene not saved: "), std::string::npos) << topDialog();
  EXPECT_EQ(elementsIn(file), 3);
  // The scene's end waits for the last text: the autosave the restart writes is whole.
  answerByHand("OK");
  holdClass("gui_general_bRestart");
  answerByHand("Yes");
  EXPECT_EQ(elementsIn(lastSession()), 4);
}

TEST_F(Scenes, ATypedNameNeverLeavesTheScenesFolder) {
  placeSource(300, 900);
  openScenes();
  saveByHand("../../outside/a:b*c");
  const std::string cleaned = scenes_cleanName("../../outside/a:b*c");
  EXPECT_EQ(cleaned, "______outside_a_b_c");
  EXPECT_TRUE(fs::exists(scenes_fileOf(engine(), cleaned)));
  EXPECT_FALSE(fs::exists(dir.path() + "/outside"));
  EXPECT_FALSE(fs::exists(fs::path(dir.path()).parent_path() / "outside"));
  // Names the system keeps for devices, empty names, and the length bound.
  EXPECT_EQ(scenes_cleanName("CON"), "CON_");
  EXPECT_EQ(scenes_cleanName("lpt1"), "lpt1_");
  EXPECT_EQ(scenes_cleanName("   "), "");
  EXPECT_EQ(scenes_cleanName(".."), "__");
  EXPECT_EQ(scenes_cleanName(std::string(100, 'a')).size(), kSceneNameLength);
  saveByHand("   ");
  EXPECT_EQ(toastText(), "no name given");
}

TEST_F(Scenes, TheGridShowsSixAPageAndTurnsPages) {
  placeSource(300, 900);
  std::string why;
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(scenes_save(world(), scenes_fileOf(engine(), "s" + std::to_string(i)), why));
  openScenes();
  ASSERT_EQ(panel().scenes.size(), 8u);
  EXPECT_EQ(cell(5).name, "s5");
  auto& next = must(panel().findWidget<gui_layer_scenes_bNext>());
  auto& prev = must(panel().findWidget<gui_layer_scenes_bPrev>());
  EXPECT_EQ(prev.isActive, 0);
  holdWidget(next);
  EXPECT_EQ(panel().page, 1);
  EXPECT_EQ(cell(0).name, "s6");
  EXPECT_EQ(cell(1).name, "s7");
  EXPECT_FALSE(cell(2).visible);
  EXPECT_EQ(next.isActive, 0);
  holdWidget(cell(1));
  EXPECT_EQ(panel().selection()->name, "s7");
  holdWidget(prev);
  EXPECT_EQ(panel().page, 0);
}

TEST_F(Scenes, EveryWayOutOfTheSandboxLeavesAnAutosave) {
  // The runner's end (the application's end) ...
  placeSource(300, 900);
  runner.reset();
  EXPECT_EQ(elementsIn(scenes_autosaveFileIn(dir.path() + "/")), 1);
  enter();
  answerByHand("No");  // "Continue where you left off?"

  // ... back to the main menu ...
  placeSource(300, 900);
  placeSource(500, 900);
  holdClass("gui_general_bHome");
  holdClass("gui_general_bReturn2LastLayer");
  ASSERT_EQ(topDialog(), "Back to Main Menu?");
  answerByHand("Yes");
  ASSERT_EQ(engine().sceneName(), kSceneMainMenu);
  EXPECT_EQ(elementsIn(autosave()), 2);
  EXPECT_FALSE(fs::exists(lastSession()));  // "Last session" lasts until the next autosave

  // ... the system sending the game to the background (a phone's home key), while running too ...
  run("click gui_general_bStartSandbox\nframes 2");
  answerByHand("No");
  placeSource(300, 900);
  // The sandbox's own home button (pressed on the way to the source) opens the root panel and
  // is no way out: "Last session" stays.
  EXPECT_FALSE(fs::exists(autosave()));
  EXPECT_TRUE(fs::exists(lastSession()));
  startStop();
  run("frames 20\nsuspend");
  EXPECT_EQ(elementsIn(autosave()), 1);
  EXPECT_FALSE(fs::exists(lastSession()));
  startStop();
  run("answer no\nframes 1");

  // ... and a restart, after which the work waits as "Last session" and nothing is asked.
  placeSource(500, 900);
  holdClass("gui_general_bRestart");
  answerByHand("Yes");
  run("frames 2");
  EXPECT_TRUE(dump()["dialogs"].empty());
  EXPECT_EQ(sources(), 0);
  EXPECT_FALSE(fs::exists(autosave()));
  EXPECT_EQ(elementsIn(lastSession()), 2);
  openScenes();
  ASSERT_FALSE(panel().scenes.empty());
  EXPECT_EQ(panel().scenes[0].name, kLastSessionName);
}

TEST_F(Scenes, StoppedChangedWorkIsAutosavedEveryMinuteAndUnchangedWorkIsNot) {
  logic_scenes& keeper = must(sceneKeeper(world()));
  run("frames " + std::to_string(kAutosaveFrames + 5));
  EXPECT_EQ(keeper.autosaves, 0);  // an empty scene, as entered: nothing to keep
  placeSource(300, 900);
  run("frames " + std::to_string(kAutosaveFrames));
  written();
  EXPECT_EQ(keeper.autosaves, 1);
  EXPECT_EQ(elementsIn(autosave()), 1);
  run("frames " + std::to_string(kAutosaveFrames));
  written();
  EXPECT_EQ(keeper.autosaves, 1);  // nothing changed since
  // While running the minute does not count.
  placeSource(500, 900);
  startStop();
  const int before = keeper.autosave_i;
  run("frames 100");
  EXPECT_EQ(keeper.autosave_i, before);
  startStop();
  run("answer no\nframes " + std::to_string(kAutosaveFrames));
  written();
  EXPECT_EQ(keeper.autosaves, 2);
  EXPECT_EQ(elementsIn(autosave()), 2);
}

TEST_F(Scenes, ContinueWhereYouLeftOffLoadsTheLastSessionOrKeepsItInThePanel) {
  placeSource(300, 900);
  placeSource(600, 800);
  restartGame();
  ASSERT_EQ(topDialog(), kContinueQuestion);
  answerByHand("Yes");
  EXPECT_EQ(sources(), 2);
  EXPECT_EQ(st().simulationIsRunning, 0);

  restartGame();  // the loaded session, unchanged, is still the autosave
  ASSERT_EQ(topDialog(), kContinueQuestion);
  answerByHand("No");
  EXPECT_EQ(sources(), 0);
  EXPECT_FALSE(fs::exists(autosave()));
  ASSERT_TRUE(fs::exists(lastSession()));
  openScenes();
  ASSERT_EQ(cell(0).name, kLastSessionName);
  holdWidget(cell(0));
  holdClass("gui_layer_scenes_bLoad");
  EXPECT_EQ(sources(), 2);  // an empty scene loads without the question

  restartGame();  // declined once, it is not offered again
  EXPECT_TRUE(dump()["dialogs"].empty());
}

TEST_F(Scenes, ASceneFileDroppedOntoTheWindowLoadsAfterTheQuestion) {
  placeSource(300, 900);
  placeSource(500, 900);
  const std::string file = dir.file("shared.json");
  std::string why;
  ASSERT_TRUE(scenes_save(world(), file, why));
  run("click gui_general_bRestart\nanswer yes\nframes 2");
  ASSERT_EQ(sources(), 0);

  // Into an empty scene it loads at once.
  engine().input().dropFile(file);
  run("frames 2");
  EXPECT_EQ(sources(), 2);
  // Over elements it asks first.
  placeSource(800, 900);
  engine().input().dropFile(file);
  run("frames 1");
  ASSERT_EQ(topDialog(), kReplaceQuestion);
  answerByHand("No");
  EXPECT_EQ(sources(), 3);
  engine().input().dropFile(file);
  run("frames 1");
  answerByHand("Yes");
  EXPECT_EQ(sources(), 2);
  // A file that is no scene is refused with its reason; the scene stays.
  std::ofstream(dir.file("notes.json")) << "shopping list";
  engine().input().dropFile(dir.file("notes.json"));
  run("frames 1");
  answerByHand("Yes");
  EXPECT_NE(topDialog().find("Scene not loaded: the file is not JSON"), std::string::npos) << topDialog();
  EXPECT_EQ(sources(), 2);
}

TEST_F(Scenes, TheRunnerSavesAndLoadsAndARefusedFileIsTheGamesMessageNotAScriptError) {
  placeSource(300, 900);
  const std::string file = dir.file("run.json");
  run("scene save " + file);
  EXPECT_EQ(elementsIn(file), 1);
  run("click gui_general_bRestart\nanswer yes\nframes 2");
  run("scene load " + file + "\nframes 1");
  EXPECT_EQ(sources(), 1);
  EXPECT_TRUE(dump()["dialogs"].empty());  // no question on the runner's load
  // A newer version: refused, said so, the scene as it was, and the script goes on.
  std::ofstream(dir.file("new.json")) << R"({"format":"tessaly-scene","version":9})";
  run("scene load " + dir.file("new.json") + "\nframes 1");
  EXPECT_NE(topDialog().find("newer Tessaly"), std::string::npos) << topDialog();
  EXPECT_EQ(sources(), 1);
  run("scene load " + dir.file("missing.json") + "\nframes 1");
  EXPECT_NE(topDialog().find("cannot be read"), std::string::npos) << topDialog();
  EXPECT_EQ(sources(), 1);
  // Out of the sandbox the lines are the script's mistake.
  run("answer yes\nanswer yes\nframes 1\nclick gui_general_bHome\nframes 1\nclick gui_general_bReturn2LastLayer\nanswer yes\nframes 2");
  ASSERT_EQ(engine().sceneName(), kSceneMainMenu);
  EXPECT_TRUE(runner->runScript("scene save " + file).has_value());
}

}  // namespace
}  // namespace tess::test
