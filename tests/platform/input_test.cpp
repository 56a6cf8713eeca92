// The input of a frame as the game reads it: presses with their serials, voided presses that
// only end what they held, the latch that lets a release act only where its press began, key
// chords, and a dialog taking a frame's input without cutting a stroke in two.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace tess {
namespace {

TEST(Input, AVoidedPressIsNeitherHeldNorPressedAndItsReleaseActsNowhere) {
  Input in;
  in.pointerPress(10, 20);
  EXPECT_TRUE(in.pointer().pressed);
  const uint32_t first = in.pointer().pressId;
  in.newFrame();
  in.pointerMove(30, 40);
  EXPECT_TRUE(in.pointer().down);
  EXPECT_EQ(in.pointer().pressX, 10);
  in.voidPress();
  EXPECT_FALSE(in.pointer().down);
  EXPECT_FLOAT_EQ(in.pointer().x, 30);  // where the pointer is stays known
  in.newFrame();
  in.pointerRelease(35, 45);
  EXPECT_TRUE(in.pointer().released);
  EXPECT_TRUE(in.pointer().voided);
  EXPECT_FALSE(in.pointer().tapReleased());
  // The next press counts again, with a new serial.
  in.newFrame();
  in.pointerPress(1, 1);
  EXPECT_FALSE(in.pointer().voided);
  EXPECT_NE(in.pointer().pressId, first);
  in.newFrame();
  in.pointerRelease(1, 1);
  EXPECT_TRUE(in.pointer().tapReleased());
}

TEST(Input, ALatchActsOnlyOnTheReleaseOfAPressThatBeganOnItsOwner) {
  Input in;
  PressLatch latch;
  auto frame = [&](bool over) {
    bool t = latch.tap(in.pointer(), over);
    in.newFrame();
    return t;
  };
  // Pressed on it, held, released on it.
  in.pointerPress(0, 0);
  EXPECT_FALSE(frame(true));
  EXPECT_FALSE(frame(true));
  in.pointerRelease(0, 0);
  EXPECT_TRUE(frame(true));
  // Pressed elsewhere, released on it (a layout moved it under the finger): nothing.
  in.pointerPress(0, 0);
  EXPECT_FALSE(frame(false));
  in.pointerRelease(0, 0);
  EXPECT_FALSE(frame(true));
  // Pressed on it, released elsewhere: nothing.
  in.pointerPress(0, 0);
  EXPECT_FALSE(frame(true));
  in.pointerRelease(0, 0);
  EXPECT_FALSE(frame(false));
  // Pressed on it, voided, released on it: nothing.
  in.pointerPress(0, 0);
  EXPECT_FALSE(frame(true));
  in.voidPress();
  in.pointerRelease(0, 0);
  EXPECT_FALSE(frame(true));
  // Press and release within one frame (a quick click) still counts.
  in.pointerPress(0, 0);
  in.pointerRelease(0, 0);
  EXPECT_TRUE(frame(true));
  // An owner that did not run at the press (inactive then) does not act on its release.
  in.pointerPress(0, 0);
  in.newFrame();
  in.pointerRelease(0, 0);
  EXPECT_FALSE(frame(true));
}

TEST(Input, KeyChordsNameAKeyAfterItsModifiers) {
  struct Case {
    const char* text;
    std::vector<Key> modifiers;
    Key key;
  } cases[] = {
      {"Z", {}, Key::Z},
      {"Ctrl+Z", {Key::Ctrl}, Key::Z},
      {"Ctrl+Shift+Z", {Key::Ctrl, Key::Shift}, Key::Z},
      {"F11", {}, Key::F11},
      {"Plus", {}, Key::Plus},
      {"Ctrl+Minus", {Key::Ctrl}, Key::Minus},
      {"Left", {}, Key::Left},
      {"Z+Ctrl", {}, Key::Count},  // a key is no modifier
      {"Ctrl+", {Key::Ctrl}, Key::Count},
      {"Alt+Z", {}, Key::Count},
      {"ctrl+z", {}, Key::Count},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    KeyChord k = parseKeyChord(c.text);
    EXPECT_EQ(k.key, c.key);
    if (c.key != Key::Count) {
      EXPECT_EQ(k.modifiers, c.modifiers);
    }
  }
  for (int i = 0; i < int(Key::Count); ++i) EXPECT_EQ(keyFromName(keyName(Key(i))), Key(i));
}

TEST(Input, ADialogTakesWholeStrokesButLeavesHeldModifiers) {
  Input in;
  in.keyPress(Key::Ctrl);
  in.newFrame();
  in.keyPress(Key::Backspace);
  in.wheel(1);
  in.wheel(-1, true);
  in.text("x");
  in.yieldToDialog();
  EXPECT_FALSE(in.keyPressed(Key::Backspace));
  EXPECT_TRUE(in.deviceKeyPressed(Key::Backspace));
  EXPECT_EQ(in.wheelUp() + in.ctrlWheelDown(), 0);
  EXPECT_TRUE(in.typed().empty());
  EXPECT_EQ(in.deviceTyped(), "x");
  EXPECT_TRUE(in.keyDown(Key::Ctrl));
  // The stroke's release, frames later without a dialog, stays hidden: it was the dialog's.
  in.newFrame();
  in.newFrame();
  in.keyRelease(Key::Backspace);
  EXPECT_FALSE(in.keyReleased(Key::Backspace));
  EXPECT_TRUE(in.deviceKeyReleased(Key::Backspace));
  // A new stroke is the game's again, and Ctrl held through it makes a chord.
  in.newFrame();
  in.keyPress(Key::Z);
  EXPECT_TRUE(in.chordPressed(Key::Z, true, false));
  EXPECT_FALSE(in.chordPressed(Key::Z, true, true));
  EXPECT_FALSE(in.chordPressed(Key::Z, false, false));
}

TEST(Input, ThePanButtonIsItsOwnDragAndTheWheelKeepsCtrlNotchesApart) {
  Input in;
  in.panPress(100, 100);
  in.newFrame();
  in.panMove(140, 90);
  EXPECT_TRUE(in.panButton().down);
  EXPECT_FALSE(in.pointer().down);
  EXPECT_EQ(in.panButton().pressX, 100);
  in.panRelease();
  EXPECT_TRUE(in.panButton().released);
  in.newFrame();
  in.wheel(1, true);
  in.wheel(1, true);
  in.wheel(-1);
  EXPECT_EQ(in.ctrlWheelUp(), 2);
  EXPECT_EQ(in.wheelUp(), 0);
  EXPECT_EQ(in.wheelDown(), 1);
}

}  // namespace
}  // namespace tess
