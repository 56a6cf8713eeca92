#pragma once
// The liquid operations: the only way the rest of the game reaches the scene's liquid. Sources,
// rain, geometry spawners and bombs make liquid through them, despawners, the stop and the delete
// brush remove it, the world-settings panel tunes it. Units are the game's: world pixels, pixels
// per second, degrees clockwise on screen for a group's turn and spin. Kind and group flags come
// as the shared state keeps them (numbers) and are turned into flag bits here. In a scene without
// a liquid world (the main menu) every operation does nothing and counts nothing.
#include <cstdint>

#include "core/SceneData.h"
#include "platform/liquid/LiquidWorld.h"

namespace tess {

class World;

/// One particle at (x, y) moving with (vx, vy); false when refused (liquid full, no liquid).
bool liquid_createParticle(World& world, double flags, float x, float y, float vx, float vy, Color color);
/// A block filling `shape` centred on (x, y), turned by `angle`, moving with (vx, vy) and spinning
/// with `angularVelocity` about its centre; returns the number of particles made.
int liquid_createGroup(World& world, double flags, double groupFlags, float x, float y, float angle, float vx,
                       float vy, float angularVelocity, Color color, float strength, const LiquidShape& shape);
/// Deletes every particle inside the axis-aligned box; returns how many.
int liquid_deleteBox(World& world, float cx, float cy, float halfWidth, float halfHeight);
/// Deletes every particle inside the circle; returns how many.
int liquid_deleteCircle(World& world, float cx, float cy, float radius);
/// Number of particles that exist now.
int liquid_count(World& world);
/// Draws every particle whose kind flags hold all bits of `mask`, as the image frame tinted with
/// the particle's own colour, in one draw call; returns how many were drawn.
int liquid_draw(World& world, double mask, ImageId image, int frame);

/// The damping and density the world settings offer (and a saved scene may set).
inline constexpr Range kLiquidDampingRange{0.1, 2};
inline constexpr Range kLiquidDensityRange{0.01, 2};

/// Damping of the liquid (1 at scene start).
float liquid_getDamping(World& world);
/// Sets the damping.
void liquid_setDamping(World& world, float damping);
/// Density of the liquid (0.5 at scene start).
float liquid_getDensity(World& world);
/// Sets the density.
void liquid_setDensity(World& world, float density);

/// Kind or group flags as bits: a stored number truncated, anything unusable (negative, too
/// large, not a number) as no bits.
uint32_t liquid_flagBits(double flags);

}  // namespace tess
