#pragma once
// Two-way coupling of the particles with Box2D's fixtures. Once per step the broad phase is
// asked for the fixtures that overlap the particles' bounds; each fixture child is then tested
// only against the particles of the grid cells its box covers (a contiguous run of indices per
// row of cells). Two phases:
//  - before the pairs are solved, a particle within a radius of a surface counts the surface
//    as its own mirror image, in its weight sum and in a push, so liquid presses on walls and
//    bodies as on itself (a body in a pool is held up by this pressure);
//  - after the particles have moved, each one's motion over the step is swept against the
//    surfaces, so neither a fast particle nor a thin edge lets it through, and one closer than
//    the wall gap is pushed out along the shortest way; its closing speed is taken out by an
//    impulse shared with a dynamic body by the two masses.
// Every impulse on a particle is matched by the opposite one on the body, at the contact point.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/particles/ParticleGrid.h"
#include "platform/particles/ParticleSolver.h"
#include "platform/particles/ParticleStore.h"

namespace tess {

/// Per-step inputs of the body coupling.
struct BodyStep {
  /// Interaction diameter of the particles, m.
  float diameter = 0.2f;
  /// Density weight of the wall seen from a particle next to it (in mirror particles).
  float wallWeight = 1.5f;
  /// Unit vector of gravity (zero when there is none).
  float gravityX = 0.0f, gravityY = 1.0f;
  /// Distance that particle centres keep from a surface, m.
  float gap = 0.1f;
  /// Mass of one particle, kg.
  float particleMass = 1.0f;
  /// How far a particle can be from the grid cell it was sorted into, m.
  float margin = 0.2f;
  /// Speed limit of the particles, m/s (a fast body cannot throw one past it).
  float maxSpeed = 1e9f;
};

/// Fixture contacts of the particles.
class ParticleBodies {
 public:
  /// Collects the fixture children near the particles from the world's broad phase.
  void gather(b2World& world, const ParticleGrid& grid, float margin);
  /// Finds the particles within a radius of the gathered fixtures and adds the walls' weight
  /// to their weight sums: a wall counts as the particle's mirror image.
  void findContacts(const ParticleStore& p, const ParticleGrid& grid, const BodyStep& s,
                    float* density);
  /// Pushes the contact particles off the walls as a pair with their mirror image would be,
  /// and the bodies back with the opposite impulse.
  /// Particles pushed up off a floor (against gravity) are marked in `support`.
  void applyPressure(ParticleStore& p, const BodyStep& s, const float* pressure,
                     const PairPush& push, uint8_t* support);
  /// Number of particle-fixture contacts found this step.
  int32_t contactCount() const { return int32_t(contacts_.size()); }
  /// Keeps particles out of the gathered fixtures and exchanges impulses with dynamic bodies.
  /// Returns the number of particle-fixture contacts.
  int32_t collide(ParticleStore& p, const ParticleGrid& grid, const BodyStep& s);
  /// Number of fixture children gathered this step.
  int32_t childCount() const { return int32_t(children_.size()); }
  /// Forgets the gathered fixtures (no engine pointer outlives a step).
  void clear();

 private:
  struct Child {
    b2Fixture* fixture;
    int32 index;
  };
  struct Contact {
    uint32_t particle;
    uint32_t child;
    float weight;
    b2Vec2 normal;
    b2Vec2 point;
  };
  class Query;

  int32_t collideChild(ParticleStore& p, const ParticleGrid& grid, const BodyStep& s,
                       const Child& c);

  std::vector<Child> children_;
  std::vector<Contact> contacts_;
  std::vector<const b2Fixture*> chains_;
};

}  // namespace tess
