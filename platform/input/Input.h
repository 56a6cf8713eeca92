#pragma once
// Input of one frame: the primary pointer (mouse or first touch) with press, hold and release,
// a second touch, pinch notifications, the mouse's pan button (right or middle), the wheel,
// keys and files dropped onto the window. The desktop driver fills it from SDL events, the
// headless runner from its script; the game only reads it.
//
// Every press of the primary pointer has a serial number. A press can be voided (a dialog took
// it, or the layout under the finger changed): from then on the game sees it neither held nor
// pressed, and its release arrives marked voided, so that it still ends a drag but acts nowhere.
// Widgets arm a PressLatch when a press lands on them and act only on the release of that press.
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace tess {

enum class Key {
  Backspace, Enter, Escape, F1, F3, F7, F11, Space,
  Left, Right, Up, Down, Plus, Minus, Z, Y,
  Ctrl, Shift,
  Count
};

/// Key names as the runner's scripts write them ("Backspace", "F7", "Left", "Plus" ...); Count
/// when unknown.
Key keyFromName(const std::string& name);
const char* keyName(Key k);

/// A key with the modifiers held for it, as written "Ctrl+Shift+Z": modifiers first, joined by +.
struct KeyChord {
  std::vector<Key> modifiers;  ///< Ctrl, Shift, in the order written
  Key key = Key::Count;        ///< Count when the text names no key
};
KeyChord parseKeyChord(const std::string& text);

struct PointerState {
  bool down = false;      ///< held at the end of the frame
  bool pressed = false;   ///< went down during the frame
  bool released = false;  ///< went up during the frame
  float x = 0, y = 0;     ///< logical display pixels
  uint32_t pressId = 0;   ///< serial of the press this state belongs to (0 before the first)
  bool voided = false;    ///< the press may act nowhere any more (never down or pressed then)
  float pressX = 0, pressY = 0;  ///< where the press began

  /// A release that may act: the press ended in this frame and was not voided.
  bool tapReleased() const { return released && !voided; }
};

/// Lets its owner act only on the release of a press that began on it. Feed it every frame the
/// owner runs, with whether the pointer lies on the owner now: it arms when a press lands on the
/// owner and answers true in the frame that press is released on the owner again, unless the
/// press was voided in between.
class PressLatch {
 public:
  bool tap(const PointerState& p, bool over) {
    if (p.pressed && over) armedId_ = p.pressId;
    return p.released && !p.voided && over && armedId_ != 0 && armedId_ == p.pressId;
  }
  /// The press under way began on the owner and still counts.
  bool armed(const PointerState& p) const { return armedId_ != 0 && armedId_ == p.pressId && !p.voided; }
  void disarm() { armedId_ = 0; }

 private:
  uint32_t armedId_ = 0;
};

enum class PinchKind { Begin, Scale, End };
struct PinchEvent {
  PinchKind kind;
  float scale = 1;  ///< current finger distance over the previous one
};

class Input {
 public:
  /// Clears the per-frame flags; the held state carries over.
  void newFrame();

  void pointerPress(float x, float y);
  void pointerMove(float x, float y);
  void pointerRelease(float x, float y);
  void touch2Press(float x, float y);
  void touch2Move(float x, float y);
  void touch2Release();
  void pinch(PinchKind k, float scale = 1);
  /// The mouse's pan button (right or middle): press, move, release.
  void panPress(float x, float y);
  void panMove(float x, float y);
  void panRelease();
  /// One wheel notch: +1 up, -1 down; `ctrl` when Ctrl was held.
  void wheel(int dir, bool ctrl = false);
  void keyPress(Key k);
  void keyRelease(Key k);
  void text(const std::string& utf8);
  /// A file was dropped onto the window (its path as the system gives it).
  void dropFile(const std::string& path);

  /// The layout under the finger changed: the press under way may act nowhere.
  void voidPress();
  /// A dialog owns this frame: the press, the pan drag and the key strokes under way are voided
  /// for the game, and this frame's second touch, pinches, wheel and typed text are hidden from it.
  void yieldToDialog();

  // --- the game's view ------------------------------------------------------------------
  const PointerState& pointer() const { return view_; }
  const PointerState& touch2() const { return second_; }
  const PointerState& panButton() const { return panView_; }
  const std::vector<PinchEvent>& pinches() const { return pinches_; }
  /// Wheel notches without Ctrl.
  int wheelUp() const { return wheelUp_; }
  int wheelDown() const { return wheelDown_; }
  /// Wheel notches with Ctrl held.
  int ctrlWheelUp() const { return ctrlWheelUp_; }
  int ctrlWheelDown() const { return ctrlWheelDown_; }
  bool keyDown(Key k) const { return visible(k) && keys_[size_t(k)].down; }
  bool keyPressed(Key k) const { return visible(k) && keys_[size_t(k)].pressed; }
  bool keyReleased(Key k) const { return visible(k) && keys_[size_t(k)].released; }
  /// The key went down in this frame with exactly these modifiers held (Ctrl, Shift).
  bool chordPressed(Key k, bool ctrl, bool shift) const {
    return keyPressed(k) && keyDown(Key::Ctrl) == ctrl && keyDown(Key::Shift) == shift;
  }
  const std::string& typed() const { return typed_; }
  /// The files dropped onto the window during the frame, in order.
  const std::vector<std::string>& droppedFiles() const { return dropped_; }

  // --- the devices as they are, for the dialogs -----------------------------------------------
  const PointerState& devicePointer() const { return primary_; }
  bool deviceKeyPressed(Key k) const { return k < Key::Count && keys_[size_t(k)].pressed; }
  bool deviceKeyReleased(Key k) const { return k < Key::Count && keys_[size_t(k)].released; }
  const std::string& deviceTyped() const { return deviceTyped_; }

 private:
  struct KeyState {
    bool down = false, pressed = false, released = false;
    bool voided = false;  ///< this stroke was taken by a dialog
  };
  bool visible(Key k) const { return k < Key::Count && !keys_[size_t(k)].voided; }
  void refreshView();

  PointerState primary_, view_, second_, pan_, panView_;
  bool panVoided_ = false;
  std::vector<PinchEvent> pinches_;
  int wheelUp_ = 0, wheelDown_ = 0, ctrlWheelUp_ = 0, ctrlWheelDown_ = 0;
  KeyState keys_[size_t(Key::Count)];
  std::string typed_, deviceTyped_;
  std::vector<std::string> dropped_;
};

}  // namespace tess
