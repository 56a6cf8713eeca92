#include "platform/input/Input.h"

namespace tess {

namespace {
constexpr const char* kKeyNames[] = {"Backspace", "Enter", "F1", "F3", "F7", "Space"};
}

Key keyFromName(const std::string& name) {
  for (int i = 0; i < int(Key::Count); ++i)
    if (name == kKeyNames[i]) return Key(i);
  return Key::Count;
}

const char* keyName(Key k) { return k < Key::Count ? kKeyNames[size_t(k)] : "?"; }

void Input::newFrame() {
  primary_.pressed = primary_.released = false;
  second_.pressed = second_.released = false;
  pinches_.clear();
  wheelUp_ = wheelDown_ = 0;
  for (auto& k : keys_) k.pressed = k.released = false;
  typed_.clear();
}

void Input::pointerPress(float x, float y) {
  primary_.x = x;
  primary_.y = y;
  primary_.down = true;
  primary_.pressed = true;
}

void Input::pointerMove(float x, float y) {
  primary_.x = x;
  primary_.y = y;
}

void Input::pointerRelease(float x, float y) {
  primary_.x = x;
  primary_.y = y;
  if (!primary_.down && !primary_.pressed) return;
  primary_.down = false;
  primary_.released = true;
}

void Input::touch2Press(float x, float y) {
  second_.x = x;
  second_.y = y;
  second_.down = true;
  second_.pressed = true;
}

void Input::touch2Move(float x, float y) {
  second_.x = x;
  second_.y = y;
}

void Input::touch2Release() {
  if (!second_.down) return;
  second_.down = false;
  second_.released = true;
}

void Input::pinch(PinchKind k, float scale) { pinches_.push_back(PinchEvent{k, scale}); }

void Input::wheel(int dir) {
  if (dir > 0) ++wheelUp_;
  if (dir < 0) ++wheelDown_;
}

void Input::keyPress(Key k) {
  if (k >= Key::Count) return;
  keys_[size_t(k)].down = true;
  keys_[size_t(k)].pressed = true;
}

void Input::keyRelease(Key k) {
  if (k >= Key::Count) return;
  keys_[size_t(k)].down = false;
  keys_[size_t(k)].released = true;
}

void Input::text(const std::string& utf8) { typed_ += utf8; }

void Input::swallowPointer() {
  // The dialog owns this frame's pointer; the game sees it neither pressed nor released, and
  // a hold that began before the dialog opened ends without a release.
  primary_.pressed = primary_.released = false;
  primary_.down = false;
  second_.pressed = second_.released = false;
  pinches_.clear();
  wheelUp_ = wheelDown_ = 0;
}

}  // namespace tess
