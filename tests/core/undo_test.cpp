// The undo stack: the four entry types, undo with its toasts, settling at start, the undo button,
// refused pushes while running, and entries whose element is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "support/SandboxFixture.h"

namespace tess::test {
namespace {

// Drives the undo stack with scripted pointer input and, where a case is hard to reach by hand,
// with direct pushes, then reads back the elements, the stack and the button. stackLen is the
// index of the top entry, so -1 means empty and 0 means one entry. Undoing pops the top entry,
// while starting the simulation settles what is pending and leaves nothing to undo.
class Undo : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    openTestPanel();
  }
};

TEST_F(Undo, PlaceDragThenUndoTwiceRestoresThePlacePositionThenRemovesIt) {
  auto* e = place(400, 900);
  ASSERT_NE(e, nullptr);
  run("dragw 400 900 450 950 5");
  // Oldest first: the drag's entry lies on top, so the first click reverts the move and only the
  // second removes the element.
  ASSERT_EQ(undo().undoStack, (std::vector<int>{kUndoCreation, kUndoPosition}));
  run("click gui_general_bUndo");
  EXPECT_EQ(toastText(), "undo: position");
  EXPECT_FLOAT_EQ(e->x, 400);
  EXPECT_FLOAT_EQ(e->y, 900);
  EXPECT_EQ(undoButton()->isActive, 1);
  run("click gui_general_bUndo");
  EXPECT_EQ(toastText(), "undo: creation");
  EXPECT_TRUE(all<TestElement>().empty());
  EXPECT_EQ(undoButton()->isActive, 0);
  // Taps on the inactive button change nothing.
  run("click gui_general_bUndo");
  // A click too many must not push the index below -1.
  EXPECT_EQ(undo().stackLen, -1);
}

TEST_F(Undo, ALaterDragIsComparedWithThePositionOfTheUndoneMove) {
  auto* e = place(400, 900);
  run("dragw 400 900 450 900 3\nclick gui_general_bUndo");
  ASSERT_FLOAT_EQ(e->x, 400);
  // Undo moves the element back to 400 but leaves the recorded position at 450, which the next
  // drag is measured against.
  EXPECT_FLOAT_EQ(e->var_undoPos_x, 450);
  // 45 units from where it stands, 5 from the recorded move: no entry.
  run("dragw 400 900 445 900 3");
  // Only the creation entry is left; measuring from 400 would have added a second one and given 1.
  EXPECT_EQ(undo().stackLen, 0);
  EXPECT_FLOAT_EQ(e->x, 445);
}

TEST_F(Undo, ADeleteIsUndoneWithTheElementItsSettingsAndItsJointRecords) {
  openTestPanel("test_body");
  auto* a = place<BodyElement>(400, 900);
  auto* b = place<BodyElement>(800, 900);
  a->value = 3;
  joints().handleJoint_addRope(a->handle(), b->handle());
  st().deleteState = 1;
  run("pressw 400 900\nframes 1\nrelease\nframes 1");
  // Cleared before the next click, so that it is not made in delete mode.
  st().deleteState = 0;
  // The deleted element is only deactivated, so the pointer stays valid and undo can revive the
  // same object.
  ASSERT_FALSE(a->active());
  run("click gui_general_bUndo");
  EXPECT_EQ(toastText(), "undo: delete");
  EXPECT_TRUE(a->active());
  EXPECT_FLOAT_EQ(a->x, 400);
  EXPECT_FLOAT_EQ(a->value, 3);
  EXPECT_EQ(joints().ids.size(), 1u);
}

TEST_F(Undo, ADeleteSettledByAStartIsGoneForGoodWithItsRecords) {
  openTestPanel("test_body");
  auto* a = place<BodyElement>(400, 900);
  auto* b = place<BodyElement>(800, 900);
  // Taken while the element lives: the start destroys it, after which only a handle lookup is
  // valid, not the pointer.
  Handle ha = a->handle();
  joints().handleJoint_addDistance(a->handle(), b->handle());
  st().deleteState = 1;
  run("pressw 400 900\nframes 1\nrelease\nframes 1");
  st().deleteState = 0;
  startStop();
  EXPECT_EQ(world().get(ha), nullptr);
  EXPECT_TRUE(joints().ids.empty());
  EXPECT_EQ(undoButton()->isActive, 0);
  startStop();
  EXPECT_EQ(world().get(ha), nullptr);  // the stop does not bring it back
}

TEST_F(Undo, PushesWhileRunningAreRefusedAndEachAcceptedPushLogsItsType) {
  auto* e = place(400, 900);
  auto log = dump()["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "undoType: 1"), log.end());
  startStop();
  undo_push(world(), e->handle(), kUndoDelete);
  run("dragw 400 900 500 900 3");
  // The start dropped the creation entry too, and neither the direct push nor the drag added one.
  EXPECT_EQ(undo().stackLen, -1);
  EXPECT_EQ(undoButton()->isActive, 0);
  EXPECT_FLOAT_EQ(e->var_undoPos_x, 500);  // recorded all the same
  log = dump()["log"];
  EXPECT_EQ(std::find(log.begin(), log.end(), "undoType: 2"), log.end());
}

TEST_F(Undo, AnUndoWithAnEmptyStackDoesNothingAndShowsNothing) {
  run("frames 40");  // the panel's title toast has gone
  ASSERT_EQ(toastText(), "");
  // Called directly because the button is inactive on an empty stack and would swallow the click.
  undo().undoLast();
  run("frames 1");
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(undo().stackLen, -1);
}

TEST_F(Undo, ACutIsUndoneBySwappingThePiecesForTheSurvivingVersionAndSettledByAStart) {
  // Both passes share one world, so each has to leave the stack empty for the exact comparison
  // below.
  for (bool settle : {false, true}) {
    SCOPED_TRACE(settle ? "settled by a start" : "undone");
    const LayerId inst = runner->engine().layerId("Instances");
    auto* whole = world().create<TestElement>(300, 900, inst);
    auto* p1 = world().create<TestElement>(600, 900, inst);
    auto* p2 = world().create<TestElement>(900, 900, inst);
    // Marks the elements as kept, so that the removal below deactivates the whole one instead of
    // destroying it.
    for (auto* e : {whole, p1, p2}) e->var_isConsisting = 1;
    whole->cuttedTerrain = 1;
    mapInst_deleteOrDeactivate(*whole, 0);
    std::vector<Handle> pieces{p1->handle(), p2->handle()}, removed{whole->handle()};
    undo_push(world(), pieces, removed);
    ASSERT_EQ(undo().undoStack, (std::vector<int>{kUndoCut}));
    EXPECT_EQ(undo().stack_maps[0].pieces, pieces);
    if (!settle) {
      run("click gui_general_bUndo");
      EXPECT_EQ(toastText(), "undo: cut");
      ASSERT_EQ(all<TestElement>().size(), 1u);
      EXPECT_EQ(all<TestElement>()[0], whole);
      EXPECT_EQ(whole->cuttedTerrain, 0);
      // Otherwise it would be counted along with the second pass's two pieces.
      world().destroy(whole);
    } else {
      startStop();
      // Settling keeps the pieces and destroys the original, the reverse of the undo.
      EXPECT_EQ(world().get(removed[0]), nullptr);
      EXPECT_EQ(all<TestElement>().size(), 2u);
      startStop();
    }
  }
}

}  // namespace
}  // namespace tess::test
