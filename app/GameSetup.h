#pragma once
// The composition root: registers every entity class, every feature's notice handlers and both
// scenes, then starts the main menu.
#include <memory>

#include "core/Game.h"

namespace tess {

/// Registers every class and scene of the game and starts the main menu.
std::unique_ptr<Game> installGame(Engine& engine);

}  // namespace tess
