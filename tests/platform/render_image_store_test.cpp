#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Shapes.h"

namespace fs = std::filesystem;
using namespace tess;

namespace {

// A temporary asset folder with a manifest and PNG strips written through SDL_image.
class ImageStoreFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("tessaly_images_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setLogToStderr(false);
    takeLogLines();
  }
  void TearDown() override {
    setLogToStderr(true);
    fs::remove_all(dir_);
  }

  // A strip of `frames` frames of fw x fh; frame k is filled with red = 10 * (k + 1), and the
  // left half of every frame is transparent so hit tests have something to miss.
  void writeStrip(const std::string& file, int frames, int fw, int fh) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, frames * fw, fh, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < frames * fw; ++x) {
        uint8_t* p = px + y * s->pitch + x * 4;
        p[0] = uint8_t(10 * (x / fw + 1));
        p[1] = uint8_t(y);
        p[2] = 7;
        p[3] = (x % fw) < fw / 2 ? 0 : 255;
      }
    ASSERT_EQ(IMG_SavePNG(s, (dir_ / file).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }
  void writeManifest(const std::string& text) { std::ofstream(dir_ / "sprites.txt") << text; }

  fs::path dir_;
};

}  // namespace

TEST_F(ImageStoreFiles, LoadsStripsWithFramesOriginsAndByteOrder) {
  writeStrip("drop.png", 1, 8, 6);
  writeStrip("knob.png", 3, 10, 4);
  writeManifest("# name file frames xorigin yorigin\n\ndrop drop.png 1 4 3\nknob knob.png 3 5.5 2  # a comment\n");
  ImageStore store;
  store.loadAll(dir_.string());
  EXPECT_TRUE(takeLogLines().empty());
  ASSERT_EQ(store.count(), 2);

  const Image* knob = store.get(store.find("knob"));
  ASSERT_NE(knob, nullptr);
  EXPECT_FALSE(knob->placeholder);
  EXPECT_EQ(knob->width, 30);
  EXPECT_EQ(knob->height, 4);
  EXPECT_EQ(knob->frames, 3);
  EXPECT_EQ(knob->frameW, 10);
  EXPECT_EQ(knob->frameH, 4);
  EXPECT_FLOAT_EQ(knob->xorigin, 5.5f);
  EXPECT_FLOAT_EQ(knob->yorigin, 2.0f);
  // Bytes are R, G, B, A: pixel (27, 3) lies in frame 2 (red 30), row 3 (green 3).
  const uint8_t* p = knob->rgba.data() + (3 * 30 + 27) * 4;
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 3);
  EXPECT_EQ(p[2], 7);
  EXPECT_EQ(p[3], 255);

  ImageId id = store.find("knob");
  EXPECT_EQ(store.alphaAt(id, 1, 2, 1), 0);      // transparent left half
  EXPECT_EQ(store.alphaAt(id, 1, 7, 1), 255);
  EXPECT_EQ(store.alphaAt(id, 4, 7, 1), 255);    // frame index wraps
  EXPECT_EQ(store.alphaAt(id, 0, 10, 1), 0);     // outside the frame, not the next frame
  EXPECT_EQ(store.alphaAt(id, 0, -1, 1), 0);
  EXPECT_EQ(store.alphaAt(kNone, 0, 7, 1), 0);
}

// Art drawn at two pixels a unit: the game measures it in units, the hit mask follows the pixels.
TEST_F(ImageStoreFiles, ADensityMeasuresTheImageInUnitsAndItsMaskInPixels) {
  writeStrip("fine.png", 2, 20, 12);  // 2 frames of 20 x 12 pixels: 10 x 6 units each
  writeStrip("odd.png", 1, 9, 6);     // 9 pixels do not split into units of 2
  writeManifest("fine fine.png 2 5 3 2\nodd odd.png 1 2 2 2\n");
  ImageStore store;
  store.loadAll(dir_.string());
  const ImageId id = store.find("fine");
  const Image* fine = store.get(id);
  ASSERT_NE(fine, nullptr);
  EXPECT_FALSE(fine->placeholder);
  EXPECT_EQ(fine->density, 2);
  EXPECT_EQ(fine->width, 20);
  EXPECT_EQ(fine->frameW, 10);
  EXPECT_EQ(fine->frameH, 6);
  EXPECT_EQ(fine->pixelWidth(), 40);
  EXPECT_FLOAT_EQ(fine->xorigin, 5);
  // The left half of every frame (units 0 to 4) is transparent, the right half solid.
  EXPECT_EQ(store.alphaAt(id, 1, 4, 5), 0);
  EXPECT_EQ(store.alphaAt(id, 1, 5, 5), 255);
  EXPECT_EQ(store.alphaAt(id, 0, 6, 0), 255);
  EXPECT_EQ(store.alphaAt(id, 0, 10, 0), 0);  // beyond the frame
  // Drawn at its origin (5, 3): a point 0.4 units right of the origin is solid, 0.6 left is not.
  EXPECT_TRUE(store.hitTest(id, 0, 0.4f, 0, 1, 1, 0));
  EXPECT_FALSE(store.hitTest(id, 0, -0.6f, 0, 1, 1, 0));
  EXPECT_FALSE(store.hitTest(id, 0, 5.1f, 0, 1, 1, 0));
  // An image that does not divide is shown at one pixel a unit, with a line in the log.
  const Image* odd = store.get(store.find("odd"));
  EXPECT_EQ(odd->density, 1);
  EXPECT_EQ(odd->frameW, 9);
  const auto log = takeLogLines();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("odd"), std::string::npos);
}

TEST_F(ImageStoreFiles, MissingOrBrokenFilesGivePlaceholdersAndOneLineEach) {
  writeStrip("good.png", 1, 4, 4);
  std::ofstream(dir_ / "broken.png") << "not a png at all";
  writeManifest("good good.png 1 0 0\nbroken broken.png 2 0 0\ngone gone.png 1 0 0\nshort only-two\n");
  ImageStore store;
  store.loadAll(dir_.string());
  std::vector<std::string> log = takeLogLines();
  ASSERT_EQ(log.size(), 3u);  // broken, gone, and the malformed line
  EXPECT_NE(log[0].find("broken"), std::string::npos);
  EXPECT_NE(log[1].find("gone.png"), std::string::npos);
  EXPECT_NE(log[2].find(":4"), std::string::npos);

  for (const char* name : {"broken", "gone"}) {
    const Image* img = store.get(store.find(name));
    ASSERT_NE(img, nullptr) << name;
    EXPECT_TRUE(img->placeholder) << name;
    EXPECT_EQ(img->width, 64);
    EXPECT_EQ(img->height, 64);
    EXPECT_EQ(img->rgba.size(), 64u * 64u * 4u);
  }
  EXPECT_FALSE(store.get(store.find("good"))->placeholder);
  EXPECT_TRUE(takeLogLines().empty());  // finding known names logs nothing
}

TEST_F(ImageStoreFiles, NoManifestAndUnknownNamesLogOnceAndNeverCrash) {
  ImageStore store;
  store.loadAll((dir_ / "nowhere").string());
  EXPECT_EQ(takeLogLines().size(), 1u);
  EXPECT_EQ(store.count(), 0);

  ImageId a = store.find("spr_missing");
  ImageId b = store.find("spr_missing");
  EXPECT_EQ(a, b);
  EXPECT_EQ(takeLogLines().size(), 1u);
  const Image* img = store.get(a);
  ASSERT_NE(img, nullptr);
  EXPECT_TRUE(img->placeholder);
  // The checker is visible: two different opaque colours.
  EXPECT_NE(img->rgba[0], img->rgba[8 * 4]);
  EXPECT_EQ(img->rgba[3], 255);
  EXPECT_TRUE(store.hitTest(a, 0, 0, 0, 1, 1, 0));
}

TEST(ImageStore, AddReplacesByNameKeepingTheIdAndBumpingTheVersion) {
  setLogToStderr(false);
  ImageStore store;
  Image img;
  img.name = "gen";
  img.width = 2;
  img.height = 1;
  img.rgba = {1, 2, 3, 4, 5, 6, 7, 8};
  ImageId id = store.add(img);
  uint32_t v1 = store.get(id)->version;
  img.rgba[0] = 99;
  EXPECT_EQ(store.add(img), id);
  EXPECT_GT(store.get(id)->version, v1);
  EXPECT_EQ(store.get(id)->rgba[0], 99);

  Image bad;
  bad.name = "bad";
  bad.width = 4;
  bad.height = 4;
  bad.rgba.resize(3);  // too short for 4 x 4
  takeLogLines();
  const Image* b = store.get(store.add(bad));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->placeholder);
  EXPECT_EQ(takeLogLines().size(), 1u);
  EXPECT_EQ(store.get(12345), nullptr);
  setLogToStderr(true);
}

namespace {

// A 20 x 10 image, opaque only in its right half (x >= 10), origin at (10, 5): the opaque
// part lies right of the origin when unturned.
ImageId halfImage(ImageStore& store) {
  Image img;
  img.name = "half";
  img.width = 20;
  img.height = 10;
  img.rgba.assign(20 * 10 * 4, 0);
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) img.rgba[size_t(y * 20 + x) * 4 + 3] = 255;
  img.xorigin = 10;
  img.yorigin = 5;
  return store.add(img);
}

}  // namespace

TEST(ImageStore, HitTestUndoesScaleAndCounterClockwiseAngle) {
  ImageStore store;
  ImageId id = halfImage(store);
  struct Case {
    float x, y, xs, ys, angle;
    bool hit;
  };
  const Case cases[] = {
      {5, 0, 1, 1, 0, true},      // right of the origin: opaque half
      {-5, 0, 1, 1, 0, false},    // left: transparent half
      {15, 0, 1, 1, 0, false},    // beyond the image
      {15, 0, 2, 1, 0, true},     // ... but inside at double width
      {-5, 0, -1, 1, 0, true},    // mirrored: the opaque half is on the left
      {0, -5, 1, 1, 90, true},    // turned 90 counter-clockwise: the right half points up
      {0, 5, 1, 1, 90, false},
      {-5, 0, 1, 1, 180, true},
      {0, 5, 1, 1, -90, true},
      {0, -12, 2.5f, 1, 90, true},  // the x scale applies before turning: 25 long, upward
      {0, -12, 1, 2.5f, 90, false},
      {5, 0, 0, 1, 0, false},       // zero scale hits nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(store.hitTest(id, 0, c.x, c.y, c.xs, c.ys, c.angle), c.hit)
        << "at (" << c.x << ", " << c.y << ") scale " << c.xs << "," << c.ys << " angle " << c.angle;
  EXPECT_FALSE(store.hitTest(kNone, 0, 0, 0, 1, 1, 0));
}

TEST(ImageStore, HitTestAgreesWithWhereSpritesAreDrawn) {
  // The drawing transform (shared by both renderers) and the hit test must be inverses:
  // the centre of every opaque pixel, carried through the drawing transform, hits.
  ImageStore store;
  ImageId id = halfImage(store);
  const Image& img = *store.get(id);
  for (float angle : {0.0f, 33.0f, 90.0f, 200.0f}) {
    for (float xs : {1.0f, 1.7f, -0.8f}) {
      Vec2 q[4];
      shapes::transformedRect(0, 0, -img.xorigin, -img.yorigin, float(img.frameW), float(img.frameH), xs, 1.3f,
                              angle, q);
      for (float fx : {0.55f, 0.75f, 0.95f})
        for (float fy : {0.1f, 0.5f, 0.9f}) {
          // Bilinear point of the drawn quad at (fx, fy) of the image.
          Vec2 top = q[0] + (q[1] - q[0]) * fx, bottom = q[3] + (q[2] - q[3]) * fx;
          Vec2 p = top + (bottom - top) * fy;
          EXPECT_TRUE(store.hitTest(id, 0, p.x, p.y, xs, 1.3f, angle)) << angle << " " << xs << " " << fx;
          Vec2 tl = q[0] + (q[1] - q[0]) * (1 - fx), bl = q[3] + (q[2] - q[3]) * (1 - fx);
          Vec2 miss = tl + (bl - tl) * fy;
          EXPECT_FALSE(store.hitTest(id, 0, miss.x, miss.y, xs, 1.3f, angle)) << angle << " " << xs << " " << fx;
        }
    }
  }
}
