#pragma once
// The liquid particle solver that runs beside Box2D: particles with position, velocity, kind
// flags, colour and group; blocks made by filling a box or a circle; deletion by region; and a
// step that moves them under gravity, pressure, their kinds and the fixtures of a Box2D world.
//
// Units are Box2D's (m, s, rad). A step runs on threads() threads and is fully deterministic:
// the same calls in the same order give bit-identical particles (stateHash() says so), whatever
// the number of threads. The work is cut into fixed chunks of particles and bands of grid rows
// that do not depend on the threads (see ParticleGrid.h), and every sum is made in a fixed order.
//
// A step runs in phases, each in its own file: gravity and the speed limit; the grid (a counting
// sort by cell); the pairs (neighbours, weights and weight sums); the pressure (solver); the
// walls' push (bodies); the pass over the pairs for liquids (solver) or grains (grains); the
// move; and the sweep against the fixtures (bodies). Their times are in stats().profile.
#include <box2d/b2_math.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/particles/ParticleBodies.h"
#include "platform/particles/ParticleGrid.h"
#include "platform/particles/ParticlePairs.h"
#include "platform/particles/ParticleSolver.h"
#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"
#include "platform/particles/ParticleTypes.h"

class b2World;

namespace tess {

/// A particle liquid coupled to a Box2D world.
class ParticleSystem {
 public:
  /// Spacing of the particles of a new group, in diameters.
  static constexpr float kGroupSpacing = 0.75f;

  /// An empty system with the given parameters.
  explicit ParticleSystem(const ParticleSystemDef& def = {});

  /// Adds one particle; its index until the next step or deletion, or −1 when the system is
  /// full, a number is not finite or the point lies more than a million metres out.
  int32_t createParticle(uint32_t flags, float x, float y, float vx, float vy, Color color);
  /// Fills a box or a circle with particles; returns how many were made (fewer when full,
  /// none for a shape of no size or with numbers that are not finite).
  int32_t createGroup(const ParticleGroupDef& def);
  /// Deletes every particle inside the axis-aligned box; returns how many.
  int32_t deleteBox(float cx, float cy, float halfWidth, float halfHeight);
  /// Deletes every particle inside the circle; returns how many.
  int32_t deleteCircle(float cx, float cy, float radius);
  /// Deletes every particle.
  void clear();

  /// Number of particles.
  int32_t count() const { return store_.size(); }
  /// Largest number of particles.
  int32_t maxCount() const { return maxCount_; }
  /// Sets the largest number (particles beyond it stay, but no new ones are made).
  void setMaxCount(int32_t n);
  /// Particle radius, m.
  float radius() const { return radius_; }
  /// Sets the radius; a value that is not a positive finite number is ignored.
  void setRadius(float r);
  /// Density (a particle weighs density × diameter²).
  float density() const { return density_; }
  /// Sets the density; a value that is not a positive finite number is ignored.
  void setDensity(float d);
  /// Strength of the approach damping between neighbours.
  float damping() const { return damping_; }
  /// Sets the damping (clamped to 0 .. 4); a value that is not finite is ignored.
  void setDamping(float d);
  /// Multiplier of the gravity passed to step().
  float gravityScale() const { return gravityScale_; }
  /// Mass of one particle as bodies meet it: density x diameter squared. The gravity scale slows
  /// the liquid's fall but does not make it lighter, so a body floats when it is lighter than the
  /// liquid itself (a boat of density 0.5 rides on it), not only when lighter than half of it.
  float particleMass() const { return density_ * 4.0f * radius_ * radius_ / std::max(gravityScale_, 0.05f); }
  /// Sets the gravity multiplier; a value that is not finite is ignored.
  void setGravityScale(float s);

  /// Number of threads a step runs on (the result is the same for any number).
  int32_t threads() const { return team_.threads(); }
  /// Sets the number of threads, clamped to 1 .. ParticleTeam::kMaxThreads.
  void setThreads(int32_t n) { team_.setThreads(n); }

  /// Advances the particles by dt seconds after the world's own step; world may be null.
  void step(float dt, b2World* world, b2Vec2 gravity);

  /// Positions (m), velocities (m/s), colours and kind flags, count() entries each.
  const float* positionX() const { return store_.x.data(); }
  const float* positionY() const { return store_.y.data(); }
  const float* velocityX() const { return store_.vx.data(); }
  const float* velocityY() const { return store_.vy.data(); }
  const Color* colors() const { return store_.color.data(); }
  const uint32_t* flags() const { return store_.flags.data(); }
  /// Group id of each particle (0 for single particles), without the solid mark.
  uint32_t groupOf(int32_t i) const;

  /// What the last step did.
  const ParticleStats& stats() const { return stats_; }
  /// Hash of every particle's fields, for determinism checks.
  uint64_t stateHash() const;
  /// The scheme's constants (for tuning and experiments).
  ParticleTuning& tuning() { return tuning_; }
  const ParticleTuning& tuning() const { return tuning_; }

 private:
  bool add(float x, float y, float vx, float vy, uint32_t flags, Color c, uint32_t group);
  // Kinds, groups and the bounds of the positions seen in one chunk of the particles.
  struct ChunkFlags {
    uint32_t any = 0, all = 0, solid = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  void widen(const ChunkFlags& f);
  // True when no particle can lie in the box (it misses the bounds of the positions).
  bool misses(float x0, float y0, float x1, float y1) const;
  uint32_t takeGroupId(bool solid);

  ParticleTeam team_;
  std::array<ChunkFlags, ParticleTeam::kMaxChunks> chunkFlags_{};
  std::array<ChunkFlags, ParticleGrid::kMaxBands> bandBounds_{};
  ParticleStore store_;
  ParticleGrid grid_;
  ParticlePairs pairs_;
  ParticleSolver solver_;
  ParticleBodies bodies_;
  ParticleTuning tuning_;
  // Least x and y and greatest x and y of the positions (wider after deletions, never narrower).
  std::array<float, 4> bounds_{INFINITY, INFINITY, -INFINITY, -INFINITY};
  ParticleStats stats_;
  int32_t maxCount_ = 0;
  float radius_ = 0.1f;
  float density_ = 1.0f;
  float damping_ = 1.0f;
  float gravityScale_ = 1.0f;
  uint32_t nextGroup_ = 1;
  uint32_t stepCount_ = 0;
  // Steps since a particle was last made (capped): none is a newcomer once it reaches the
  // mature age, so the ages need no counting then.
  uint32_t sinceBirth_ = ParticleStore::kMatureAge;
};

}  // namespace tess
