#pragma once
// Value types of the liquid particle solver: kind flags, the definitions that create a system
// and a group, and the step statistics. Everything is in Box2D's units: metres, seconds,
// radians (an angle turns the same way as a Box2D body angle).
#include <box2d/b2_math.h>

#include <cstdint>

#include "platform/core/Types.h"

class b2World;

namespace tess {

/// Kind flag bits of a particle; any combination is allowed, other bits are kept and ignored.
namespace particle_flags {
/// Neighbours damp each other's relative motion: thick, slow flow.
constexpr uint32_t kViscous = 32;
/// Grains: repulsion without cohesion, friction between neighbours, heaps with a slope.
constexpr uint32_t kPowder = 64;
/// Surface tension: particles cling together into drops and strands.
constexpr uint32_t kTensile = 128;
/// Touching particles blend their colours step by step.
constexpr uint32_t kColorMixing = 256;
/// The bits the solver acts on.
constexpr uint32_t kKindMask = kViscous | kPowder | kTensile | kColorMixing;
}  // namespace particle_flags

/// Group flag bits.
namespace particle_group_flags {
/// The group's particles neither pass into nor leak through other groups.
constexpr uint32_t kSolid = 1;
}  // namespace particle_group_flags

/// Parameters of a particle system; every one can also be changed later.
struct ParticleSystemDef {
  /// Particle radius, m; particles interact within one diameter.
  float radius = 0.1f;
  /// Mass per unit area: a particle weighs density × diameter².
  float density = 1.0f;
  /// Strength of the damping of approaching neighbours (0 none, 1 normal, 2 strong).
  float damping = 1.0f;
  /// Multiplier of the gravity handed to each step.
  float gravityScale = 1.0f;
  /// Largest number of particles; creations beyond it are refused.
  int32_t maxCount = 16000;
};

/// Outline that a group fills with particles.
enum class ParticleShape : uint8_t { Box, Circle };

/// A block of particles to create at once.
struct ParticleGroupDef {
  /// Kind flags of every particle of the group.
  uint32_t flags = 0;
  /// Group flags (particle_group_flags).
  uint32_t groupFlags = 0;
  /// Box or circle.
  ParticleShape shape = ParticleShape::Box;
  /// Box half-width and half-height, m.
  float halfWidth = 0.0f, halfHeight = 0.0f;
  /// Circle radius, m.
  float radius = 0.0f;
  /// Centre of the shape, m.
  b2Vec2 center{0.0f, 0.0f};
  /// Turn of the shape about its centre, rad.
  float angle = 0.0f;
  /// Velocity of the centre, m/s.
  b2Vec2 velocity{0.0f, 0.0f};
  /// Spin about the centre, rad/s.
  float angularVelocity = 0.0f;
  /// Colour of every particle.
  Color color{};
  /// When set, lattice points inside a static fixture of this world are left out, so that a
  /// group made against a wall or on the floor never starts inside it.
  const b2World* outside = nullptr;
};

/// Time spent in each phase of the last step, ms.
struct ParticleProfile {
  /// Gravity, speed limit and the counting sort by cell.
  float sort = 0.0f;
  /// Neighbour pairs and kernel sums, with the walls' weight, the pressures and the walls'
  /// push (each band's as soon as its sums are whole).
  float pairs = 0.0f;
  /// Pressure and kinds over the pairs.
  float solve = 0.0f;
  /// Fixture queries and the end of the collisions.
  float bodies = 0.0f;
  /// Moving the particles.
  float integrate = 0.0f;
  /// The whole step.
  float step = 0.0f;
};

/// What the last step did.
struct ParticleStats {
  /// Particle pairs closer than one diameter.
  int32_t pairCount = 0;
  /// Particle-fixture pairs in touch.
  int32_t bodyContactCount = 0;
  /// Fixture children the step tested particles against.
  int32_t fixtureCount = 0;
  /// Pair evaluations the step made: the candidates whose distance the neighbour search
  /// measured, plus the pairs of every pass over the pair list (one for liquids, two where
  /// there are grains). The step's cost counted, so that kinds can be compared by their work.
  int64_t pairWork = 0;
  /// Pairs the step's pair lists have room for (the memory they hold, in pairs).
  int64_t pairRoom = 0;
  /// Time of each phase.
  ParticleProfile profile;
};

}  // namespace tess
