/*
 * Turns Box2D's debug drawing into renderer calls, converting metres to pixels. draw() lends the
 * renderer and registers this object for a single DebugDraw() call, during which the engine calls
 * back the Draw methods. They set a colour and emit lines or circles, and draw nothing while
 * renderer_ is null.
 */
#include "platform/physics/PhysicsDebugDraw.h"

#include <algorithm>

#include "platform/physics/Convert.h"
#include "platform/render/Renderer.h"

namespace tess {

namespace {

constexpr float kLineWidth = 2.0f;       // world px
constexpr float kAxisLength = 0.4f;      // m, the transform axes
using namespace physics_units;

// Adding 0.5 rounds to nearest: 0.5 becomes 128. Clamping first keeps the cast within 0 to 255.
uint8_t channel(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw() { SetFlags(e_shapeBit | e_jointBit); }

void PhysicsDebugDraw::draw(b2World& world, Renderer& renderer) {
  renderer_ = &renderer;
  world.SetDebugDraw(this);
  world.DebugDraw();
  // Detached before renderer_ is cleared, so the world keeps no pointer to this object between
  // draws.
  world.SetDebugDraw(nullptr);
  renderer.setColor(colors::black);
  renderer_ = nullptr;
}

// The engine's alpha is dropped; everything is drawn opaque.
void PhysicsDebugDraw::useColor(const b2Color& c) {
  renderer_->setColor(Color{channel(c.r), channel(c.g), channel(c.b), 255});
}

void PhysicsDebugDraw::line(const b2Vec2& a, const b2Vec2& b) {
  Vec2 pa = toPixels(a), pb = toPixels(b);
  renderer_->drawLine(pa.x, pa.y, pb.x, pb.y, kLineWidth);
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  if (!renderer_ || vertexCount < 2) return;
  useColor(color);
  // The modulo closes the outline: with three vertices the last line runs from 2 to 0.
  for (int32 i = 0; i < vertexCount; ++i) line(vertices[i], vertices[(i + 1) % vertexCount]);
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
  DrawPolygon(vertices, vertexCount, color);
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
  if (!renderer_) return;
  useColor(color);
  Vec2 c = toPixels(center);
  renderer_->drawCircle(c.x, c.y, toPixels(radius), true);
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                       const b2Color& color) {
  if (!renderer_) return;
  DrawCircle(center, radius, color);
  // A spoke from centre to rim, which makes the circle's rotation visible.
  line(center, center + radius * axis);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
  if (!renderer_) return;
  useColor(color);
  line(p1, p2);
}

void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
  if (!renderer_) return;
  useColor(b2Color(1, 0, 0));
  line(xf.p, xf.p + kAxisLength * xf.q.GetXAxis());
  useColor(b2Color(0, 1, 0));
  line(xf.p, xf.p + kAxisLength * xf.q.GetYAxis());
}

void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float size, const b2Color& color) {
  if (!renderer_) return;
  useColor(color);
  Vec2 c = toPixels(p);
  // Here size is a diameter already in pixels, so it is halved but not converted; the radius stays
  // at least 1.
  renderer_->drawCircle(c.x, c.y, std::max(size * 0.5f, 1.0f), false);
}

}  // namespace tess
