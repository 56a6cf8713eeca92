#pragma once
// Pressure and the four kinds, solved over the pair list once per step.
//
// The scheme is a weight-based pressure (after the particle methods of Müller et al. 2003 and
// Clavet et al. 2005): the crowding of a particle is the sum of w² over its pairs (w = 1 − r/d),
// its pressure is the excess of that sum over a rest value, and every pair is pushed apart by
// the two pressures together plus a short-range repulsion, as equal and opposite impulses, so
// that momentum is conserved. Approaching pairs are damped along their line.
//
// A newcomer's pushes move it and its neighbours apart instead of setting them moving, more
// so the younger it is: a source makes particles on top of the ones before, and pushes as
// velocities would throw the stream about as spray, where it should swell into a thick jet.
// Over ParticleStore::kMatureAge steps the pushes turn into ordinary impulses.
//
// The kinds are folded into the same pass over the pairs: viscosity (viscous), a pull between
// neighbours (tensile), colour blending (colour mixing), and the hard separation between a
// solid group and other particles. When every particle has the same kind, as in the game, the
// pass is compiled for that kind alone; when every particle is powder, the grain passes of
// ParticleGrains.h run instead.
#include <cstdint>
#include <vector>

#include "platform/particles/ParticlePairs.h"
#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"

namespace tess {

/// Dimensionless constants of the scheme (lengths in diameters, impulses per step).
struct ParticleTuning {
  /// Rest value of a particle's Σw²; pressure is the excess over it.
  float restDensity = 0.24f;
  /// Pressure stiffness: diameters of relative displacement a step per unit of pressure.
  float pressure = 0.4f;
  /// Pair weight above which the pressure push no longer grows: under compression the push
  /// then depends on the pressures alone, which keeps a deep pool's pairs within what one
  /// pass a step can hold.
  float pressurePlateau = 0.25f;
  /// Short-range repulsion of every pair, diameters a step per unit of w².
  float repulsion = 0.3f;
  /// Largest pressure (clamps the push of heavy overlaps).
  float maxPressure = 1.5f;
  /// Largest pressure push of one pair, diameters a step: overlapping particles (made on top
  /// of each other, say) part over a few steps instead of flying off.
  float maxPush = 0.1f;
  /// Fraction of a closing speed removed per unit weight at damping 1.
  float approachDamping = 0.5f;
  /// Fraction of a pair's speed along its line (closing or parting) removed per unit weight at
  /// damping 1: it calms the slow breathing of a deep pool.
  float bulkDamping = 0.6f;
  /// Relative velocity removed per unit weight between viscous particles.
  float viscosity = 0.6f;
  /// Most negative pressure of tensile particles.
  float cohesion = 0.1f;
  /// Pull between two tensile particles, diameters a step per unit weight.
  float tension = 0.1f;
  /// Relative velocity removed per unit weight between tensile particles.
  float tensileViscosity = 0.2f;
  /// Most negative pressure of other liquid particles (powder has none).
  float liquidCohesion = 0.03f;
  /// Coulomb friction coefficient between powder grains.
  float powderFriction = 0.45f;
  /// Where every particle is a grain (their own pass), the Coulomb coefficient of their
  /// contacts: a heap of them stands at about 35°.
  float grainFriction = 0.4f;
  /// Share of the size by which two grains may stay closer, varied by pair and step: grains
  /// that are not perfect discs pile as sand instead of packing into a lattice.
  float grainRoughness = 0.1f;
  /// A grain whose partner below lies this close to upright (cosine; about 25°) is perched on
  /// it, and rolls off sideways by grainRoll grain sizes a step.
  float grainPerched = 0.9f;
  float grainRoll = 0.1f;
  /// Size of a powder grain, diameters: closer grains touch like solid discs.
  float grainSize = 0.7f;
  /// Share of a grain overlap undone per step.
  float grainStiffness = 0.3f;
  /// Colour fraction exchanged per unit weight and step (at most 0.25).
  float colorMixing = 0.25f;
  /// Separation that solid groups keep from other particles, diameters.
  float solidSpacing = 0.9f;
  /// Pull between particles of one solid group, diameters a step per unit weight.
  float solidCohesion = 0.08f;
  /// Relative velocity removed per unit weight between particles of one solid group.
  float solidViscosity = 0.3f;
  /// Fraction of the solid separation error corrected per step.
  float solidStiffness = 0.35f;
  /// Density weight of a wall next to a particle, in mirror particles.
  float wallWeight = 1.5f;
  /// Distance that particle centres keep from fixture surfaces, diameters.
  float wallGap = 0.375f;
  /// Speed limit, diameters a step.
  float maxSpeed = 1.0f;
};

/// Per-step inputs of the pair pass.
struct SolverStep {
  /// Length of the step, s.
  float dt = 1.0f / 60.0f;
  /// Interaction diameter of the particles, m.
  float diameter = 0.2f;
  /// The system's damping parameter.
  float damping = 1.0f;
  /// OR and AND of every particle's kind flags this step.
  uint32_t flagsAny = 0, flagsAll = 0;
  /// True when some particle belongs to a solid group.
  bool anySolid = false;
  /// True when some particle is a newcomer (younger than ParticleStore::kMatureAge).
  bool anyYoung = false;
  /// Unit vector of gravity (zero when there is none).
  float gravityX = 0.0f, gravityY = 1.0f;
  /// Number of the step, which varies the rounding of colour mixing.
  uint32_t salt = 0;
  /// How far gravity moves a particle in a step, m (what a grain's weight presses in).
  float load = 0.0f;
};

/// The pair push in velocity units, halved (each side of a pair takes half): a pair of liquid
/// particles pushes its ends apart by (P[i] + P[j])·min(w, plateau) + repulse·w², at most
/// maxPush, plus damp·w·(|vn| − vn) for a closing speed −vn.
struct PairPush {
  /// Weight above which the pressure push stops growing.
  float plateau = 0.25f;
  /// Repulsion per unit of w², m/s.
  float repulse = 0.0f;
  /// Largest pressure and repulsion push, m/s.
  float maxPush = 0.0f;
  /// Approach damping per unit weight.
  float damp = 0.0f;
  /// Plus bulk·w·(−vn): damping of the pair's motion along its line either way.
  float bulk = 0.0f;
};

/// Pressure and kinds over the pair list.
class ParticleSolver {
 public:
  /// Makes room for n particles and sets the step's constants.
  void prepare(const ParticleStore& p, const SolverStep& step, const ParticleTuning& t);
  /// Turns the weight sums of particles [i0, i1) into pressures and clears their support
  /// marks (after prepare(); ranges may run side by side).
  void pressurize(const ParticleStore& p, const float* density, uint32_t i0, uint32_t i1);
  /// Applies every pair impulse to the velocities, band by band (see ParticleGrid.h). For
  /// liquids, `done` (when set) is called for each band as soon as its particles are final
  /// (see forBandsApart()); grains leave it to the caller.
  void relax(const ParticleTeam& team, ParticleStore& p, const ParticlePairs& pairs,
             const SolverStep& step, const ParticleTuning& t, BandHook done = {});

  /// Pressure of each particle in the last solve, in the velocity units of PairPush.
  const std::vector<float>& pressure() const { return pressure_; }
  /// The push constants of the last solve.
  const PairPush& push() const { return push_; }
  /// Grains resting on something fixed (set by the walls before relax(), then passed up the
  /// heap): a grain on a supported grain is held as if it stood on the floor.
  std::vector<uint8_t>& support() { return support_; }

 private:
  std::vector<float> pressure_;
  std::vector<float> mature_;
  std::vector<uint8_t> support_;
  PairPush push_;
  // Pressure per unit of crowding, rest crowding, least pressures (tensile and other liquids)
  // and the largest, in half-velocity units; whether newcomers take part.
  float k_ = 0, rest_ = 0, cohesion_ = 0, liquidCohesion_ = 0, maxPressure_ = 0;
  bool young_ = false;
};

}  // namespace tess
