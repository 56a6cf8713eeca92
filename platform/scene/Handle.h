#pragma once
// Handles address entities without pointers: a slot index and the slot's generation in the
// World's pool. A handle to something destroyed resolves to nothing.
#include "platform/core/HandlePool.h"

namespace tess {

/// Handle of an entity.
using Handle = Id<struct EntityTag>;

}  // namespace tess
