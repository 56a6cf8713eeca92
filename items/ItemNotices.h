#pragma once
// What an item raises for the behaviours the Logic tools give it; the tools handle them.
#include "platform/scene/Handle.h"

namespace tess {

/// An item with a mover or a rotator runs its main phase: the mover steps, then the rotator.
struct ItemBehaviourStep {
  Handle item;
};

/// An item with a destroyer touched another element during the physics step.
struct ItemDestroyerContact {
  Handle item;
  Handle other;
};

}  // namespace tess
