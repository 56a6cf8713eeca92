/*
 * Keeps the open dialogs in a list, newest last, where input and drawing deal with the last one
 * alone. Each way to answer (tap, key, id or oldest) ends in close(), which removes the entry,
 * runs its callback and queues an answer for questions and messages until takeAnswers() empties
 * the queue. Drawing and hit testing take the button rectangles from the same helpers, so a tap
 * lands where the button is seen. handleInput() remembers by dialog id where a press or back
 * stroke began, so a stroke begun on one dialog cannot answer another.
 */
#include "platform/dialogs/Dialogs.h"

#include "platform/input/Input.h"
#include "platform/render/Fonts.h"
#include "platform/render/Renderer.h"

namespace tess {

namespace {
constexpr float kCardW = 760, kCardH = 280;
constexpr float kButtonW = 220, kButtonH = 70;

// Centred on the 1600 by 900 display: x runs from 420 to 1180 and y from 310 to 590.
Rect card() { return Rect{(kDisplayW - kCardW) / 2, (kDisplayH - kCardH) / 2, kCardW, kCardH}; }

bool twoButtons(DialogKind k) { return k == DialogKind::Question || k == DialogKind::Prompt; }

/// Breaks a text into lines ('#' separated) that fit a width, at spaces.
std::string wrap(const Fonts& fonts, FontId font, const std::string& text, float maxW) {
  std::string out, line;
  size_t i = 0;
  while (i <= text.size()) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    std::string word = text.substr(i, j - i);
    std::string trial = line.empty() ? word : line + " " + word;
    // The check for an empty line lets a word wider than maxW stand on a line of its own, unsplit.
    if (!line.empty() && float(fonts.width(font, trial)) > maxW) {
      out += (out.empty() ? "" : "#") + line;
      line = word;
    } else {
      line = trial;
    }
    // Steps past the space; after the last word j is the text's size, so i exceeds it and the loop
    // ends.
    i = j + 1;
  }
  if (!line.empty()) out += (out.empty() ? "" : "#") + line;
  return out;
}
}  // namespace

int Dialogs::ask(const std::string& text, const std::string& yesLabel, const std::string& noLabel) {
  int id = nextId_++;
  open_.push_back(Open{id, DialogKind::Question, text, {}, yesLabel, noLabel, {}});
  return id;
}

int Dialogs::message(const std::string& text) {
  int id = nextId_++;
  open_.push_back(Open{id, DialogKind::Message, text, {}, {}, {}, {}});
  return id;
}

void Dialogs::blockingMessage(const std::string& text) {
  open_.push_back(Open{nextId_++, DialogKind::BlockingMessage, text, {}, {}, {}, {}});
}

void Dialogs::prompt(const std::string& text, const std::string& initial,
                     std::function<void(const std::string&)> done) {
  Open o{nextId_++, DialogKind::Prompt, text, initial, {}, {}, {}};
  // A cancelled prompt drops its text here, and an empty `done` is tolerated.
  o.onClose = [done = std::move(done)](bool ok, const std::string& v) {
    if (ok && done) done(v);
  };
  open_.push_back(std::move(o));
}

// Looks at the whole list, since a modal dialog still counts while a newer question covers it.
bool Dialogs::modalOpen() const {
  for (const auto& o : open_)
    if (o.kind == DialogKind::BlockingMessage || o.kind == DialogKind::Prompt) return true;
  return false;
}

// The index must be valid. The entry is moved out and erased before its callback runs, because the
// callback may open another dialog and so change open_.
void Dialogs::close(size_t index, bool yes) {
  Open o = std::move(open_[index]);
  open_.erase(open_.begin() + long(index));
  // Both message kinds can only be acknowledged, so closing a message with the back key still
  // reports status 1.
  bool positive = yes || o.kind == DialogKind::Message || o.kind == DialogKind::BlockingMessage;
  if (o.onClose) o.onClose(positive, o.value);
  // A prompt reports through its callback alone, and a blocking message queues nothing.
  if (o.kind == DialogKind::Question || o.kind == DialogKind::Message)
    answers_.push_back(DialogAnswer{o.id, o.kind, positive ? 1 : 0, o.value});
}

bool Dialogs::answerOldest(bool yes) {
  if (open_.empty()) return false;
  close(0, yes);
  return true;
}

bool Dialogs::answer(int id, bool yes) {
  for (size_t i = 0; i < open_.size(); ++i)
    if (open_[i].id == id) {
      close(i, yes);
      return true;
    }
  return false;
}

std::vector<DialogAnswer> Dialogs::takeAnswers() {
  std::vector<DialogAnswer> out;
  out.swap(answers_);
  return out;
}

namespace {
// A lone button sits in the middle of the card; one of a pair is centred at 30% of the width, so
// its left edge is 420 + 228 - 110 = 538.
Rect yesPlace(DialogKind k) {
  Rect c = card();
  float cx = twoButtons(k) ? c.x + c.w * 0.3f : c.x + c.w * 0.5f;
  return Rect{cx - kButtonW / 2, c.y + c.h - kButtonH - 24, kButtonW, kButtonH};
}

Rect noPlace() {
  Rect c = card();
  return Rect{c.x + c.w * 0.7f - kButtonW / 2, c.y + c.h - kButtonH - 24, kButtonW, kButtonH};
}

std::string yesLabel(const Dialogs::Open& d) {
  if (d.kind != DialogKind::Question) return "OK";
  return d.yesLabel.empty() ? "Yes" : d.yesLabel;
}

std::string noLabel(const Dialogs::Open& d) {
  if (d.kind != DialogKind::Question) return "Cancel";
  return d.noLabel.empty() ? "No" : d.noLabel;
}
}  // namespace

// With nothing open this gives the place of a single centred button.
Rect Dialogs::yesButton() const { return yesPlace(open_.empty() ? DialogKind::Message : open_.back().kind); }

Rect Dialogs::noButton() const { return noPlace(); }

std::vector<Dialogs::ButtonPlace> Dialogs::buttonsOf(const Open& d) {
  std::vector<ButtonPlace> out{{yesLabel(d), yesPlace(d.kind)}};
  if (twoButtons(d.kind)) out.push_back({noLabel(d), noPlace()});
  return out;
}

Dialogs::Button Dialogs::buttonAt(float x, float y) const {
  if (open_.empty()) return Button::None;
  if (yesButton().contains(x, y)) return Button::Yes;
  // noButton() returns a rectangle for every kind, so the kind is tested first; otherwise a
  // message would react to a button it does not show.
  if (twoButtons(open_.back().kind) && noButton().contains(x, y)) return Button::No;
  return Button::None;
}

void Dialogs::handleInput(const Input& in) {
  const PointerState& p = in.devicePointer();
  held_ = p.down;
  heldX_ = p.x;
  heldY_ = p.y;
  if (open_.empty()) {
    // Forgets unfinished strokes, so that none carries over to a dialog opened later.
    pressDialog_ = backDialog_ = -1;
    return;
  }
  Open& top = open_.back();
  if (top.kind == DialogKind::Prompt) {
    top.value += in.deviceTyped();
    if (in.deviceKeyPressed(Key::Backspace) && !top.value.empty()) {
      // Remove one UTF-8 code point.
      size_t i = top.value.size() - 1;
      while (i > 0 && (uint8_t(top.value[i]) & 0xC0) == 0x80) --i;
      // Erases from the lead byte on: for the bytes C3 A9 the loop steps back from A9 to C3 and
      // both go.
      top.value.erase(i);
    }
    if (in.deviceKeyPressed(Key::Enter)) {
      close(open_.size() - 1, true);
      // `top` refers into open_ and is no longer valid after close(), hence the return.
      return;
    }
  }
  // The back key answers as the No (or cancel) button, when its stroke began on this dialog;
  // in a prompt Backspace edits the text and only Escape cancels.
  const bool backEdits = top.kind == DialogKind::Prompt;
  if (in.deviceKeyPressed(Key::Escape) || (!backEdits && in.deviceKeyPressed(Key::Backspace))) backDialog_ = top.id;
  if ((in.deviceKeyReleased(Key::Escape) || (!backEdits && in.deviceKeyReleased(Key::Backspace))) &&
      backDialog_ == top.id) {
    backDialog_ = -1;
    close(open_.size() - 1, false);
    return;
  }

  // The press is recorded before the release is examined, so a tap that begins and ends within one
  // frame still counts.
  if (p.pressed) {
    pressId_ = p.pressId;
    pressDialog_ = top.id;
    pressButton_ = buttonAt(p.x, p.y);
  }
  if (!p.released) return;
  const bool sameTap = p.pressId == pressId_ && pressDialog_ == top.id && pressButton_ != Button::None;
  const Button under = buttonAt(p.x, p.y);
  pressDialog_ = -1;
  if (sameTap && under == pressButton_) close(open_.size() - 1, under == Button::Yes);
}

void Dialogs::draw(Renderer& r, const Fonts& fonts, int font) const {
  if (open_.empty()) return;
  const Open& top = open_.back();
  // Colour and alpha are put back at the end, while alignment is left at left and top.
  Color keep = r.color();
  float keepAlpha = r.alpha();
  // Dim the game behind the dialog.
  r.setColor(colors::black);
  r.setAlpha(0.45f);
  r.drawRect(0, 0, kDisplayW, kDisplayH, false);
  r.setAlpha(0.96f);
  Rect c = card();
  r.drawRoundBox(c.x, c.y, c.x + c.w, c.y + c.h, Color::rgb(0x27303A), Color::rgb(0x1E242B), false);
  r.setColor(Color::rgb(0x3A4550));
  r.drawRoundBox(c.x, c.y, c.x + c.w, c.y + c.h, Color::rgb(0x3A4550), Color::rgb(0x3A4550), true);
  r.setAlpha(1);
  r.setFont(font);
  r.setColor(Color::rgb(0xF2F5F7));
  r.setAlign(HAlign::Center, VAlign::Middle);
  float textY = c.y + (top.kind == DialogKind::Prompt ? 60 : 90);
  r.drawText(c.x + c.w / 2, textY, wrap(fonts, font, top.text, c.w - 80));
  if (top.kind == DialogKind::Prompt) {
    r.setColor(Color::rgb(0x12171C));
    r.drawRect(c.x + 60, c.y + 100, c.x + c.w - 60, c.y + 150, false);
    r.setColor(colors::white);
    r.drawText(c.x + c.w / 2, c.y + 125, top.value + "_");
  }
  // A pressed face has its channels halved; the mask drops the bits shifted in from the
  // neighbouring channel, so 0xFFB23F becomes 0x7F591F.
  auto button = [&](Rect b, const char* label, Color face, Button which) {
    // The button a held press began on looks pressed while the pointer stays on it.
    if (held_ && pressDialog_ == top.id && pressButton_ == which && b.contains(heldX_, heldY_))
      face = Color::rgb((face.hex() >> 1) & 0x7F7F7F);
    r.drawRoundBox(b.x, b.y, b.x + b.w, b.y + b.h, face, Color::rgb(face.hex(), 255), false);
    r.setColor(colors::white);
    r.drawText(b.x + b.w / 2, b.y + b.h / 2, label);
  };
  button(yesButton(), yesLabel(top).c_str(), Color::rgb(0xFFB23F), Button::Yes);
  if (twoButtons(top.kind)) button(noButton(), noLabel(top).c_str(), Color::rgb(0x4A5663), Button::No);
  r.setAlign(HAlign::Left, VAlign::Top);
  r.setColor(keep);
  r.setAlpha(keepAlpha);
}

}  // namespace tess
