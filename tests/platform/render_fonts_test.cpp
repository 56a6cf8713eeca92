/*
 * Checks text measuring and glyph rendering against DejaVu fonts on disk, and the fallback when a
 * font file cannot be opened. A font is opened once per path, size and bold flag, and the id that
 * comes back is what measuring and rendering take. Real fonts are held to ranges and ratios, while
 * the fallback's estimates are exact numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"

using namespace tess;

namespace {
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

TEST(Fonts, MeasuresRealTextLineByLine) {
  Fonts fonts;
  FontId f = fonts.open(kBold, 18);
  ASSERT_TRUE(fonts.usable(f));
  EXPECT_EQ(fonts.size(f), 18);
  int lh = fonts.lineHeight(f);
  EXPECT_GE(lh, 18);
  EXPECT_LE(lh, 30);

  int one = fonts.width(f, "Terrain");
  EXPECT_GT(one, 40);
  EXPECT_LT(one, 120);
  EXPECT_GT(fonts.width(f, "Terrain Cut: ON"), one);
  // '#' breaks lines: the width is the widest line, the height counts every line.
  EXPECT_EQ(fonts.width(f, "Terrain#Cut"), one);
  // The '#' at the end opens a third, empty line, which adds nothing to the widest one.
  EXPECT_EQ(fonts.width(f, "Cut#Terrain#"), one);
  EXPECT_EQ(fonts.height(f, "Terrain"), lh);
  EXPECT_EQ(fonts.height(f, "a#b#c"), 3 * lh);
  EXPECT_EQ(fonts.width(f, ""), 0);
  // Empty text has no width but still takes up one line, in step with splitLines returning one
  // empty string for it.
  EXPECT_EQ(fonts.height(f, ""), lh);
  // A bigger size measures bigger.
  FontId big = fonts.open(kBold, 80);
  // The size grows by 80 / 18, about 4.4 times, so a factor of 3 leaves room for rounding and
  // hinting.
  EXPECT_GT(fonts.width(big, "Terrain"), 3 * one);
}

TEST(Fonts, BoldFaceIsNotEmboldenedTwiceButARegularFaceIs) {
  Fonts fonts;
  FontId boldAsked = fonts.open(kBold, 45, true);
  FontId boldPlain = fonts.open(kBold, 45, false);
  const std::string text = "MAX TERRAINS";
  // The file is already a bold face, so asking for bold must leave its widths alone.
  EXPECT_EQ(fonts.width(boldAsked, text), fonts.width(boldPlain, text));

  FontId regular = fonts.open(kRegular, 45, false);
  FontId regularBold = fonts.open(kRegular, 45, true);
  if (!fonts.usable(regular)) GTEST_SKIP() << "DejaVuSans.ttf is not installed";
  EXPECT_GT(fonts.width(regularBold, text), fonts.width(regular, text));
}

TEST(Fonts, RendersWhiteGlyphsWithCoverageInAlpha) {
  Fonts fonts;
  FontId f = fonts.open(kBold, 24);
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(fonts.renderLine(f, "Hi", px, w, h));
  EXPECT_EQ(w, fonts.width(f, "Hi"));
  EXPECT_GT(h, 0);
  // Four bytes per pixel with no padding between rows.
  ASSERT_EQ(px.size(), size_t(w) * size_t(h) * 4);
  int opaque = 0, clear = 0;
  for (size_t i = 0; i < px.size(); i += 4) {
    // Fully covered pixels must be pure white, so that a tint can later give the text its colour;
    // partly covered edge pixels are not checked.
    if (px[i + 3] == 255) {
      ++opaque;
      EXPECT_EQ(px[i], 255);
      EXPECT_EQ(px[i + 1], 255);
      EXPECT_EQ(px[i + 2], 255);
    }
    if (px[i + 3] == 0) ++clear;
  }
  EXPECT_GT(opaque, 20);
  EXPECT_GT(clear, opaque);
  EXPECT_FALSE(fonts.renderLine(f, "", px, w, h));
}

TEST(Fonts, MissingFontLogsOnceAndOnlyEstimates) {
  setLogToStderr(false);
  // Empties the log first, so that the count below holds only what this open reports.
  takeLogLines();
  Fonts fonts;
  FontId f = fonts.open("/nonexistent/font.ttf", 20);
  EXPECT_EQ(takeLogLines().size(), 1u);
  setLogToStderr(true);
  // A failed open still gives an id that remembers its size, which the estimates below are
  // computed from.
  ASSERT_NE(f, kNone);
  EXPECT_FALSE(fonts.usable(f));
  EXPECT_EQ(fonts.size(f), 20);
  EXPECT_EQ(fonts.width(f, "abcde"), 60);          // 0.6 * 20 per glyph
  // The widest line is "abcde": 5 glyphs * 12 = 60.
  EXPECT_EQ(fonts.width(f, "ab#abcde#a"), 60);
  EXPECT_EQ(fonts.width(f, "\xC3\xA4\xC3\xB6"), 24);  // two code points, four bytes
  EXPECT_EQ(fonts.lineHeight(f), 24);                // 1.2 * 20
  EXPECT_EQ(fonts.height(f, "a#b"), 48);
  std::vector<uint8_t> px;
  // Starting at 1 shows that a failed render resets the width instead of leaving it as it was.
  int w = 1, h = 1;
  EXPECT_FALSE(fonts.renderLine(f, "abc", px, w, h));
  EXPECT_EQ(w, 0);
  EXPECT_TRUE(px.empty());

  // Ids that were never opened measure nothing.
  EXPECT_EQ(fonts.width(kNone, "abc"), 0);
  EXPECT_EQ(fonts.width(99, "abc"), 0);
  EXPECT_EQ(fonts.lineHeight(99), 0);
  EXPECT_FALSE(fonts.usable(kNone));
}

TEST(Fonts, SplitLinesKeepsEmptyLines) {
  EXPECT_EQ(Fonts::splitLines("a#b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Fonts::splitLines("#"), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Fonts::splitLines(""), (std::vector<std::string>{""}));
}
