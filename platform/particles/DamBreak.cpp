/*
 * Builds two liquid scenes and measures how the liquid lies. DamBreak::build makes a closed box, a
 * block of particles and rows of falling boxes, while heapSlope and poolHeight read the particle
 * positions afterwards. Pour::build makes an open trough that Pour::step feeds from above. Since y
 * points down with the floor at 0, heights are negated y values.
 */
#include "platform/particles/DamBreak.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tess {

namespace {

constexpr float kWallThickness = 4.0f;

void addWall(b2Body* ground, float cx, float cy, float hw, float hh) {
  b2PolygonShape shape;
  shape.SetAsBox(hw, hh, b2Vec2(cx, cy), 0.0f);
  b2FixtureDef fd;
  fd.shape = &shape;
  fd.friction = 0.6f;
  ground->CreateFixture(&fd);
}

}  // namespace

DamBreak DamBreak::build(b2World& world, ParticleSystem& ps, const DamBreakSetup& setup) {
  DamBreak scene;
  const int32_t n = std::max(setup.particles, 0);
  // Rounds up, so kColumns + 1 particles make two rows.
  const int32_t rows = (n + kColumns - 1) / kColumns;
  const float blockTop = kSpacing + float(std::max(rows - 1, 0)) * kSpacing;
  scene.height = std::max(90.0f, blockTop + 15.0f);

  // The closed box: floor at y = 0, ceiling at y = −height, walls at x = 0 and x = 160.
  b2BodyDef bd;
  b2Body* ground = world.CreateBody(&bd);
  const float t = kWallThickness, w = kWidth, h = scene.height;
  // The extra t at both ends makes floor, ceiling and walls overlap at the corners, leaving no gap
  // there.
  addWall(ground, 0.5f * w, 0.5f * t, 0.5f * w + t, 0.5f * t);
  addWall(ground, 0.5f * w, -h - 0.5f * t, 0.5f * w + t, 0.5f * t);
  addWall(ground, -0.5f * t, -0.5f * h, 0.5f * t, 0.5f * h + t);
  addWall(ground, w + 0.5f * t, -0.5f * h, 0.5f * t, 0.5f * h + t);

  ps.setRadius(kRadius);
  ps.setDensity(kDensity);
  ps.setGravityScale(kGravityScale);
  ps.setDamping(kDamping);
  // Raises the limit when the block needs it but never lowers it.
  ps.setMaxCount(std::max(ps.maxCount(), n));
  // Two colours side by side, so that colour mixing has something to blend.
  const Color left = Color::rgb(0x2060FF), right = Color::rgb(0xFFC020);
  // The fixed seed gives the same offsets on every build.
  uint32_t seed = 0x9E3779B9u;
  auto shift = [&seed, &setup] {
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and map to -1 up to just below 1, then scale by the
    // jitter.
    return setup.jitter * (float(seed >> 8) * (2.0f / 16777216.0f) - 1.0f);
  };
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = i % kColumns, r = i / kColumns;
    // Separate statements fix the order of the two draws; as arguments of one call their order
    // would be unspecified.
    const float x = kSpacing + float(c) * kSpacing + shift();
    const float y = -(kSpacing + float(r) * kSpacing) + shift();
    ps.createParticle(setup.flags, x, y, 0.0f, 0.0f, c < kColumns / 2 ? left : right);
  }

  // Boxes in rows just under the ceiling, evenly across the width.
  const int32_t perRow = 30;
  const float pitch = kWidth / float(perRow);
  for (int32_t k = 0; k < setup.boxes; ++k) {
    const int32_t c = k % perRow, r = k / perRow;
    b2BodyDef body;
    body.type = b2_dynamicBody;
    // With a width of 160 the pitch is about 5.33, so box 31 (column 1, row 1) sits at x = 8, 6
    // below the ceiling.
    body.position.Set(0.5f * pitch + float(c) * pitch, -h + 3.0f + 3.0f * float(r));
    b2Body* b = world.CreateBody(&body);
    b2PolygonShape shape;
    shape.SetAsBox(kBoxHalfExtent, kBoxHalfExtent);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = kBoxDensity;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
  }
  return scene;
}

float DamBreak::heapSlope(const ParticleSystem& ps) {
  // The surface: the highest particle in each column of a diameter's width.
  const float w = 2.0f * ps.radius();
  const int32_t cols = int32_t(kWidth / w) + 1;
  std::vector<float> top(size_t(cols), 0.0f);
  for (int32_t i = 0; i < ps.count(); ++i) {
    // The clamp counts particles beyond a side wall in the edge column.
    const int32_t c = std::clamp(int32_t(ps.positionX()[i] / w), 0, cols - 1);
    top[size_t(c)] = std::max(top[size_t(c)], -ps.positionY()[i]);
  }
  const int32_t peak = int32_t(std::max_element(top.begin(), top.end()) - top.begin());
  const float h = top[size_t(peak)];
  if (!(h > 0.0f)) return 0.0f;
  // Where the surface falls to 80 % and to 20 % of the peak, going right.
  int32_t hi = peak, lo = peak;
  while (hi + 1 < cols && top[size_t(hi + 1)] > 0.8f * h) ++hi;
  lo = hi;
  while (lo + 1 < cols && top[size_t(lo + 1)] > 0.2f * h) ++lo;
  // The surface drops past both marks within one column, so there is no run to measure.
  if (lo <= hi) return 90.0f;
  // The drop between the marks is 0.6 of the peak: a peak of 10 over a run of 6 gives 45 degrees.
  const float run = float(lo - hi) * w;
  return std::atan2(0.6f * h, run) * 180.0f / 3.14159265f;
}

// In an evenly filled pool the median particle lies at half the depth, so twice its height
// estimates the surface; a few splashes hardly move it.
float DamBreak::poolHeight(const ParticleSystem& ps) {
  const int32_t n = ps.count();
  if (n == 0) return 0.0f;
  std::vector<float> h(ps.positionY(), ps.positionY() + n);
  for (float& v : h) v = -v;
  std::nth_element(h.begin(), h.begin() + n / 2, h.end());
  return 2.0f * h[size_t(n / 2)];
}

void Pour::build(b2World& world, ParticleSystem& ps) {
  b2BodyDef bd;
  b2Body* ground = world.CreateBody(&bd);
  addWall(ground, 0.5f * kWidth, 0.5f, 0.5f * kWidth + 1.0f, 0.5f);
  addWall(ground, -0.5f, -10.0f, 0.5f, 10.0f);
  addWall(ground, kWidth + 0.5f, -10.0f, 0.5f, 10.0f);
  ps.setRadius(0.18f);
  ps.setDensity(0.5f);
  ps.setGravityScale(0.5f);
  ps.setMaxCount(20000);
}

void Pour::step(b2World& world, ParticleSystem& ps, uint32_t flags, int step, bool pouring) {
  // Every fourth step adds a row of five particles, 0.2 apart and centred on the trough, moving
  // down at 5.
  if (pouring && step % 4 == 0)
    for (int k = 0; k < 5; ++k)
      ps.createParticle(flags, 0.5f * kWidth - 0.4f + 0.2f * float(k), -12.0f, 0.0f, 5.0f, Color{});
  // The bodies move first, so the liquid meets them where they stand after this step.
  world.Step(kTimeStep, 8, 3);
  ps.step(kTimeStep, &world, gravity());
}

}  // namespace tess
