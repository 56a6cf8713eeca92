#pragma once
// The item pile: a shared scene of many physics objects of all eight kinds in a static basin,
// built by one function for the tests and the benchmark. The items are kept elements placed as
// if while stopped (bodies inactive); a start drops them into the basin.
#include <vector>

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Handle.h"

namespace tess {

class Engine;

/// What item_buildPile made.
struct ItemPile {
  BodyId ground;              ///< the static basin: a floor and two walls, collision group 1
  float floorTop = 0;         ///< y of the floor's top face
  float left = 0, right = 0;  ///< inner faces of the two walls
  std::vector<Handle> items;  ///< the physics objects, in creation order
};

/// Builds the basin along the bottom of the world (the scene left of the panel column) and up to `count` physics objects above it,
/// packed in rows from the floor upward (as many as fit in the scene). Items get density 1,
/// friction 0.6 and restitution 0.1 for their start; tall blocks lie on their side.
ItemPile item_buildPile(Engine& engine, int count);

}  // namespace tess
