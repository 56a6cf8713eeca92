// Redo: each undone entry can be applied again (a creation, a move, a deletion, a cut), with its
// toast, by the redo button and by Ctrl+Y or Ctrl+Shift+Z; a new edit empties the redo stack and
// a start settles it with the undo stack, after which what it kept aside is gone for good.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/HandsFixture.h"
#include "ui/PanelRegistry.h"

namespace tess::test {
namespace {

class Redo : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    openTestPanel();
  }
  gui_button& redoButton() {
    gui_button* b = nullptr;
    world().forEachOf(runner->engine().registry().find("gui_general_bRedo"), true,
                      [&](Entity& e) { b = static_cast<gui_button*>(&e); });
    return must(b);
  }
  /// The undo and redo buttons pressed as a finger does.
  void undoByHand() { holdWidget(must(undoButton())); }
  void redoByHand() { holdWidget(redoButton()); }
  std::vector<int> redoTypes() { return dump()["redo"]["types"].get<std::vector<int>>(); }
};

TEST_F(Redo, UndoneCreationAndMoveAreRedoneInTurnWithTheirToasts) {
  TestElement* e = placeByHold<TestElement>(400, 900);
  ASSERT_NE(e, nullptr);
  run("dragw 400 900 460 950 6");
  ASSERT_EQ(undo().undoStack, (std::vector<int>{kUndoCreation, kUndoPosition}));
  EXPECT_EQ(redoButton().isActive, 0);

  undoByHand();
  undoByHand();
  EXPECT_TRUE(all<TestElement>().empty());
  EXPECT_EQ(redoTypes(), (std::vector<int>{kUndoPosition, kUndoCreation}));
  EXPECT_EQ(dump()["redo"]["stackLen"], 1);
  EXPECT_EQ(redoButton().isActive, 1);

  redoByHand();
  EXPECT_EQ(toastText(), "redo: creation");
  ASSERT_EQ(all<TestElement>().size(), 1u);
  EXPECT_EQ(all<TestElement>()[0], e);  // the very element, with everything it had
  EXPECT_FLOAT_EQ(e->x, 400);
  redoByHand();
  EXPECT_EQ(toastText(), "redo: position");
  EXPECT_FLOAT_EQ(e->x, 460);
  EXPECT_FLOAT_EQ(e->y, 950);
  // Both are back on the undo stack, and can be undone again.
  EXPECT_EQ(undo().undoStack, (std::vector<int>{kUndoCreation, kUndoPosition}));
  EXPECT_EQ(redoButton().isActive, 0);
  undoByHand();
  EXPECT_FLOAT_EQ(e->x, 400);
}

TEST_F(Redo, AnUndoneDeleteIsDeletedAgain) {
  TestElement* e = placeByHold<TestElement>(500, 900);
  ASSERT_NE(e, nullptr);
  holdClass("gui_general_bDelete");
  holdWorld(500, 900);
  holdClass("gui_general_bDelete");
  ASSERT_FALSE(e->active());
  undoByHand();
  ASSERT_TRUE(e->active());
  redoByHand();
  EXPECT_EQ(toastText(), "redo: delete");
  EXPECT_FALSE(e->active());
  EXPECT_EQ(undo().undoStack.back(), kUndoDelete);
}

TEST_F(Redo, TheKeysRedoAndAreIgnoredWhenThereIsNothingToRedo) {
  TestElement* e = placeByHold<TestElement>(400, 900);
  ASSERT_NE(e, nullptr);
  run("key Ctrl+Z\nframes 1");
  ASSERT_FALSE(e->active());
  // Held as fingers hold them: Ctrl down first, the letter for a few frames.
  run("key Ctrl+Y press\nframes 3\nkey Ctrl+Y release\nframes 1");
  EXPECT_TRUE(e->active());
  EXPECT_EQ(toastText(), "redo: creation");
  run("key Ctrl+Z\nframes 1\nkey Ctrl+Shift+Z press\nframes 2\nkey Ctrl+Shift+Z release\nframes 1");
  EXPECT_TRUE(e->active());
  // Nothing left to redo: the keys do nothing, and neither does Y or Shift+Z alone.
  run("key Ctrl+Y\nframes 1");
  EXPECT_EQ(undo().undoStack, std::vector<int>{kUndoCreation});
  run("key Ctrl+Z\nframes 1\nkey Y\nkey Shift+Z\nframes 1");
  EXPECT_FALSE(e->active());
}

TEST_F(Redo, ANewEditEmptiesTheRedoStackAndTheUndoneCreationGoesForGood) {
  TestElement* a = placeByHold<TestElement>(400, 900);
  ASSERT_NE(a, nullptr);
  const Handle ha = a->handle();
  undoByHand();
  ASSERT_EQ(redoTypes(), std::vector<int>{kUndoCreation});
  ASSERT_NE(world().get(ha), nullptr);  // kept aside for a redo
  ASSERT_NE(placeByHold<TestElement>(700, 900), nullptr);
  EXPECT_TRUE(redoTypes().empty());
  EXPECT_EQ(world().get(ha), nullptr);
  EXPECT_EQ(redoButton().isActive, 0);
}

TEST_F(Redo, AStartSettlesTheRedoStackWithTheUndoStack) {
  TestElement* a = placeByHold<TestElement>(400, 900);
  TestElement* b = placeByHold<TestElement>(700, 900);
  ASSERT_TRUE(a && b);
  const Handle hb = b->handle();
  run("dragw 700 900 750 900 5");
  undoByHand();
  undoByHand();
  ASSERT_EQ(redoTypes(), (std::vector<int>{kUndoPosition, kUndoCreation}));
  startStop();
  EXPECT_TRUE(redoTypes().empty());
  EXPECT_EQ(world().get(hb), nullptr);  // the undone creation did not come back with the stop
  startStop();
  EXPECT_EQ(all<TestElement>(), std::vector<TestElement*>{a});
  EXPECT_EQ(redoButton().isActive, 0);
  // While running nothing can be redone.
  EXPECT_EQ(undo().stackLen, -1);
}

TEST_F(Redo, AnUndoOfAnElementThatIsGoneLeavesNothingToRedo) {
  TestElement* e = placeByHold<TestElement>(400, 900);
  ASSERT_NE(e, nullptr);
  world().destroy(e->handle());
  run("frames 1");
  undoByHand();
  EXPECT_EQ(toastText(), "undo: creation");
  EXPECT_TRUE(redoTypes().empty());
}

TEST_F(Redo, TheButtonSitsInTheColumnsBottomRightCornerClearOfTheTitleAndTheBar) {
  const gui_button& r = redoButton();
  const Rect b = r.bbox();
  const Camera& col = runner->engine().camera(1);
  EXPECT_GE(b.x, col.view.x + col.view.w * 0.8f);
  EXPECT_LE(b.x + b.w, col.view.x + col.view.w);
  EXPECT_GE(b.y, 800);
  EXPECT_LE(b.y + b.h, col.view.y + col.view.h);
  // No widget of any panel of the menu tree lies under it, nor the panel's title.
  for (const PanelInfo& info : panelRegistry()) {
    const std::string panel(info.cls);
    SCOPED_TRACE(panel);
    panelsChangeTo(world(), panel);
    run("frames 2");
    const Rect t = currentPanel(world())->titleRect();
    EXPECT_GT(t.w, 0);
    EXPECT_FALSE(t.x < b.x + b.w && b.x < t.x + t.w && t.y < b.y + b.h && b.y < t.y + t.h) << "the title";
    for (Handle h : currentPanel(world())->gui_instances)
      if (const Entity* w = world().get(h); w && w->visible) {
        const Rect o = w->bbox();
        const bool overlap = o.x < b.x + b.w && b.x < o.x + o.w && o.y < b.y + b.h && b.y < o.y + o.h;
        EXPECT_FALSE(overlap) << w->className();
      }
  }
}

}  // namespace
}  // namespace tess::test
