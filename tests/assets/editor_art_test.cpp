// The editor's art as the game loads it: every help card and category icon that the panel
// registry names exists, the cards are translucent dark cards with a gesture and a caption,
// the icons carry a white pictogram on both faces, and the hint hand's origin is its fingertip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/render/ImageStore.h"
#include "ui/PanelRegistry.h"

namespace tess::test {
namespace {

// The help cards drawn with the top-left origin (the drawing panels' card has its own family).
const char* const kCards[] = {"spr_help_source",    "spr_help_rain",    "spr_help_geo",
                              "spr_help_despawner", "spr_help_engine",  "spr_help_creator",
                              "spr_help_mover",     "spr_help_rotator", "spr_help_conDist",
                              "spr_help_conMot",    "spr_help_conRope", "spr_help_conFixed"};

class EditorArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    images_ = new ImageStore;
    images_->loadAll(TESSALY_ASSET_DIR);
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  // The loaded image of a name; nullptr (and a failure) when the art set lacks it.
  static const Image* image(const std::string& name) {
    const Image* img = images_->get(images_->find(name));
    if (!img || img->placeholder) {
      ADD_FAILURE() << name << " is not in the art set";
      return nullptr;
    }
    return img;
  }
  static ImageStore* images_;
};
ImageStore* EditorArt::images_ = nullptr;

// The pixel in the middle of unit (x, y) of a frame: an image may have several pixels a unit.
const uint8_t* px(const Image& img, int frame, int x, int y) {
  const int d = img.density;
  const size_t row = size_t(y * d + d / 2), col = size_t((frame * img.frameW + x) * d + d / 2);
  return &img.rgba[(row * size_t(img.pixelWidth()) + col) * 4];
}
int luminance(const uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }
bool nearWhite(const uint8_t* p) { return p[3] > 200 && p[0] > 215 && p[1] > 215 && p[2] > 215; }

// Counts the near-white, opaque pixels of a frame inside the rectangle [x0, x1) x [y0, y1).
int whiteCount(const Image& img, int frame, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += nearWhite(px(img, frame, x, y));
  return n;
}

// Mean absolute RGBA difference between two frames of the same size.
double frameDiff(const Image& a, int fa, const Image& b, int fb) {
  double sum = 0;
  for (int y = 0; y < a.frameH; ++y)
    for (int x = 0; x < a.frameW; ++x)
      for (int k = 0; k < 4; ++k)
        sum += std::abs(int(px(a, fa, x, y)[k]) - int(px(b, fb, x, y)[k]));
  return sum / (double(a.frameW) * a.frameH * 4);
}

TEST_F(EditorArt, EveryHelpImageAndIconThePanelsNameIsDrawn) {
  std::set<std::string> helps, icons;
  for (const PanelInfo& p : panelRegistry()) {
    if (!p.help.empty()) helps.insert(std::string(p.help));
    for (const MenuButtonInfo& b : menuButtons(p.cls))
      if (!b.icon.empty()) icons.insert(std::string(b.icon));
  }
  EXPECT_EQ(helps.size(), 13u);  // the despawners share one card, the drawing panels another
  EXPECT_EQ(icons.size(), 21u);
  for (const std::string& name : helps) {
    SCOPED_TRACE(name);
    const Image* img = image(name);
    if (!img) continue;
    EXPECT_EQ(img->frames, 1);
    EXPECT_NEAR(img->frameW, 600, 40);
    EXPECT_NEAR(img->frameH, 400, 40);
  }
  for (const std::string& name : icons) {
    SCOPED_TRACE(name);
    const Image* img = image(name);
    if (!img) continue;
    EXPECT_EQ(img->frames, 2);
    EXPECT_EQ(img->frameW, 96);
    EXPECT_EQ(img->frameH, 96);
    EXPECT_FLOAT_EQ(img->xorigin, 48);
    EXPECT_FLOAT_EQ(img->yorigin, 48);
  }
}

TEST_F(EditorArt, HelpCardsAreTranslucentCardsWithAGestureAndACaption) {
  std::vector<const Image*> cards;
  for (const char* name : kCards) {
    SCOPED_TRACE(name);
    const Image* img = image(name);
    if (!img) continue;
    cards.push_back(img);
    ASSERT_EQ(img->frameW, 600);
    ASSERT_EQ(img->frameH, 400);
    EXPECT_FLOAT_EQ(img->xorigin, 0);
    EXPECT_FLOAT_EQ(img->yorigin, 0);
    // Rounded corners are clear; the card itself lets the world show through a little.
    EXPECT_EQ(px(*img, 0, 1, 1)[3], 0);
    EXPECT_EQ(px(*img, 0, 598, 398)[3], 0);
    for (auto [x, y] : {std::pair{14, 120}, {585, 60}, {300, 392}}) {
      const int a = px(*img, 0, x, y)[3];
      EXPECT_GT(a, 180) << x << "," << y;
      EXPECT_LT(a, 250) << x << "," << y;
      EXPECT_LT(luminance(px(*img, 0, x, y)), 70) << "the card is dark";
    }
    // A caption line below the picture, and a white hand in the picture.
    EXPECT_GT(whiteCount(*img, 0, 20, 335, 580, 385), 800);
    EXPECT_GT(whiteCount(*img, 0, 10, 10, 590, 318), 2000);
  }
  // Each card shows its own tool, not a copy of another card.
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j)
      EXPECT_GT(frameDiff(*cards[i], 0, *cards[j], 0), 3) << kCards[i] << " vs " << kCards[j];
}

TEST_F(EditorArt, CategoryIconsCarryAWhitePictogramOnAnOffAndAnAmberFace) {
  std::vector<std::pair<std::string, const Image*>> icons;
  for (const PanelInfo& p : panelRegistry())
    for (const MenuButtonInfo& b : menuButtons(p.cls))
      if (!b.icon.empty())
        if (const Image* img = image(std::string(b.icon)))
          icons.push_back({std::string(b.icon), img});
  for (const auto& [name, img] : icons) {
    SCOPED_TRACE(name);
    ASSERT_EQ(img->frames, 2);
    for (int f = 0; f < 2; ++f) {
      EXPECT_EQ(px(*img, f, 0, 0)[3], 0);
      EXPECT_EQ(px(*img, f, 95, 95)[3], 0);
      EXPECT_EQ(px(*img, f, 48, 6)[3], 255) << "the face is solid";
      EXPECT_GT(whiteCount(*img, f, 10, 10, 86, 86), 250) << "frame " << f;
    }
    // On is amber: the face at the top edge is warmer than the slate off face.
    const uint8_t* off = px(*img, 0, 48, 8);
    const uint8_t* on = px(*img, 1, 48, 8);
    EXPECT_GT(on[0] - on[2], 100);
    EXPECT_LT(off[0] - off[2], 10);
  }
  // No two menu entries look alike.
  for (size_t i = 0; i < icons.size(); ++i)
    for (size_t j = i + 1; j < icons.size(); ++j)
      EXPECT_GT(frameDiff(*icons[i].second, 0, *icons[j].second, 0), 4)
          << icons[i].first << " vs " << icons[j].first;
}

TEST_F(EditorArt, HintHandIsWhiteWithADarkRimAndHangsFromItsFingertip) {
  const Image* img = image("spr_userhelp_hand");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->frames, 1);
  EXPECT_NEAR(img->frameW, 96, 12);
  EXPECT_NEAR(img->frameH, 120, 12);
  const int ox = int(img->xorigin), oy = int(img->yorigin);
  ASSERT_GE(ox, 0);
  ASSERT_LT(ox, img->frameW);
  ASSERT_GE(oy, 0);
  ASSERT_LT(oy, img->frameH);
  // The fingertip is the hand's top: nothing solid above the origin, the finger just below it.
  int top = img->frameH, topX = 0, white = 0, dark = 0;
  for (int y = 0; y < img->frameH; ++y)
    for (int x = 0; x < img->frameW; ++x) {
      const uint8_t* p = px(*img, 0, x, y);
      if (p[3] > 128 && y < top) top = y, topX = x;
      white += nearWhite(p);
      dark += p[3] == 255 && luminance(p) < 110;
    }
  EXPECT_NEAR(top, oy, 2);
  EXPECT_NEAR(topX, ox, 8);
  EXPECT_TRUE(nearWhite(px(*img, 0, ox, oy + 8))) << "the finger is below the origin";
  // The hand hangs down from the fingertip: most of it is well below the origin.
  EXPECT_GT(whiteCount(*img, 0, 0, oy + 40, img->frameW, img->frameH), white / 2);
  EXPECT_GT(white, img->frameW * img->frameH / 4);
  EXPECT_GT(dark, 150) << "a dark rim, so the hand reads on bright liquid";
}

}  // namespace
}  // namespace tess::test
