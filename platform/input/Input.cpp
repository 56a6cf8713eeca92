/*
 * Collects device events into per-frame state. The press, move and release calls write the raw
 * states and raise edge flags that stay set until newFrame clears them, so a press and release
 * within one frame both show. The game reads the pointer and pan button through copies that
 * refreshView rebuilds with voided presses masked, so a change to either raw state or its void
 * mark must be followed by refreshView. Dialogs read the raw states instead.
 */
#include "platform/input/Input.h"

namespace tess {

namespace {
// Indexed by Key, so the order must follow the enum; the assert below catches a different count
// but not two swapped names.
constexpr const char* kKeyNames[] = {"Backspace", "Enter", "Escape", "F1",    "F3",   "F7",
                                     "F11",       "Space", "Left",   "Right", "Up",   "Down",
                                     "Plus",      "Minus", "Z",      "Y",     "Ctrl", "Shift"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == size_t(Key::Count));

bool isModifier(Key k) { return k == Key::Ctrl || k == Key::Shift; }
}  // namespace

Key keyFromName(const std::string& name) {
  for (int i = 0; i < int(Key::Count); ++i)
    if (name == kKeyNames[i]) return Key(i);
  return Key::Count;
}

const char* keyName(Key k) { return k < Key::Count ? kKeyNames[size_t(k)] : "?"; }

// "Ctrl+Shift+Z" pushes Ctrl, then Shift, and the last part, with no + after it, becomes the key
// Z. Empty text or a trailing + leaves an empty last part, which matches no name, so the key is
// Count.
KeyChord parseKeyChord(const std::string& text) {
  KeyChord chord;
  size_t start = 0;
  while (true) {
    size_t plus = text.find('+', start);
    std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    Key k = keyFromName(part);
    if (plus == std::string::npos) {
      chord.key = k;
      return chord;
    }
    if (!isModifier(k)) return KeyChord{};  // only Ctrl and Shift may stand before a +
    chord.modifiers.push_back(k);
    start = plus + 1;
  }
}

void Input::newFrame() {
  primary_.pressed = primary_.released = false;
  second_.pressed = second_.released = false;
  pan_.pressed = pan_.released = false;
  pinches_.clear();
  wheelUp_ = wheelDown_ = ctrlWheelUp_ = ctrlWheelDown_ = 0;
  for (auto& k : keys_) {
    k.pressed = k.released = false;
    if (!k.down) k.voided = false;  // a stroke that ended is forgotten
  }
  typed_.clear();
  deviceTyped_.clear();
  dropped_.clear();
  refreshView();
}

void Input::dropFile(const std::string& path) {
  // A handful a frame is all a hand drops; a flood of them is cut off, not stored.
  constexpr size_t kMostDrops = 8;
  if (dropped_.size() < kMostDrops) dropped_.push_back(path);
}

void Input::refreshView() {
  view_ = primary_;
  if (view_.voided) view_.down = view_.pressed = false;
  panView_ = pan_;
  // Unlike the primary pointer, a voided pan hides its release too, because panVoided_ is not
  // copied into the view's voided field.
  if (panVoided_) panView_.down = panView_.pressed = panView_.released = false;
}

void Input::pointerPress(float x, float y) {
  primary_.x = primary_.pressX = x;
  primary_.y = primary_.pressY = y;
  primary_.down = true;
  primary_.pressed = true;
  primary_.voided = false;
  // The first press gets 1, which leaves 0 free to mean an unarmed PressLatch.
  ++primary_.pressId;
  refreshView();
}

void Input::pointerMove(float x, float y) {
  primary_.x = x;
  primary_.y = y;
  refreshView();
}

void Input::pointerRelease(float x, float y) {
  primary_.x = x;
  primary_.y = y;
  // A release with no press behind it still moves the pointer but raises no released flag.
  if (!primary_.down && !primary_.pressed) {
    refreshView();
    return;
  }
  primary_.down = false;
  primary_.released = true;
  refreshView();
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

void Input::panPress(float x, float y) {
  pan_.x = pan_.pressX = x;
  pan_.y = pan_.pressY = y;
  pan_.down = pan_.pressed = true;
  ++pan_.pressId;
  panVoided_ = false;
  refreshView();
}

void Input::panMove(float x, float y) {
  pan_.x = x;
  pan_.y = y;
  refreshView();
}

void Input::panRelease() {
  if (pan_.down || pan_.pressed) {
    pan_.down = false;
    pan_.released = true;
  }
  refreshView();
}

void Input::wheel(int dir, bool ctrl) {
  int& up = ctrl ? ctrlWheelUp_ : wheelUp_;
  int& down = ctrl ? ctrlWheelDown_ : wheelDown_;
  // Only the sign counts: a dir of 3 is one notch, and 0 is none.
  if (dir > 0) ++up;
  if (dir < 0) ++down;
}

void Input::keyPress(Key k) {
  if (k >= Key::Count) return;
  KeyState& s = keys_[size_t(k)];
  // A repeated press of a held key raises pressed again but keeps the void, so a key taken by a
  // dialog stays hidden from the game until it is let go.
  if (!s.down) s.voided = false;  // a new stroke
  s.down = true;
  s.pressed = true;
}

void Input::keyRelease(Key k) {
  if (k >= Key::Count) return;
  KeyState& s = keys_[size_t(k)];
  if (!s.down && !s.pressed) return;
  s.down = false;
  s.released = true;
}

void Input::text(const std::string& utf8) {
  typed_ += utf8;
  deviceTyped_ += utf8;
}

void Input::voidPress() {
  primary_.voided = true;
  refreshView();
}

// Covers only what has arrived so far: a new press, stroke or text later in the same frame is
// visible to the game again, so call it after the frame's events are in.
void Input::yieldToDialog() {
  primary_.voided = true;
  panVoided_ = true;
  for (int i = 0; i < int(Key::Count); ++i) {
    KeyState& s = keys_[size_t(i)];
    // Held modifiers act on nothing by themselves; the key they join later still may.
    if (!isModifier(Key(i)) && (s.down || s.pressed || s.released)) s.voided = true;
  }
  second_.pressed = second_.released = false;
  pinches_.clear();
  wheelUp_ = wheelDown_ = ctrlWheelUp_ = ctrlWheelDown_ = 0;
  typed_.clear();
  refreshView();
}

}  // namespace tess
