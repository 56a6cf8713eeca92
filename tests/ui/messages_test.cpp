// Toasts, floating texts and the hint hand: replacement, lifetimes counted in main phases,
// placement on the screen, drift, and what removes the hand.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "ui/Messages.h"
#include "support/SandboxUiFixture.h"

namespace tess::test {
namespace {

using Messages = SandboxUiFixture;

TEST_F(Messages, ANewToastReplacesTheOldOneAtOnce) {
  enterSandbox();
  Engine& e = runner->engine();
  toast(e, "first");
  toast(e, "second");
  auto d = dump();
  EXPECT_EQ(count(d, "misc_textBox"), 1);
  EXPECT_EQ(d["toast"]["text"], "second");
  draw_text_box(e, 10, 20, "plain", 5);
  d = dump();
  EXPECT_EQ(count(d, "misc_textBox"), 1);
  EXPECT_EQ((*entity(d, "misc_textBox"))["alpha"], 1);
}

TEST_F(Messages, TextBoxesLiveTimePlusOneMainPhases) {
  enterSandbox();
  Engine& e = runner->engine();
  for (int time : {0, 3, 36}) {
    SCOPED_TRACE(time);
    draw_text_box(e, 100, 100, "box", time);
    runner->frames(time + 1);
    EXPECT_EQ(count(dump(), "misc_textBox"), 1);
    runner->frames(1);
    EXPECT_EQ(count(dump(), "misc_textBox"), 0);
  }
}

TEST_F(Messages, ToastsSitOverTheWorldOrMidScreenWhenTheColumnIsNarrowed) {
  enterSandbox();
  run("click gui_general_bDelete");  // toasts "delete ON" in the release frame
  auto t = dump()["toast"];
  EXPECT_EQ(t["text"], "delete ON");
  EXPECT_FLOAT_EQ(t["x"].get<float>(), 640);
  EXPECT_FLOAT_EQ(t["y"].get<float>(), 855);
  EXPECT_EQ(t["time"], 36);  // TOAST_TIME = 0.6 R
  run("frames 37");
  EXPECT_EQ(toastText(), "delete ON");
  run("frames 1");
  EXPECT_EQ(toastText(), "");

  run("click gui_general_bHideView");
  t = dump()["toast"];
  EXPECT_EQ(t["text"], "hide GUI");
  EXPECT_FLOAT_EQ(t["x"].get<float>(), 800);
}

TEST_F(Messages, FloatingTextsDriftForTheirStepsAndThenGo) {
  enterSandbox();
  Engine& e = runner->engine();
  draw_text_anim(e, "still", 0, 300, 400, colors::red);
  draw_text_anim_ext(e, "moving", 3, 500, 600, 2, 90, colors::red, colors::red, colors::red, colors::red, 1, 2);
  auto* up = draw_text_anim(e, "up-right", 10, 100, 100, colors::white);
  EXPECT_EQ(up->dir, 45);
  EXPECT_EQ(up->spd, 1);
  EXPECT_EQ(up->alpha, 1);
  EXPECT_EQ(up->scale, 1);

  runner->frames(1);
  auto texts = dump()["floating_texts"];
  ASSERT_EQ(texts.size(), 2u);  // steps 0: gone in its first main phase, never moved
  runner->frames(2);
  texts = dump()["floating_texts"];
  EXPECT_EQ(texts[0]["text"], "moving");
  EXPECT_FLOAT_EQ(texts[0]["x"].get<float>(), 500);
  EXPECT_NEAR(texts[0]["y"].get<float>(), 600 - 3 * 2, 1e-3);  // 90 degrees is straight up
  EXPECT_NEAR(texts[1]["x"].get<float>(), 100 + 3 * std::cos(kPi / 4), 1e-3);
  EXPECT_NEAR(texts[1]["y"].get<float>(), 100 - 3 * std::sin(kPi / 4), 1e-3);
  runner->frames(1);
  texts = dump()["floating_texts"];
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]["text"], "up-right");
}

TEST_F(Messages, HintHandGoesAtAReleaseOverTheWorldOnly) {
  enterSandbox();
  auto hint = dump()["hint"];
  ASSERT_FALSE(hint.is_null());
  EXPECT_EQ(hint["text"], "You Can Move The Camera with 2 fingers...");
  run("tap 1400 600");  // over the panel column
  EXPECT_FALSE(dump()["hint"].is_null());
  run("tap 600 500");
  EXPECT_TRUE(dump()["hint"].is_null());
}

TEST_F(Messages, HintHandSweepsBeyondBothPointsAndEndsWithItsTimer) {
  enterSandbox();
  Engine& e = runner->engine();
  auto* h = draw_userhelp_hand(e, 100, 500, 300, 500, 200, "sweep");
  Handle sweep = h->handle();
  EXPECT_EQ(count(dump(), "misc_userhelp_hand"), 1);  // the start-up hint was replaced
  EXPECT_FLOAT_EQ(h->xMid, 200);
  EXPECT_FLOAT_EQ(h->xDiff, 200);
  // Two cameras draw it, so the phase grows by 0.04 a frame; a quarter sweep is ~39 frames.
  runner->frames(40);
  h = world().get<misc_userhelp_hand>(sweep);
  ASSERT_NE(h, nullptr);
  EXPECT_NEAR(h->sinVal, 1.6f, 1e-3);
  EXPECT_GT(h->x, 395.0f);  // half the distance beyond the second point
  EXPECT_FLOAT_EQ(h->y, 500);

  auto* still = draw_userhelp_hand(e, 700, 300, 700, 300, 5, "still");
  Handle s = still->handle();
  EXPECT_EQ(world().get(sweep), nullptr);
  runner->frames(4);
  still = world().get<misc_userhelp_hand>(s);
  ASSERT_NE(still, nullptr);
  EXPECT_FLOAT_EQ(still->x, 700);
  EXPECT_FLOAT_EQ(still->y, 300);
  runner->frames(1);
  EXPECT_EQ(world().get(s), nullptr);
}

}  // namespace
}  // namespace tess::test
