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
  const int32_t rows = (n + kColumns - 1) / kColumns;
  const float blockTop = kSpacing + float(std::max(rows - 1, 0)) * kSpacing;
  scene.height = std::max(90.0f, blockTop + 15.0f);

  // The closed box: floor at y = 0, ceiling at y = −height, walls at x = 0 and x = 160.
  b2BodyDef bd;
  b2Body* ground = world.CreateBody(&bd);
  const float t = kWallThickness, w = kWidth, h = scene.height;
  addWall(ground, 0.5f * w, 0.5f * t, 0.5f * w + t, 0.5f * t);
  addWall(ground, 0.5f * w, -h - 0.5f * t, 0.5f * w + t, 0.5f * t);
  addWall(ground, -0.5f * t, -0.5f * h, 0.5f * t, 0.5f * h + t);
  addWall(ground, w + 0.5f * t, -0.5f * h, 0.5f * t, 0.5f * h + t);

  ps.setRadius(kRadius);
  ps.setDensity(kDensity);
  ps.setGravityScale(kGravityScale);
  ps.setDamping(kDamping);
  ps.setMaxCount(std::max(ps.maxCount(), n));
  // Two colours side by side, so that colour mixing has something to blend.
  const Color left = Color::rgb(0x2060FF), right = Color::rgb(0xFFC020);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t c = i % kColumns, r = i / kColumns;
    const float x = kSpacing + float(c) * kSpacing;
    const float y = -(kSpacing + float(r) * kSpacing);
    ps.createParticle(setup.flags, x, y, 0.0f, 0.0f, c < kColumns / 2 ? left : right);
  }

  // Boxes in rows just under the ceiling, evenly across the width.
  const int32_t perRow = 30;
  const float pitch = kWidth / float(perRow);
  for (int32_t k = 0; k < setup.boxes; ++k) {
    const int32_t c = k % perRow, r = k / perRow;
    b2BodyDef body;
    body.type = b2_dynamicBody;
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

float DamBreak::poolHeight(const ParticleSystem& ps) {
  const int32_t n = ps.count();
  if (n == 0) return 0.0f;
  std::vector<float> h(ps.positionY(), ps.positionY() + n);
  for (float& v : h) v = -v;
  std::nth_element(h.begin(), h.begin() + n / 2, h.end());
  return 2.0f * h[size_t(n / 2)];
}

}  // namespace tess
