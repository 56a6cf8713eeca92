#pragma once
// The pass over the pairs for powder: grains are hard discs that touch without a spring, with
// Coulomb friction between them and nothing like a liquid's pressure (which would push a heap
// flat like water). Two ideas make a heap stand in one pass a step:
//  - the pass climbs against gravity (bottom rows first) and a grain resting on a grain that
//    is itself at rest on the floor is held by it as by the floor: it takes the whole change
//    of the pair and becomes a support in turn, so support climbs the whole heap at once;
//  - overlaps are undone by moving the grains, not by giving them speed, in a second, lighter
//    pass, so that nothing is left over to bounce.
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

/// Applies the grain contacts of every pair to velocities and positions; `support` marks the
/// grains resting on the floor on entry and every grain held up by them on return.
void relaxGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                 uint8_t* support, const GrainConstants& c, bool mixColors, bool solidGroups);

}  // namespace tess
