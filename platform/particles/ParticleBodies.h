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
//    impulse shared with a dynamic body by the two masses. One that the static surfaces cannot
//    all hold a gap off (a slit narrower than the gap) stays where the step began.
// Every impulse on a particle is matched by the opposite one on the body, at the contact point.
//
// Both phases run band by band on the team's threads, each band touching only its own
// particles. Contacts with dynamic bodies change the body as they go (the next contact sees
// the body's new velocity), so the bands only note them, and they are settled one after
// another in band order afterwards: the same order whatever the threads.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/particles/ParticleGrid.h"
#include "platform/particles/ParticleSolver.h"
#include "platform/particles/ParticleStore.h"
#include "platform/particles/ParticleTeam.h"
#include "platform/particles/ShapeProbe.h"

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
  /// Finds the particles of band b within a radius of the gathered fixtures and adds the
  /// walls' weight to their weight sums: a wall counts as the particle's mirror image. Bands
  /// may run side by side.
  void findContacts(const ParticleStore& p, const ParticleGrid& grid, const BodyStep& s,
                    int32_t b, float* density);
  /// Pushes band b's particles in contact with fixed and moving (not dynamic) fixtures off the
  /// walls as a pair with their mirror image would be; bands may run side by side. Particles
  /// pushed up off a floor (against gravity) are marked in `support`.
  void pressStatic(ParticleStore& p, const BodyStep& s, const float* pressure,
                   const PairPush& push, uint8_t* support, int32_t b);
  /// Then the same for the contacts with dynamic bodies, in band order, and the bodies back
  /// with the opposite impulse; counts the contacts.
  void pressDynamic(ParticleStore& p, const BodyStep& s, const float* pressure,
                    const PairPush& push, uint8_t* support);
  /// Number of particle-fixture contacts found this step.
  int32_t contactCount() const { return contactCount_; }
  /// Keeps particles out of the gathered fixtures and exchanges impulses with dynamic bodies.
  void collide(const ParticleTeam& team, ParticleStore& p, const ParticleGrid& grid,
               const BodyStep& s);
  /// The same for the particles of band b alone (bands may run side by side); the impulses on
  /// dynamic bodies wait for settleHits().
  void collideBand(ParticleStore& p, const ParticleGrid& grid, const BodyStep& s, int32_t b);
  /// Settles the collisions with dynamic bodies that the bands noted, in band order.
  void settleHits(ParticleStore& p, const BodyStep& s);
  /// Number of fixture children gathered this step.
  int32_t childCount() const { return int32_t(children_.size()); }
  /// Forgets the gathered fixtures (no engine pointer outlives a step).
  void clear();

 private:
  // A fixture child and what every particle test needs of it, read once a step (the bodies do
  // not move during the particle step).
  struct Child {
    b2Fixture* fixture;
    b2Body* body;
    ShapeProbe probe;
    b2Transform xf;
    b2AABB box;
    b2Vec2 centre;
    float friction, invMass, invInertia;
    bool moving, dynamic;
  };
  struct Contact {
    uint32_t particle;
    uint32_t child;
    float weight;
    b2Vec2 normal;
    b2Vec2 point;
  };
  // What a band found: contacts with fixed and moving fixtures, and the collisions with
  // dynamic bodies left for the ordered pass.
  struct Band {
    std::vector<Contact> contacts, dynamicContacts, hits;
  };
  class Query;

  void pressBand(ParticleStore& p, const BodyStep& s, const float* pressure, const PairPush& push,
                 uint8_t* support, const std::vector<Contact>& contacts, bool dynamic);
  void settleHit(ParticleStore& p, const BodyStep& s, const Contact& hit);

  std::vector<Child> children_;
  std::vector<Band> bands_;
  std::vector<const b2Fixture*> chains_;
  std::vector<uint8_t> moved_;  // per particle: a static fixture moved it this step
  size_t contactRoom_ = 0;  // the most contacts of one kind any band has held
  int32_t bandCount_ = 0;
  int32_t contactCount_ = 0;
};

}  // namespace tess
