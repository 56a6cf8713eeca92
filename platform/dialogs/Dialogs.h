#pragma once
// In-game dialogs. Asking returns an id at once; the answer arrives in a later frame and is
// delivered to every entity's dialog hook, each asker testing its own id. Blocking messages and
// the text prompt are modal: while one is open the game's phases pause (drawing goes on).
// All of them are drawn by the engine over the overlay and answered by a tap or by the runner.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace tess {

class Renderer;
class Fonts;
class Input;

enum class DialogKind { Question, Message, BlockingMessage, Prompt };

/// What a dialog hook receives.
struct DialogAnswer {
  int id = -1;
  DialogKind kind = DialogKind::Question;
  int status = 0;    ///< 1 = yes / acknowledged, 0 = no / dismissed
  std::string text;  ///< the prompt's answer text
};

class Dialogs {
 public:
  struct Open {
    int id;
    DialogKind kind;
    std::string text;
    std::string value;  ///< prompt: the text typed so far
    std::string yesLabel, noLabel;  ///< question buttons (empty: the defaults)
    std::function<void(bool ok, const std::string& value)> onClose;  ///< blocking kinds
  };

  /// Asynchronous yes/no question; returns its id. The buttons may carry other labels.
  int ask(const std::string& text, const std::string& yesLabel = "Yes", const std::string& noLabel = "No");
  /// Asynchronous message with an OK button; returns its id.
  int message(const std::string& text);
  /// Modal message; the game pauses until it is acknowledged.
  void blockingMessage(const std::string& text);
  /// Modal text prompt; `done` gets the text on OK (nothing on cancel).
  void prompt(const std::string& text, const std::string& initial,
              std::function<void(const std::string&)> done);

  /// Answers the oldest open dialog (false when none is open).
  bool answerOldest(bool yes);
  /// Answers a dialog by id.
  bool answer(int id, bool yes);
  /// Takes the answers to deliver this frame.
  std::vector<DialogAnswer> takeAnswers();

  bool anyOpen() const { return !open_.empty(); }
  bool modalOpen() const;
  const std::vector<Open>& open() const { return open_; }

  /// Lets a tap on a dialog's buttons answer it: a press and a release over the same button of
  /// the topmost dialog, however long the press was held; a press that ends elsewhere answers
  /// nothing. The back key (Backspace, Escape) answers a question or message as its No/cancel
  /// button; typed text goes to an open prompt (where Backspace deletes and only Escape cancels).
  void handleInput(const Input& in);
  /// Draws the open dialogs (newest on top) in logical display pixels.
  void draw(Renderer& r, const Fonts& fonts, int font) const;
  /// Where the yes (or OK) and no buttons of the topmost dialog sit.
  Rect yesButton() const;
  Rect noButton() const;
  /// The buttons a dialog shows when it is on top: their labels and places, yes (or OK) first.
  struct ButtonPlace {
    std::string label;
    Rect rect;
  };
  static std::vector<ButtonPlace> buttonsOf(const Open& d);

 private:
  enum class Button { None, Yes, No };
  Button buttonAt(float x, float y) const;
  void close(size_t index, bool yes);
  std::vector<Open> open_;
  // The press under way on the topmost dialog: which press, on which dialog, on which button.
  uint32_t pressId_ = 0;
  int pressDialog_ = -1;
  Button pressButton_ = Button::None;
  bool held_ = false;       ///< the pointer is down on that press
  float heldX_ = 0, heldY_ = 0;
  int backDialog_ = -1;     ///< the dialog a back key stroke began on
  std::vector<DialogAnswer> answers_;
  int nextId_ = 1;
};

}  // namespace tess
