#pragma once
// The passes over the pairs for powder: grains are hard discs that touch without a spring, with
// Coulomb friction between them and nothing like a liquid's pressure (which would push a heap
// flat like water). When every particle is a grain, one pass a step does all of it, before the
// move (solveGrains): it climbs against gravity (bottom rows first), and the upper grain of a
// pair takes the more of its change the more upright the pair stands, since the lower one rests
// on grains that the pass has settled already. So support climbs a whole heap at once, and a
// deep heap cannot sink into itself and crowd its grains (their pairs stay few), whatever it
// started from. Among other kinds, the grain contacts are part of the liquid's pass, and a
// second pass after the move pushes apart the grains that came closer than a grain's size
// (settleGrains).
#include <cstdint>

#include "platform/particles/ParticlePairs.h"
#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"

namespace tess {

/// Constants of the grain pass.
struct GrainConstants {
  /// Size of a grain, m: grains closer than it touch.
  float size = 0.0f;
  /// Coulomb friction coefficient.
  float friction = 0.4f;
  /// How far gravity moves a grain in a step, m.
  float load = 0.0f;
  /// Share of the size by which an overlap may part short of it, varied by pair and step.
  float roughness = 0.1f;
  /// Length of the step, s.
  float dt = 1.0f / 60.0f;
  /// Unit vector of gravity.
  float gx = 0.0f, gy = 1.0f;
  /// Cosine of the largest angle from upright at which a grain is perched on one below, and
  /// the sideways shift a step with which it rolls off, m.
  float perched = 0.9f, roll = 0.0f;
  /// Colour mixing per unit weight, in 1/256.
  float mix = 0.0f;
  /// Number of the step: varies the colour rounding, the side a perched grain rolls off to and
  /// the roughness of the contacts.
  uint32_t salt = 0;
  /// Distance kept from other groups when one is solid, m.
  float solidSpacing = 0.0f;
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

/// Contacts, friction and overlaps of every pair of grains, on velocities and positions, when
/// every particle is a grain.
void solveGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                 const GrainConstants& c, bool mixColors, bool solidGroups);

/// After the move, among other kinds: pushes apart pairs of grains closer than a grain's size
/// and holds back their slip (see the .cpp).
void settleGrains(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
                  const GrainSettle& c);

}  // namespace tess
