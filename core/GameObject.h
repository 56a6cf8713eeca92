#pragma once
// The base of the game's own entity classes: an entity that can reach the game (shared state,
// settings, services) it belongs to.
#include "core/Game.h"
#include "platform/scene/Entity.h"

namespace tess {

class GameObject : public Entity {
 public:
  Game& game() const { return static_cast<Game&>(*engine().client()); }
  SharedState& state() const { return game().state(); }
  Renderer& renderer() const { return engine().renderer(); }
  /// Raises a notice for the features that handle it (see core/Notices.h); handlers may
  /// answer in the notice's fields.
  template <class N>
  void notify(N&& notice) const {
    game().notices().raise(world(), notice);
  }
};

/// 1 when the dialog answer being delivered belongs to `id` and is positive (yes, or a
/// message acknowledged); 0 for any other dialog or a negative answer.
int question_async_dialog(const Engine& engine, int id);

}  // namespace tess
