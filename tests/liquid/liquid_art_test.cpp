// The source's art: the source image turns about its reservoir and points the way it pours, the
// mode button lights the pip of its mode, the colour button has a well behind the swatch.
#include <gtest/gtest.h>

#include "platform/render/ImageStore.h"

namespace tess::test {
namespace {

class LiquidArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    images_ = new ImageStore;
    images_->loadAll(TESSALY_ASSET_DIR);
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  /// An image of the art set, failing the test when it is missing.
  const Image& image(const char* name) {
    const ImageId id = images_->find(name);
    const Image* img = images_->get(id);
    EXPECT_TRUE(img && !img->placeholder) << name;
    static Image none;
    return img ? *img : none;
  }
  /// RGBA of a pixel of a frame.
  static const uint8_t* px(const Image& img, int frame, int x, int y) {
    return &img.rgba[(size_t(y) * size_t(img.width) + size_t(frame * img.frameW + x)) * 4];
  }
  static inline ImageStore* images_ = nullptr;
};

TEST_F(LiquidArt, TheSourceTurnsAboutItsReservoirAndPointsTheWayItPours) {
  const Image& img = image("spr_spawner_source");
  const ImageId id = images_->find("spr_spawner_source");
  // The element's position is on the reservoir, and the spout reaches out to the right only.
  EXPECT_TRUE(images_->hitTest(id, 0, 0, 0, 1, 1, 0));
  EXPECT_TRUE(images_->hitTest(id, 0, 55, 0, 1, 1, 0));
  EXPECT_FALSE(images_->hitTest(id, 0, -40, 0, 1, 1, 0));
  EXPECT_FALSE(images_->hitTest(id, 0, 0, -40, 1, 1, 0));
  // Turned to 90 degrees (up on screen) the spout points up.
  EXPECT_TRUE(images_->hitTest(id, 0, 0, -55, 1, 1, 90));
  EXPECT_FALSE(images_->hitTest(id, 0, 55, 0, 1, 1, 90));
  EXPECT_GE(img.frameW, 64);  // big enough to tap
}

TEST_F(LiquidArt, TheModeButtonLightsThePipOfItsModeAndTheColourButtonHasAWell) {
  const Image& mode = image("spr_button_mode");
  ASSERT_EQ(mode.frames, 6);
  const int y = mode.frameH - 15, step = 16, x0 = mode.frameW / 2 - step * 5 / 2;
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 6; ++k) {
      const uint8_t* p = px(mode, f, x0 + step * k, y);
      const bool amber = p[0] > 200 && p[1] > 120 && p[2] < 120;
      EXPECT_EQ(amber, k == f) << "frame " << f << " pip " << k;
    }
  // The middle of the face stays clear for the label.
  const uint8_t* mid = px(mode, 0, mode.frameW / 2, mode.frameH / 2);
  EXPECT_EQ(mid[3], 255);

  const Image& colour = image("spr_button_color");
  const uint8_t* well = px(colour, 0, colour.frameW / 2 + 28, colour.frameH / 2);
  const uint8_t* face = px(colour, 0, colour.frameW / 2 + 40, colour.frameH / 2 - 30);
  EXPECT_EQ(well[3], 255);
  EXPECT_LT(well[0] + well[1] + well[2], face[0] + face[1] + face[2]) << "the well is darker than the face";
  EXPECT_EQ(px(colour, 0, 0, 0)[3], 0);  // rounded corners: the alpha is the hit mask
}

}  // namespace
}  // namespace tess::test
