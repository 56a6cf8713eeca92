#pragma once
// LiquidWorld: the game's liquid, the particle solver seen in the game's own units. The game
// speaks world pixels, pixels per second and degrees clockwise on screen for a group's turn and
// spin; the solver speaks Box2D's metres, metres per second and radians (y down in both, so a
// clockwise turn on screen is a positive Box2D angle). Every number is converted here, at the
// boundary, and nothing of Box2D shows through this header.
//
// The liquid steps once per frame against the rigid bodies of a PhysicsWorld, under that world's
// gravity times the liquid's gravity scale, and draws as one sprite batch from buffers that are
// sized once for the particle limit, so neither the step nor the draw allocates in a frame.
//
// Sections: set-up and parameters · creation and deletion · step · drawing · inspection.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Types.h"
#include "platform/render/Renderer.h"

namespace tess {

class ParticleSystem;
class PhysicsWorld;

/// Parameters of the liquid; every one can be changed later.
struct LiquidDef {
  /// Particle radius, px; particles interact within one diameter.
  float radius = 9;
  /// Mass per area of the liquid (the solver's unit: a particle weighs density × diameter², m).
  float density = 0.5f;
  /// Share of the world's gravity the liquid feels.
  float gravityScale = 0.5f;
  /// Damping of neighbours that close in on each other (0 none, 1 normal, up to 4).
  float damping = 1;
  /// Largest number of particles; creations past it are refused.
  int32_t maxCount = 6000;
};

/// The outline a liquid group fills: a box by its half-extents or a circle by its radius, px.
struct LiquidShape {
  bool circle = false;
  float halfWidth = 0, halfHeight = 0;
  float radius = 0;

  /// A box of half-width hw and half-height hh.
  static LiquidShape box(float hw, float hh) { return LiquidShape{false, hw, hh, 0}; }
  /// A circle of radius r.
  static LiquidShape disc(float r) { return LiquidShape{true, 0, 0, r}; }
};

/// A block of liquid to create at once, in the game's units.
struct LiquidGroupDef {
  /// Kind flags of every particle (32 viscous, 64 powder, 128 tensile, 256 colour mixing).
  uint32_t flags = 0;
  /// Group flags: 1 makes a solid group that neither mixes with nor leaks into others.
  uint32_t groupFlags = 0;
  /// Centre, px.
  float x = 0, y = 0;
  /// Turn of the shape about its centre, degrees clockwise on screen (a body's sense).
  float angle = 0;
  /// Velocity of the centre, px/s.
  float vx = 0, vy = 0;
  /// Spin about the centre, degrees per second, clockwise positive.
  float angularVelocity = 0;
  /// Colour of every particle.
  Color color = colors::white;
  /// Cohesion of the group; only elastic or spring particles would use it, and none exist.
  float strength = 1;
  /// What the group fills.
  LiquidShape shape;
};

/// What the last step cost and did.
struct LiquidStats {
  /// Particle pairs in touch.
  int32_t pairs = 0;
  /// Particle-fixture contacts.
  int32_t bodyContacts = 0;
  /// Time of the whole step, ms.
  float stepMs = 0;
  /// Threads the step ran on.
  int32_t threads = 1;
};

/// The liquid of a scene, in world pixels.
class LiquidWorld {
 public:
  /// An empty liquid with the given parameters.
  explicit LiquidWorld(const LiquidDef& def = {});
  /// Frees the particles.
  ~LiquidWorld();
  LiquidWorld(const LiquidWorld&) = delete;
  LiquidWorld& operator=(const LiquidWorld&) = delete;

  // --- set-up and parameters ------------------------------------------------------------
  /// Particle radius, px.
  float radius() const;
  /// Sets the radius; a value that is not a positive finite number is ignored.
  void setRadius(float px);
  /// Density of the liquid.
  float density() const;
  /// Sets the density; a value that is not a positive finite number is ignored.
  void setDensity(float d);
  /// Damping of approaching neighbours.
  float damping() const;
  /// Sets the damping (kept within 0 .. 4); a value that is not finite is ignored.
  void setDamping(float d);
  /// Share of the world gravity the liquid feels.
  float gravityScale() const;
  /// Sets the gravity share; a value that is not finite is ignored.
  void setGravityScale(float s);
  /// Largest number of particles.
  int32_t maxCount() const;
  /// Sets the particle limit (particles beyond a lowered limit stay; no new ones are made).
  void setMaxCount(int32_t n);
  /// Threads the step runs on (the particles come out the same for any number).
  int32_t threads() const;
  /// Sets the threads, kept within 1 .. 64.
  void setThreads(int32_t n);

  // --- creation and deletion --------------------------------------------------------------
  /// One particle at (x, y) px moving with (vx, vy) px/s; false when the liquid is full or a
  /// number is not finite.
  bool createParticle(uint32_t flags, float x, float y, float vx, float vy, Color color);
  /// Fills the group's shape with particles; returns how many were made (fewer when full, none
  /// for a shape of no size or numbers that are not finite).
  int32_t createGroup(const LiquidGroupDef& def, const PhysicsWorld* physics = nullptr);
  /// Deletes every particle inside the axis-aligned box (edges included); returns how many.
  int32_t deleteBox(float cx, float cy, float halfWidth, float halfHeight);
  /// Deletes every particle inside the circle (rim included); returns how many.
  int32_t deleteCircle(float cx, float cy, float radius);
  /// Deletes every particle.
  void clear();
  /// Number of particles.
  int32_t count() const;

  // --- step ---------------------------------------------------------------------------------
  /// Advances the liquid by one frame (1/R s) after the rigid bodies' step: it feels the
  /// world's gravity and collides with, and pushes, the world's active bodies.
  void step(PhysicsWorld& physics);

  // --- drawing ------------------------------------------------------------------------------
  /// Draws every particle whose kind flags hold all bits of `mask` as frame `frame` of an image
  /// centred on the particle, scaled by `scale`, tinted with the particle's colour, in one
  /// sprite batch. With `cull`, particles whose centre lies outside it are left out (callers
  /// widen it by the image's reach). Returns how many were drawn.
  int32_t draw(Renderer& r, uint32_t mask, ImageId image, int frame, float scale,
               const Rect* cull = nullptr);

  // --- inspection ---------------------------------------------------------------------------
  /// Position of particle i, px (valid until the next step or deletion).
  Vec2 position(int32_t i) const;
  /// Velocity of particle i, px/s.
  Vec2 velocity(int32_t i) const;
  /// Colour of particle i.
  Color color(int32_t i) const;
  /// Kind flags of particle i.
  uint32_t flags(int32_t i) const;
  /// What the last step did.
  LiquidStats stats() const;
  /// Hash of every particle's state, for determinism checks.
  uint64_t stateHash() const;

 private:
  std::unique_ptr<ParticleSystem> system_;
  std::vector<float> xy_;       ///< drawing buffer: x0, y0, x1, y1 ... px
  std::vector<Color> tints_;    ///< drawing buffer: one tint a particle
};

}  // namespace tess
