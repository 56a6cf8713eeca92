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

namespace tess {

/// Constants of the grain passes, in the solver's half-velocity units.
struct GrainConstants {
  float damp = 0.0f;        // approach damping per unit weight
  float friction = 0.45f;   // Coulomb coefficient
  float grain = 0.7f;       // grain size, diameters
  float move = 0.0f;        // overlap (diameters) to the distance each grain moves, m
  float toVel = 1.0f;       // diameters a step to m/s
  float share = 0.7f;       // weight of each contact in a grain's mean
  float gx = 0.0f, gy = 1.0f;  // unit vector of gravity
  float mix = 0.0f;         // colour mixing per unit weight, in 1/256 (0: none)
  float solidSpacing = 0.75f, solid = 0.0f;  // solid-group separation
};

/// Applies the grain contacts of every pair to velocities and positions; `support` marks the
/// grains resting on the floor on entry and every grain held up by them on return.
void relaxGrains(ParticleStore& p, const ParticlePairs& pairs, uint8_t* support,
                 const GrainConstants& c, bool mixColors, bool solidGroups);

}  // namespace tess
