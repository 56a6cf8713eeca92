// The item images against the collision shapes: each image is opaque where its body is and
// transparent outside it, with its origin at the body origin, so what the player sees (and the
// image hit test) is what collides. The grid card and the state icons are there too.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/ItemShapes.h"
#include "platform/render/ImageStore.h"

namespace tess::test {
namespace {

bool insidePiece(std::span<const Vec2> p, Vec2 q) {
  // Convex, clockwise on screen (y down): q is inside when it is on the same side of every edge.
  bool pos = false, neg = false;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    const float c = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    pos = pos || c > 0;
    neg = neg || c < 0;
  }
  return !(pos && neg);
}

bool insideShape(const ItemKind& k, Vec2 q) {
  if (k.radius > 0) return std::hypot(q.x, q.y) <= k.radius;
  for (auto piece : k.pieces)
    if (insidePiece(piece, q)) return true;
  return false;
}

/// 1: q and its ring of radius r are all inside; -1: all outside; 0: near the outline.
int classify(const ItemKind& k, Vec2 q, float r) {
  int in = 0, out = 0;
  for (int i = 0; i < 9; ++i) {
    Vec2 s = q;
    if (i > 0) {
      const float a = float(i) * kPi / 4;
      s = Vec2{q.x + r * std::cos(a), q.y + r * std::sin(a)};
    }
    (insideShape(k, s) ? in : out)++;
  }
  return out == 0 ? 1 : in == 0 ? -1 : 0;
}

class ItemArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    images_ = new ImageStore;
    images_->loadAll(TESSALY_ASSET_DIR);
  }
  static void TearDownTestSuite() {
    delete images_;
    images_ = nullptr;
  }
  static ImageStore* images_;
};
ImageStore* ItemArt::images_ = nullptr;

TEST_F(ItemArt, EachItemImageIsItsCollisionShape) {
  for (const ItemKind& k : itemKinds()) {
    SCOPED_TRACE(std::string(k.image));
    const ImageId id = images_->find(std::string(k.image));
    const Image* img = images_->get(id);
    ASSERT_NE(img, nullptr);
    ASSERT_FALSE(img->placeholder);
    int solid = 0, wrong = 0;
    for (int py = 0; py < img->frameH; py += 2)
      for (int px = 0; px < img->frameW; px += 2) {
        const Vec2 q{float(px) + 0.5f - img->xorigin, float(py) + 0.5f - img->yorigin};
        const int c = classify(k, q, 2.5f);
        const uint8_t a = images_->alphaAt(id, 0, px, py);
        if (c == 1) {
          ++solid;
          wrong += a < 250;
        } else if (c == -1) {
          wrong += a != 0;
        }
      }
    EXPECT_GT(solid, 100);
    EXPECT_EQ(wrong, 0) << "pixels off the shape: opaque outside or see-through inside";
  }
}

TEST_F(ItemArt, CardAndStateIconsExistWithTheirFramesAndOrigins) {
  struct Want {
    const char* name;
    int frames, w, h;
  } wants[] = {
      {"spr_item_cell", 2, 200, 200},
      {"spr_state_mover", 1, 0, 0},
      {"spr_state_rotator", 1, 0, 0},
      {"spr_state_destroyer", 1, 0, 0},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    const Image* img = images_->get(images_->find(w.name));
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->placeholder);
    EXPECT_EQ(img->frames, w.frames);
    if (w.w) {
      EXPECT_EQ(img->frameW, w.w);
      EXPECT_EQ(img->frameH, w.h);
    }
    EXPECT_EQ(img->frameW, img->frameH);  // drawn stretched to a square
    // Placed by the top-left corner, as the grid cell and the icon stack need.
    EXPECT_FLOAT_EQ(img->xorigin, 0);
    EXPECT_FLOAT_EQ(img->yorigin, 0);
  }
}

}  // namespace
}  // namespace tess::test
