/*
 * Forwards liquid requests from game code to the LiquidWorld behind the scene's first logic_water,
 * looked up afresh on each request so that no pointer to it is kept here. Flags held as doubles go
 * through liquid_flagBits on the way. When the lookup fails, creation is refused, getters and
 * counts give 0 and setters drop their value. The box delete alone starts from logic_physics,
 * since it must also work with a liquid host of another class.
 */
#include "liquid/LiquidOps.h"

#include "core/Physics.h"
#include "liquid/Water.h"

namespace tess {

namespace {

LiquidWorld* liquidOf(World& world) {
  logic_water* w = world.first<logic_water>();
  return w ? &w->liquid() : nullptr;
}

}  // namespace

uint32_t liquid_flagBits(double flags) {
  // Negating the comparison catches NaN as well as negatives, and the upper bound is the largest
  // uint32_t; casting a double outside that range would be undefined. 288.7 gives 288.
  if (!(flags >= 0) || flags > 4294967295.0) return 0;
  return uint32_t(flags);
}

bool liquid_createParticle(World& world, double flags, float x, float y, float vx, float vy, Color color) {
  LiquidWorld* l = liquidOf(world);
  return l && l->createParticle(liquid_flagBits(flags), x, y, vx, vy, color);
}

int liquid_createGroup(World& world, double flags, double groupFlags, float x, float y, float angle, float vx,
                       float vy, float angularVelocity, Color color, float strength, const LiquidShape& shape) {
  LiquidWorld* l = liquidOf(world);
  if (!l) return 0;
  LiquidGroupDef g;
  g.flags = liquid_flagBits(flags);
  g.groupFlags = liquid_flagBits(groupFlags);
  g.x = x;
  g.y = y;
  g.angle = angle;
  g.vx = vx;
  g.vy = vy;
  g.angularVelocity = angularVelocity;
  g.color = color;
  g.strength = strength;
  g.shape = shape;
  return l->createGroup(g, scenePhysics(world));
}

int liquid_deleteBox(World& world, float cx, float cy, float halfWidth, float halfHeight) {
  // Through the liquid the physics world steps, so that whatever liquid the scene runs is the
  // one the stop clears.
  logic_physics* p = world.first<logic_physics>();
  LiquidHost* host = p ? p->liquid() : nullptr;
  if (!host) return 0;
  if (auto* w = dynamic_cast<logic_water*>(host)) return w->liquid().deleteBox(cx, cy, halfWidth, halfHeight);
  // Any other host takes corners instead of centre and halves: centre (100, 50) with halves 20 and
  // 10 becomes (80, 40) to (120, 60).
  host->liquid_deleteBox(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
  return 0;
}

int liquid_deleteCircle(World& world, float cx, float cy, float radius) {
  LiquidWorld* l = liquidOf(world);
  return l ? l->deleteCircle(cx, cy, radius) : 0;
}

int liquid_count(World& world) {
  LiquidWorld* l = liquidOf(world);
  return l ? l->count() : 0;
}

int liquid_draw(World& world, double mask, ImageId image, int frame) {
  logic_water* w = world.first<logic_water>();
  return w ? w->drawLiquid(liquid_flagBits(mask), image, frame) : 0;
}

float liquid_getDamping(World& world) {
  LiquidWorld* l = liquidOf(world);
  return l ? l->damping() : 0;
}

void liquid_setDamping(World& world, float damping) {
  if (LiquidWorld* l = liquidOf(world)) l->setDamping(damping);
}

float liquid_getDensity(World& world) {
  LiquidWorld* l = liquidOf(world);
  return l ? l->density() : 0;
}

void liquid_setDensity(World& world, float density) {
  if (LiquidWorld* l = liquidOf(world)) l->setDensity(density);
}

}  // namespace tess
