// The liquid tools' art: the source image turns about its reservoir and points the way it pours,
// the mode button lights the pip of its mode, the colour button has a well behind the swatch;
// the geometry spawner and the drains are tapped at their centre, the shape button lights the
// glyph of its shape, and the rain's cloud lets drops fall from its underside.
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

TEST_F(LiquidArt, TheToolImagesAreTappedAtTheirCentreAndTheShapeButtonLightsItsShape) {
  for (const char* name : {"spr_spawner_geo", "spr_deSpawner_box", "spr_deSpawner_circle", "spr_static_rain"}) {
    SCOPED_TRACE(name);
    const Image& img = image(name);
    const ImageId id = images_->find(name);
    EXPECT_GE(img.frameW, 64);  // big enough to tap
    EXPECT_TRUE(images_->hitTest(id, 0, 0, 0, 1, 1, 0));
    // Transparent in the frame's corners: the alpha is the hit mask.
    EXPECT_EQ(px(img, 0, 0, 0)[3], 0);
    EXPECT_EQ(px(img, 0, img.frameW - 1, img.frameH - 1)[3], 0);
  }
  // The round drain is round: nothing at its bounding square's corner, but its rim is solid.
  const ImageId circle = images_->find("spr_deSpawner_circle");
  EXPECT_FALSE(images_->hitTest(circle, 0, 34, 34, 1, 1, 0));
  EXPECT_TRUE(images_->hitTest(circle, 0, 34, 0, 1, 1, 0));
  // The cloud's drops hang below its body.
  const Image& cloud = image("spr_static_rain");
  const uint8_t* drop = px(cloud, 0, 80, 110);
  EXPECT_EQ(drop[3], 255);
  EXPECT_GT(drop[2], drop[0]) << "a drop is blue";

  const Image& shape = image("spr_button_geo");
  ASSERT_EQ(shape.frames, 2);
  const int y = shape.frameH - 15;
  for (int f = 0; f < 2; ++f) {
    auto amber = [&](int x) {
      const uint8_t* p = px(shape, f, x, y);
      return p[0] > 200 && p[1] > 120 && p[2] < 120;
    };
    EXPECT_EQ(amber(shape.frameW / 2 - 19), f == 0) << "the rectangle's glyph, frame " << f;
    EXPECT_EQ(amber(shape.frameW / 2 + 19), f == 1) << "the circle's glyph, frame " << f;
  }
  EXPECT_EQ(px(shape, 0, shape.frameW / 2, shape.frameH / 2)[3], 255);  // the label's place is face
}

}  // namespace
}  // namespace tess::test
