#pragma once
// The dam break: the particle solver's reference scene, shared by its benchmark and its tests
// so that both measure the same thing. The numbers are fixed so that the figures can be set
// beside other solvers': 1 m = 10 px; a closed box 160 m wide inside and max(90, block top +
// 15) m tall; particle radius 0.9 m, density 0.5, gravity (0, 10) m/s² at scale 0.5, damping 1;
// one block 59 particles wide at a spacing of 1.35 m, starting 1.35 m from the inner
// bottom-left corner; optionally dynamic boxes of half-extent 1.2 m and density 0.5 dropped in.
// y points down, like the game: the floor is the line y = 0 and the liquid stands above it.
// Beside it, the pour (below): a stream poured onto a heap, where the kinds show how they pack.
#include <box2d/box2d.h>

#include <cstdint>

#include "platform/particles/ParticleSystem.h"

namespace tess {

/// What to put into a dam break.
struct DamBreakSetup {
  /// Number of particles of the block.
  int32_t particles = 16000;
  /// Kind flags of every particle.
  uint32_t flags = 256;
  /// Number of dynamic boxes dropped in.
  int32_t boxes = 0;
  /// Largest shift of a start position from the lattice, m, each axis (a fixed pseudo-random
  /// pattern, the same every run).
  float jitter = 0.0f;
};

/// The fixed numbers of the dam break and the size it was built with.
struct DamBreak {
  /// Inner width of the box, m.
  static constexpr float kWidth = 160.0f;
  /// Particle radius, m.
  static constexpr float kRadius = 0.9f;
  /// Spacing of the block's particles (0.75 × diameter), m.
  static constexpr float kSpacing = 1.35f;
  /// Columns of the block.
  static constexpr int32_t kColumns = 59;
  /// Particle density.
  static constexpr float kDensity = 0.5f;
  /// Share of gravity the particles feel.
  static constexpr float kGravityScale = 0.5f;
  /// Particle damping.
  static constexpr float kDamping = 1.0f;
  /// Half-extent of the dropped boxes, m.
  static constexpr float kBoxHalfExtent = 1.2f;
  /// Density of the dropped boxes.
  static constexpr float kBoxDensity = 0.5f;
  /// Length of a step, s.
  static constexpr float kTimeStep = 1.0f / 60.0f;
  /// Gravity of the world, m/s², y down.
  static b2Vec2 gravity() { return {0.0f, 10.0f}; }

  /// Inner height of the box, m.
  float height = 90.0f;

  /// Fills an empty world and particle system with the scene.
  static DamBreak build(b2World& world, ParticleSystem& particles, const DamBreakSetup& setup);
  /// Twice the median height of the particles above the floor, m (0 with no particles).
  static float poolHeight(const ParticleSystem& particles);
  /// Slope of the flanks of a heap, degrees: the fall of the surface between 20 % and 80 % of
  /// the peak's height, on the side away from the left wall, against its run.
  static float heapSlope(const ParticleSystem& particles);
  /// The least pool height that counts as incompressible enough for n particles, m.
  static float poolTarget(int32_t n) { return 0.75f * float(n) * kSpacing * kSpacing / kWidth; }
};

/// The pour, the second reference scene: a stream poured onto one spot of a floor as a source
/// pours it, in the game's liquid (radius 0.18 m, density 0.5, half gravity): five particles
/// side by side every fourth step, 12 m above the middle of a floor 20 m wide between two walls,
/// falling at 5 m/s. Gravity (0, 10) m/s², 60 steps a second, y down.
struct Pour {
  /// Width of the floor between the walls, m.
  static constexpr float kWidth = 20.0f;
  /// Length of a step, s.
  static constexpr float kTimeStep = 1.0f / 60.0f;
  /// Gravity of the world, m/s², y down.
  static b2Vec2 gravity() { return {0.0f, 10.0f}; }

  /// Fills an empty world and particle system with the floor, the walls and the liquid's settings.
  static void build(b2World& world, ParticleSystem& particles);
  /// Step number `step` of the scene: the stream's particles of that step (while `pouring`),
  /// then the world's step and the particles'.
  static void step(b2World& world, ParticleSystem& particles, uint32_t flags, int step, bool pouring = true);
};

}  // namespace tess
