/*
 * Paints a Box2D world and its particles into an RGB image in memory, then writes that image out
 * in one go. The short overload only chooses the dam break's view and hands over to the general
 * one, where a single scale taken from the width serves both axes. Fixtures go in first, so
 * particles cover them where they overlap. World y runs down like the image rows, so nothing is
 * flipped.
 */
#include "bench/liquid/Snapshot.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/particles/DamBreak.h"

namespace tess::bench {

namespace {

struct Image {
  int w, h;
  std::vector<unsigned char> rgb;
  void put(int x, int y, Color c) {
    // Pixels outside the image are dropped here, so discs crossing the border need no clipping of
    // their own.
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    unsigned char* p = &rgb[size_t(y * w + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
};

}  // namespace

bool writeSnapshot(const std::string& path, const b2World& world, const ParticleSystem& ps,
                   float sceneHeight) {
  const float margin = 4.0f;
  return writeSnapshot(path, world, ps, -margin, -sceneHeight - margin, DamBreak::kWidth + margin,
                       margin, 800);
}

bool writeSnapshot(const std::string& path, const b2World& world, const ParticleSystem& ps,
                   float x0, float y0, float x1, float y1, int width) {
  // The negated comparisons also refuse NaN bounds, and an empty rectangle never reaches the
  // division below.
  if (!(x1 > x0) || !(y1 > y0) || width < 1) return false;
  const float left = x0, top = y0;
  const float scale = float(width) / (x1 - x0);
  // At 800 pixels for 168 m the scale is about 4.76, so 100 m of height gives 476 rows.
  Image img{width, std::max(1, int((y1 - y0) * scale)), {}};
  img.rgb.assign(size_t(img.w * img.h) * 3, 250);
  auto toPx = [&](b2Vec2 p) { return b2Vec2((p.x - left) * scale, (p.y - top) * scale); };

  // Fixtures: fill polygons and circles by testing pixel centres inside their bounds.
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    const Color c = b->GetType() == b2_staticBody ? Color::rgb(0x606060) : Color::rgb(0xA07040);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB box = f->GetAABB(0);
      const b2Vec2 lo = toPx(box.lowerBound), hi = toPx(box.upperBound);
      for (int y = std::max(0, int(lo.y)); y <= std::min(img.h - 1, int(hi.y)); ++y)
        for (int x = std::max(0, int(lo.x)); x <= std::min(img.w - 1, int(hi.x)); ++x) {
          const b2Vec2 wp(float(x) / scale + left, float(y) / scale + top);
          if (f->TestPoint(wp)) img.put(x, y, c);
        }
    }
  }
  // At least one pixel, so particles still show when the view is very wide.
  const float rpx = std::max(1.0f, ps.radius() * scale * 0.8f);
  for (int32_t i = 0; i < ps.count(); ++i) {
    const b2Vec2 p = toPx(b2Vec2(ps.positionX()[i], ps.positionY()[i]));
    const int r = int(std::ceil(rpx));
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (float(dx * dx + dy * dy) <= rpx * rpx) img.put(int(p.x) + dx, int(p.y) + dy, ps.colors()[i]);
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  std::fprintf(out, "P6\n%d %d\n255\n", img.w, img.h);
  std::fwrite(img.rgb.data(), 1, img.rgb.size(), out);
  std::fclose(out);
  return true;
}

}  // namespace tess::bench
