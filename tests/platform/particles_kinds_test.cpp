// How the liquid behaves: a pool comes to rest, colours blend, powder heaps where water
// flattens, tensile liquid holds a drop, viscous liquid flows slower, solid groups stay whole.
// All in the game's liquid: radius 0.18 m, density 0.5, half gravity, 60 steps a second.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/particles/DamBreak.h"
#include "platform/particles/ParticleSystem.h"

using tess::Color;
using tess::ParticleGroupDef;
using tess::ParticleShape;
using tess::ParticleSystem;
namespace pf = tess::particle_flags;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const b2Vec2 kGravity(0.0f, 10.0f);

// An open-topped tank: floor at y = 0, walls at x = 0 and x = width (y points down).
struct Tank {
  explicit Tank(float width, float height = 20.0f) : world(kGravity) {
    ps.setRadius(0.18f);
    ps.setDensity(0.5f);
    ps.setGravityScale(0.5f);
    ps.setMaxCount(20000);
    b2BodyDef bd;
    b2Body* ground = world.CreateBody(&bd);
    wall(ground, 0.5f * width, 0.5f, 0.5f * width + 1.0f, 0.5f);
    wall(ground, -0.5f, -0.5f * height, 0.5f, 0.5f * height);
    wall(ground, width + 0.5f, -0.5f * height, 0.5f, 0.5f * height);
  }
  static void wall(b2Body* b, float cx, float cy, float hw, float hh) {
    b2PolygonShape s;
    s.SetAsBox(hw, hh, b2Vec2(cx, cy), 0.0f);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.friction = 0.6f;
    b->CreateFixture(&fd);
  }
  void run(int steps, b2Vec2 g = kGravity) {
    for (int s = 0; s < steps; ++s) {
      world.Step(kDt, 8, 3);
      ps.step(kDt, &world, g);
    }
  }
  int32_t block(uint32_t flags, float cx, float cy, float hw, float hh, Color c = Color{},
                uint32_t groupFlags = 0) {
    ParticleGroupDef g;
    g.flags = flags;
    g.groupFlags = groupFlags;
    g.halfWidth = hw;
    g.halfHeight = hh;
    g.center.Set(cx, cy);
    g.color = c;
    return ps.createGroup(g);
  }
  float height() const {
    float h = 0.0f;
    for (int32_t i = 0; i < ps.count(); ++i) h = std::max(h, -ps.positionY()[i]);
    return h;
  }
  float front() const {
    float x = 0.0f;
    for (int32_t i = 0; i < ps.count(); ++i) x = std::max(x, ps.positionX()[i]);
    return x;
  }
  b2World world;
  ParticleSystem ps;
};

}  // namespace

TEST(ParticleKinds, PoolComesToRestInsideItsTankWithoutNaN) {
  Tank tank(6.0f);
  tank.block(pf::kColorMixing, 1.5f, -2.0f, 1.4f, 1.9f);
  const int32_t n = tank.ps.count();
  tank.run(600);
  ASSERT_EQ(tank.ps.count(), n);
  float speed = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const float x = tank.ps.positionX()[i], y = tank.ps.positionY()[i];
    ASSERT_TRUE(std::isfinite(x) && std::isfinite(y));
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 6.0f);
    EXPECT_LT(y, 0.0f);
    speed = std::max(speed, std::hypot(tank.ps.velocityX()[i], tank.ps.velocityY()[i]));
  }
  EXPECT_LT(speed, 1.0f);
  // A liquid at rest is level: both ends of the tank stand as high (within a few particles).
  float left = 0.0f, right = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const float x = tank.ps.positionX()[i], h = -tank.ps.positionY()[i];
    if (x < 1.0f) left = std::max(left, h);
    if (x > 5.0f) right = std::max(right, h);
  }
  EXPECT_NEAR(left, right, 0.5f);
}

TEST(ParticleKinds, ColourMixingBlendsTouchingColoursAndKeepsOthers) {
  Tank tank(4.0f);
  tank.block(pf::kColorMixing, 1.0f, -1.0f, 0.95f, 0.95f, Color::rgb(0xFF0000));
  tank.block(pf::kColorMixing, 3.0f, -1.0f, 0.95f, 0.95f, Color::rgb(0x0000FF));
  // A block that does not mix, resting apart on its own floor.
  Tank other(4.0f);
  other.block(0, 1.0f, -1.0f, 0.95f, 0.95f, Color::rgb(0xFF0000));
  other.block(0, 3.0f, -1.0f, 0.95f, 0.95f, Color::rgb(0x0000FF));
  auto redSpread = [](const ParticleSystem& ps, double* total) {
    double sum = 0.0, sq = 0.0;
    for (int32_t i = 0; i < ps.count(); ++i) {
      sum += ps.colors()[i].r;
      sq += double(ps.colors()[i].r) * ps.colors()[i].r;
    }
    *total = sum;
    const double mean = sum / ps.count();
    return std::sqrt(sq / ps.count() - mean * mean);
  };
  double total0 = 0.0, total1 = 0.0;
  const double spread0 = redSpread(tank.ps, &total0);
  tank.run(900);
  other.run(900);
  const double spread1 = redSpread(tank.ps, &total1);
  EXPECT_LT(spread1, 0.5 * spread0);
  EXPECT_NEAR(total1, total0, 0.01 * total0);  // mixing moves colour, it does not make it
  for (int32_t i = 0; i < other.ps.count(); ++i) {
    const Color c = other.ps.colors()[i];
    EXPECT_TRUE(c == Color::rgb(0xFF0000) || c == Color::rgb(0x0000FF));
  }
}

TEST(ParticleKinds, PowderHeapsWithASlopeWhereWaterFlattens) {
  // Small blocks dropped one after another onto one spot of a wide floor.
  auto pour = [](uint32_t flags) {
    auto tank = std::make_unique<Tank>(20.0f);
    for (int s = 0; s < 1500; ++s) {
      if (s % 15 == 0 && s < 1200) tank->block(flags, 10.0f, -6.0f, 0.3f, 0.3f);
      tank->run(1);
    }
    return tank;
  };
  const auto sand = pour(pf::kPowder | pf::kColorMixing);
  const auto water = pour(pf::kColorMixing);
  EXPECT_GT(sand->height(), 2.0f * water->height());
  // The heap's flanks: over 2 m either side of the peak it falls by at least tan(25°).
  float peak = 0.0f, flank = 0.0f;
  for (int32_t i = 0; i < sand->ps.count(); ++i) {
    const float x = sand->ps.positionX()[i], h = -sand->ps.positionY()[i];
    if (std::fabs(x - 10.0f) < 0.5f) peak = std::max(peak, h);
    if (std::fabs(std::fabs(x - 10.0f) - 2.0f) < 0.25f) flank = std::max(flank, h);
  }
  EXPECT_GT(peak - flank, 2.0f * std::tan(25.0f * 3.14159f / 180.0f));
}

TEST(ParticleKinds, TensileLiquidHoldsASpinningDropThatWaterSheds) {
  auto spin = [](uint32_t flags) {
    ParticleSystem ps;
    ps.setRadius(0.18f);
    ps.setDensity(0.5f);
    ParticleGroupDef g;
    g.flags = flags;
    g.shape = ParticleShape::Circle;
    g.radius = 1.5f;
    g.angularVelocity = 1.0f;
    ps.createGroup(g);
    for (int s = 0; s < 300; ++s) ps.step(kDt, nullptr, b2Vec2(0, 0));
    float r = 0.0f;
    for (int32_t i = 0; i < ps.count(); ++i)
      r = std::max(r, std::hypot(ps.positionX()[i], ps.positionY()[i]));
    return r;
  };
  EXPECT_LT(spin(pf::kTensile | pf::kColorMixing), 2.0f * 1.5f);
  EXPECT_LT(spin(pf::kTensile | pf::kViscous | pf::kColorMixing), 2.0f * 1.5f);
  EXPECT_GT(spin(pf::kColorMixing), 3.0f * 1.5f);
}

TEST(ParticleKinds, ViscousLiquidFlowsSlowerThanWater) {
  auto spread = [](uint32_t flags) {
    Tank tank(25.0f);
    tank.block(flags, 1.0f, -2.0f, 1.0f, 2.0f);
    tank.run(120);
    return tank.front();
  };
  EXPECT_LT(spread(pf::kViscous | pf::kColorMixing), 0.85f * spread(pf::kColorMixing));
}

TEST(ParticleKinds, SolidGroupsKeepOtherParticlesAtBay) {
  // A block dropped onto another in a tank: particles of two ordinary blocks press as close
  // as they please, while a solid block keeps every foreign particle at its spacing. Counted:
  // the closest approach across the two blocks once they have settled.
  auto closest = [](uint32_t groupFlags) {
    Tank tank(4.0f);
    tank.block(0, 2.0f, -0.85f, 1.95f, 0.8f, Color::rgb(0x0000FF), groupFlags);
    tank.run(60);
    ParticleGroupDef up;
    up.groupFlags = groupFlags;
    up.halfWidth = 1.95f;
    up.halfHeight = 0.8f;
    up.center.Set(2.0f, -4.0f);
    up.velocity.Set(0.0f, 6.0f);
    up.color = Color::rgb(0xFF0000);
    tank.ps.createGroup(up);
    float d = 1e9f;
    for (int s = 0; s < 300; ++s) {
      tank.run(1);
      if (s < 200) continue;
      for (int32_t i = 0; i < tank.ps.count(); ++i) {
        if (tank.ps.colors()[i].r < 128) continue;
        for (int32_t j = 0; j < tank.ps.count(); ++j) {
          if (tank.ps.colors()[j].r >= 128) continue;
          d = std::min(d, std::hypot(tank.ps.positionX()[j] - tank.ps.positionX()[i],
                                     tank.ps.positionY()[j] - tank.ps.positionY()[i]));
        }
      }
    }
    return d / (2.0f * tank.ps.radius());
  };
  EXPECT_GT(closest(tess::particle_group_flags::kSolid), 0.7f);
  EXPECT_LT(closest(0), 0.65f);
}

TEST(ParticleKinds, NoKindBitsPackAPouredStreamDenserThanWaterOrCostMore) {
  // A stream poured onto one spot of a floor for 2000 steps, as a source pours it, under every
  // single kind bit (known or not), all sixteen at once, and every combination of the four
  // known ones. Water keeps about four pairs a particle; a kind may cling or heap, but none may
  // pack the liquid much closer than water (grains once did, to thirty pairs a particle and
  // more, which made every step crawl), nor make the steps cost much more work than water's.
  struct Pour {
    float mostPairs = 0.0f;  // the most pairs per particle of any step
    double work = 0.0;       // the steps' pair evaluations, summed
  };
  auto pour = [](uint32_t flags) {
    b2World world(tess::Pour::gravity());
    ParticleSystem ps;
    tess::Pour::build(world, ps);
    Pour r;
    for (int s = 0; s < 2000; ++s) {
      tess::Pour::step(world, ps, flags, s);
      r.mostPairs = std::max(r.mostPairs, float(ps.stats().pairCount) / float(ps.count()));
      r.work += double(ps.stats().pairWork);
    }
    return r;
  };
  const Pour water = pour(0);
  ASSERT_GT(water.mostPairs, 2.0f);  // the pour heaps up: the bounds below mean something
  ASSERT_GT(water.work, 1e6);
  std::vector<uint32_t> kinds;
  for (int bit = 0; bit < 16; ++bit) kinds.push_back(1u << bit);
  kinds.push_back(0xFFFFu);
  const uint32_t known[4] = {tess::particle_flags::kViscous, tess::particle_flags::kPowder,
                             tess::particle_flags::kTensile, tess::particle_flags::kColorMixing};
  for (uint32_t m = 3; m < 16; ++m) {
    if ((m & (m - 1)) == 0) continue;  // single bits are above
    uint32_t f = 0;
    for (int b = 0; b < 4; ++b)
      if (m & (1u << b)) f |= known[b];
    kinds.push_back(f);
  }
  for (const uint32_t flags : kinds) {
    const Pour p = pour(flags);
    EXPECT_LT(p.mostPairs, 1.5f * water.mostPairs) << "kind flags " << flags;
    EXPECT_LT(p.work / water.work, 1.5) << "kind flags " << flags;
  }
}
