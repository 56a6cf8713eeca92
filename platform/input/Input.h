#pragma once
// Input of one frame: the primary pointer (mouse or first touch) with press, hold and release,
// a second touch, pinch notifications, the wheel and keys. The desktop driver fills it from
// SDL events, the headless runner from its script; the game only reads it.
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace tess {

enum class Key { Backspace, Enter, F1, F3, F7, Space, Count };

/// Key names as the runner's scripts write them ("Backspace", "F7" ...); Count when unknown.
Key keyFromName(const std::string& name);
const char* keyName(Key k);

struct PointerState {
  bool down = false;      ///< held at the end of the frame
  bool pressed = false;   ///< went down during the frame
  bool released = false;  ///< went up during the frame
  float x = 0, y = 0;     ///< logical display pixels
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
  void wheel(int dir);  ///< +1 up, -1 down
  void keyPress(Key k);
  void keyRelease(Key k);
  void text(const std::string& utf8);

  /// Hides the pointer from the game for this frame (a dialog took it).
  void swallowPointer();

  const PointerState& pointer() const { return primary_; }
  const PointerState& touch2() const { return second_; }
  const std::vector<PinchEvent>& pinches() const { return pinches_; }
  int wheelUp() const { return wheelUp_; }
  int wheelDown() const { return wheelDown_; }
  bool keyDown(Key k) const { return keys_[size_t(k)].down; }
  bool keyPressed(Key k) const { return keys_[size_t(k)].pressed; }
  bool keyReleased(Key k) const { return keys_[size_t(k)].released; }
  const std::string& typed() const { return typed_; }

 private:
  PointerState primary_, second_;
  std::vector<PinchEvent> pinches_;
  int wheelUp_ = 0, wheelDown_ = 0;
  struct KeyState { bool down = false, pressed = false, released = false; };
  KeyState keys_[size_t(Key::Count)];
  std::string typed_;
};

}  // namespace tess
