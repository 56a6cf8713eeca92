#pragma once
// Pressure and the four kinds, solved over the pair list once per step.
//
// The scheme is density relaxation on predicted positions (after Clavet et al. 2005): each
// step first moves the particles to where their velocity takes them, measures the crowding
// there with two kernels of the pair weight w = 1 − r/d (density Σw², near density Σw³), and
// turns it into pressure impulses, equal and opposite along every pair, so that momentum is
// conserved. Measuring at the predicted positions lets the pressure see an approach before it
// happens, which keeps a stiff liquid stable at one relaxation pass per step.
//
// The kinds are folded into the same pass over the pairs: approach damping (all), viscosity
// (viscous), friction and no cohesion (powder), cohesion (tensile), colour blending (colour
// mixing), and the hard separation between a solid group and other particles. When every
// particle has the same kind, as in the game, the pass is compiled for that kind alone.
#include <cstdint>
#include <vector>

#include "platform/particles/ParticlePairs.h"
#include "platform/particles/ParticleStore.h"

namespace tess {

/// Dimensionless constants of the scheme (lengths in diameters, impulses per step).
struct ParticleTuning {
  /// Rest density Σw² of the liquid; pressure is the excess over it.
  float restDensity = 0.28f;
  /// Pressure stiffness: diameters of relative displacement per unit of pressure and weight.
  float pressure = 0.4f;
  /// Pair weight above which the pressure push no longer grows: under compression the push
  /// then depends on the pressure alone, so a deep pool's large pressure does not stiffen
  /// the pairs beyond what one relaxation pass can hold.
  float pressurePlateau = 0.25f;
  /// Near-pressure stiffness (short-range repulsion that keeps particles apart).
  float nearPressure = 0.8f;
  /// Largest pressure a particle can build (clamps the push from heavy overlaps).
  float maxPressure = 1.5f;
  /// Largest pressure push of one pair, in diameters per step.
  float maxPush = 0.25f;
  /// Fraction of an approach removed per unit weight at damping 1.
  float approachDamping = 0.5f;
  /// Relative velocity removed per unit weight for viscous particles.
  float viscosity = 0.6f;
  /// Relative velocity smoothing for all particles (calms the surface).
  float baseViscosity = 0.02f;
  /// Share of the density excess added to the carried pressure each step.
  float pressureGain = 0.0f;
  /// Share of the density excess that acts at once.
  float pressureProportional = 1.0f;
  /// Most negative pressure of tensile particles (their cohesion).
  float cohesion = 0.1f;
  /// Coulomb friction coefficient between powder grains.
  float powderFriction = 0.7f;
  /// Colour fraction exchanged per unit weight and step.
  float colorMixing = 0.5f;
  /// Separation that solid groups keep from other particles, in diameters.
  float solidSpacing = 0.75f;
  /// Fraction of the solid separation error corrected per step.
  float solidStiffness = 0.25f;
  /// Density weight of a wall next to a particle, in mirror particles.
  float wallWeight = 1.5f;
  /// Distance that particle centres keep from fixture surfaces, in diameters.
  float wallGap = 0.375f;
  /// Share of the step's motion by which positions are predicted before the pressure.
  float prediction = 1.0f;
  /// Speed limit, in diameters per step.
  float maxSpeed = 1.0f;
};

/// Per-step inputs of the pair pass.
struct SolverStep {
  float dt = 1.0f / 60.0f;
  float diameter = 0.2f;
  float damping = 1.0f;
  /// OR and AND of every particle's kind flags this step.
  uint32_t flagsAny = 0, flagsAll = 0;
  /// True when some particle belongs to a solid group.
  bool anySolid = false;
};

/// Pressure and kinds over the pair list.
class ParticleSolver {
 public:
  /// Turns the kernel sums into pressures and applies every pair impulse to the velocities.
  void solve(ParticleStore& p, ParticlePairs& pairs, const SolverStep& step,
             const ParticleTuning& t);

  /// Pressure of each particle in the last solve (valid until the next).
  const std::vector<float>& pressure() const { return pressure_; }
  /// Near pressure of each particle in the last solve.
  const std::vector<float>& nearPressure() const { return nearPressure_; }

 private:
  std::vector<float> pressure_, nearPressure_;
};

}  // namespace tess
