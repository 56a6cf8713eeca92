#pragma once
// The pass over the pairs for powder: grains are hard discs that touch without a spring, with
// Coulomb friction between them and nothing like a liquid's pressure (which would push a heap
// flat like water). Two ideas make a heap stand in one pass a step:
//  - the pass climbs against gravity (bottom rows first) and a grain resting on a grain that
//    is itself at rest on the floor is held by it as by the floor: it takes the whole change
//    of the pair and becomes a support in turn, so support climbs the whole heap at once;
//  - after the move, a second pass pushes apart the grains that came closer than a grain's size,
//    bottom up, the upper grain taking the push (settleGrains): moved, not given speed, so that
//    nothing is left over to bounce, and in full, so that a deep heap cannot sink into itself
//    and crowd its grains (their pairs stay few), whatever it started from.
#include <cstdint>

#include "platform/particles/ParticlePairs.h"
#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"

namespace tess {

/// Constants of the grain passes, in the solver's half-velocity units.
struct GrainConstants {
  /// Coulomb friction coefficient.
  float friction = 0.45f;
  /// Grain size, diameters.
  float grain = 0.7f;
  /// Overlap (diameters) to the distance each grain moves, m.
  float move = 0.0f;
  /// Diameters a step to m/s.
  float toVel = 1.0f;
  /// Unit vector of gravity.
  float gx = 0.0f, gy = 1.0f;
  /// Colour mixing per unit weight, in 1/256.
  float mix = 0.0f;
  /// Varies the colour rounding from step to step.
  uint32_t salt = 0;
  /// Diameters kept from other groups when one is solid.
  float solidSpacing = 0.9f;
  /// Solid overlap (diameters) to velocity.
  float solid = 0.0f;
};

/// Constants of the pass that settles grains after the move.
struct GrainSettle {
  /// Size of a grain, m: closer grains are pushed apart to it.
  float size = 0.0f;
  /// Coulomb friction coefficient of the held slip.
  float friction = 0.7f;
  /// What a grain's own weight presses into its contacts in a step, m.
  float load = 0.0f;
  /// Unit vector of gravity.
  float gx = 0.0f, gy = 1.0f;
  /// Number of the step, which picks the side a perched grain rolls off to.
  uint32_t salt = 0;
  /// Speed limit, m/s.
  float maxSpeed = 1e9f;
};

/// After the move: pushes apart grains closer than a grain's size and holds back their slip
/// (see the .cpp); with `mixedKinds`, only pairs of two grains among other kinds.
void settleGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                  const GrainSettle& c, bool mixedKinds);

/// Applies the grain contacts of every pair to velocities; `support` marks the
/// grains resting on the floor on entry and every grain held up by them on return.
void relaxGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                 uint8_t* support, const GrainConstants& c, bool mixColors, bool solidGroups);

}  // namespace tess
