// A seeded monkey of real presses over the whole display: each press held 1 to 12 frames, the
// finger kept still or dragged anywhere, now and then aimed at the open dialog's buttons. The
// game never falls over, a dialog never outlives the next tap on one of its buttons, and a press
// that does not begin and end on one button answers nothing.
//
// Each of a few seeds plays 20,000 frames from a first start; TESSALY_MONKEY_FRAMES sets another
// length (a long soak, or a short one under the sanitizers).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/Dice.h"
#include "support/RunnerFixture.h"

namespace tess::test {
namespace {

int monkeyFrames() {
  const char* env = std::getenv("TESSALY_MONKEY_FRAMES");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 20000;
}

std::string at(float x, float y) {
  std::ostringstream s;
  s << x << ' ' << y;
  return s.str();
}

class Monkey : public RunnerFixture {
 protected:
  /// The top dialog's button under a display point (its index), or -1.
  int buttonAt(float x, float y) {
    const auto& open = runner->engine().dialogs().open();
    if (open.empty()) return -1;
    const auto buttons = Dialogs::buttonsOf(open.back());
    for (size_t i = 0; i < buttons.size(); ++i)
      if (buttons[i].rect.contains(x, y)) return int(i);
    return -1;
  }
  bool isOpen(int id) {
    for (const auto& d : runner->engine().dialogs().open())
      if (d.id == id) return true;
    return false;
  }

  struct Stats {
    int taps = 0;      ///< gestures made while a dialog was open
    int answered = 0;  ///< of those, taps on one of its buttons
    int games = 0;     ///< starts of the game
  };

  /// Plays `total` frames of random presses from a first start.
  void play(uint64_t seed, int total, Stats& st) {
    Dice dice(seed);
    int frames = 0;
    runner.reset();
    std::filesystem::remove(dir.file("configs.ini"));
    auto lines = [&](const std::string& script, int n) {
      run(script);
      frames += n;
    };
    while (frames < total && !HasFailure()) {
      if (!runner || runner->quitRequested()) {
        // The game ended through one of its dialogs: a person starts it again.
        runner.reset();
        start(seed * 1000 + uint64_t(++st.games));
        lines("frames 2\n", 2);
      }
      const auto& open = runner->engine().dialogs().open();
      const int top = open.empty() ? -1 : open.back().id;

      // Where the finger lands and where it leaves: anywhere on the display, or on a button of
      // the open dialog.
      float x0 = dice.in(0, kDisplayW), y0 = dice.in(0, kDisplayH);
      if (top >= 0 && dice.below(3) == 0) {
        const auto buttons = Dialogs::buttonsOf(open.back());
        const Rect& b = buttons[size_t(dice.below(int(buttons.size())))].rect;
        x0 = dice.in(b.x + 2, b.x + b.w - 2);
        y0 = dice.in(b.y + 2, b.y + b.h - 2);
      }
      float x1 = x0, y1 = y0;
      const int style = dice.below(4);
      if (style == 1) {  // a wobble
        x1 += dice.in(-6, 6);
        y1 += dice.in(-6, 6);
      } else if (style >= 2) {  // a drag anywhere
        x1 = dice.in(0, kDisplayW);
        y1 = dice.in(0, kDisplayH);
      }
      const int held = 1 + dice.below(12);
      const int pressedOn = buttonAt(x0, y0);

      std::string s = "press " + at(x0, y0) + "\n";
      for (int i = 1; i <= held; ++i) {
        const float t = float(i) / float(held);
        s += "frames 1\nmove " + at(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) + "\n";
      }
      lines(s, held);
      if (runner->quitRequested()) continue;
      const auto& still = runner->engine().dialogs().open();
      const bool topUnchanged = top >= 0 && !still.empty() && still.back().id == top;
      const bool onButton = topUnchanged && pressedOn >= 0 && buttonAt(x1, y1) == pressedOn;
      lines("release\nframes 1\n", 1);
      if (topUnchanged) {
        ++st.taps;
        if (onButton) {
          ++st.answered;
          EXPECT_FALSE(isOpen(top)) << "a tap on a button left its dialog open, frame " << frames;
        } else if (!runner->quitRequested()) {
          EXPECT_TRUE(isOpen(top)) << "a press off its button answered a dialog, frame " << frames;
        }
      }
      // Between gestures the finger rests for a few frames.
      const int rest = dice.below(4);
      if (rest > 0 && !runner->quitRequested()) lines("frames " + std::to_string(rest) + "\n", rest);
    }
  }
};

TEST_F(Monkey, RealPressesAnywhereNeverBreakTheGameAndEveryButtonTapAnswers) {
  Stats st;
  for (uint64_t seed : {2024u, 7u, 99u, 12345u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    play(seed, monkeyFrames(), st);
    if (HasFailure()) return;
  }
  // The monkey met dialogs and answered some, so the checks were exercised.
  EXPECT_GE(st.taps, 10);
  EXPECT_GE(st.answered, 3) << st.taps << " taps on dialogs, " << st.games << " games";
  RecordProperty("taps_on_dialogs", st.taps);
  RecordProperty("answered", st.answered);
}

}  // namespace
}  // namespace tess::test
