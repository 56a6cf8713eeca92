#include "platform/liquid/LiquidWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/Units.h"

namespace tess {

namespace {

constexpr float kStep = 1.0f / float(R);

float toM(float px) { return px * kMetersPerPixel; }
float toPx(float m) { return m * kPixelsPerMeter; }

ParticleSystemDef solverDef(const LiquidDef& d) {
  ParticleSystemDef s;
  s.radius = toM(d.radius);
  s.density = d.density;
  s.damping = d.damping;
  s.gravityScale = d.gravityScale;
  s.maxCount = d.maxCount;
  return s;
}

}  // namespace

// --- set-up and parameters ----------------------------------------------------------------

LiquidWorld::LiquidWorld(const LiquidDef& def) : system_(std::make_unique<ParticleSystem>(solverDef(def))) {
  // The solver refuses a radius, density or damping it cannot use and keeps its own default;
  // setting them again through the checked setters keeps both sides agreeing.
  setRadius(def.radius);
  setMaxCount(def.maxCount);
}

LiquidWorld::~LiquidWorld() = default;

float LiquidWorld::radius() const { return toPx(system_->radius()); }
void LiquidWorld::setRadius(float px) {
  if (std::isfinite(px) && px > 0) system_->setRadius(toM(px));
}
float LiquidWorld::density() const { return system_->density(); }
void LiquidWorld::setDensity(float d) { system_->setDensity(d); }
float LiquidWorld::damping() const { return system_->damping(); }
void LiquidWorld::setDamping(float d) { system_->setDamping(d); }
float LiquidWorld::gravityScale() const { return system_->gravityScale(); }
void LiquidWorld::setGravityScale(float s) { system_->setGravityScale(s); }
int32_t LiquidWorld::maxCount() const { return system_->maxCount(); }
int32_t LiquidWorld::threads() const { return system_->threads(); }
void LiquidWorld::setThreads(int32_t n) { system_->setThreads(n); }

void LiquidWorld::setMaxCount(int32_t n) {
  system_->setMaxCount(n);
  // The drawing buffers hold the whole limit from now on, so drawing never grows them.
  const size_t cap = size_t(std::max(system_->maxCount(), system_->count()));
  if (tints_.size() < cap) {
    xy_.resize(2 * cap);
    tints_.resize(cap);
  }
}

// --- creation and deletion ----------------------------------------------------------------

bool LiquidWorld::createParticle(uint32_t flags, float x, float y, float vx, float vy, Color color) {
  return system_->createParticle(flags, toM(x), toM(y), toM(vx), toM(vy), color) >= 0;
}

int32_t LiquidWorld::createGroup(const LiquidGroupDef& def, const PhysicsWorld* physics) {
  ParticleGroupDef g;
  g.flags = def.flags;
  g.groupFlags = def.groupFlags;
  g.shape = def.shape.circle ? ParticleShape::Circle : ParticleShape::Box;
  g.halfWidth = toM(def.shape.halfWidth);
  g.halfHeight = toM(def.shape.halfHeight);
  g.radius = toM(def.shape.radius);
  g.center = b2Vec2(toM(def.x), toM(def.y));
  // Clockwise on screen is Box2D's positive sense, since y points down on both sides.
  g.angle = degToRad(def.angle);
  g.velocity = b2Vec2(toM(def.vx), toM(def.vy));
  g.angularVelocity = degToRad(def.angularVelocity);
  g.color = def.color;
  // The strength has no meaning for the kinds the game makes: the solver has no elastic or
  // spring particles, so it goes no further.
  // Never inside the scene's static bodies: a ball of liquid from a bomb on the floor.
  if (physics) g.outside = &physics->backend().world;
  return system_->createGroup(g);
}

int32_t LiquidWorld::deleteBox(float cx, float cy, float halfWidth, float halfHeight) {
  return system_->deleteBox(toM(cx), toM(cy), toM(halfWidth), toM(halfHeight));
}

int32_t LiquidWorld::deleteCircle(float cx, float cy, float radius) {
  return system_->deleteCircle(toM(cx), toM(cy), toM(radius));
}

void LiquidWorld::clear() { system_->clear(); }

int32_t LiquidWorld::count() const { return system_->count(); }

// --- step ---------------------------------------------------------------------------------

void LiquidWorld::step(PhysicsWorld& physics) {
  const Vec2 g = physics.gravity();
  system_->step(kStep, &physics.backend().world, b2Vec2(g.x, g.y));
}

// --- drawing ------------------------------------------------------------------------------

int32_t LiquidWorld::draw(Renderer& r, uint32_t mask, ImageId image, int frame, float scale,
                          const Rect* cull) {
  const int32_t n = system_->count();
  if (n == 0) return 0;
  if (tints_.size() < size_t(n)) {
    // Only when the limit was lowered below the particles that still exist.
    xy_.resize(2 * size_t(n));
    tints_.resize(size_t(n));
  }
  const float* px = system_->positionX();
  const float* py = system_->positionY();
  const uint32_t* fl = system_->flags();
  const Color* col = system_->colors();
  float x0 = -INFINITY, y0 = -INFINITY, x1 = INFINITY, y1 = INFINITY;
  if (cull) {
    x0 = cull->x;
    y0 = cull->y;
    x1 = cull->x + cull->w;
    y1 = cull->y + cull->h;
  }
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    if ((fl[i] & mask) != mask) continue;
    const float x = toPx(px[i]), y = toPx(py[i]);
    if (x < x0 || x > x1 || y < y0 || y > y1) continue;
    xy_[2 * size_t(k)] = x;
    xy_[2 * size_t(k) + 1] = y;
    tints_[size_t(k)] = col[i];
    ++k;
  }
  if (k > 0) r.drawSpriteBatch(image, frame, xy_.data(), tints_.data(), k, scale);
  return k;
}

// --- inspection ---------------------------------------------------------------------------

Vec2 LiquidWorld::position(int32_t i) const {
  if (i < 0 || i >= system_->count()) return {};
  return Vec2{toPx(system_->positionX()[i]), toPx(system_->positionY()[i])};
}

Vec2 LiquidWorld::velocity(int32_t i) const {
  if (i < 0 || i >= system_->count()) return {};
  return Vec2{toPx(system_->velocityX()[i]), toPx(system_->velocityY()[i])};
}

Color LiquidWorld::color(int32_t i) const {
  if (i < 0 || i >= system_->count()) return {};
  return system_->colors()[i];
}

uint32_t LiquidWorld::flags(int32_t i) const {
  if (i < 0 || i >= system_->count()) return 0;
  return system_->flags()[i];
}

LiquidStats LiquidWorld::stats() const {
  const ParticleStats& s = system_->stats();
  return LiquidStats{s.pairCount, s.bodyContactCount, s.profile.step, system_->threads()};
}

uint64_t LiquidWorld::stateHash() const { return system_->stateHash(); }

}  // namespace tess
