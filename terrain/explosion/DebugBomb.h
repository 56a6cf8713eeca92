#pragma once
// map_debug_bomb: the developer's test bomb, dropped at the pointer by the Enter key. Two seconds
// later it sets off an implosion of a random radius that pulls items in and throws dynamic
// terrain without carving craters, and removes itself. It has a small round body that falls
// while the simulation runs; nothing can focus, drag or delete it.
#include "core/Element.h"

namespace tess {

/// The developer's test bomb.
class map_debug_bomb : public map {
 public:
  int rad = 0;  ///< blast radius, a whole number from 200 to 600 drawn at creation

  void onCreate() override;
  void onMain() override;
  void onTimer(int index) override;
  void dump(nlohmann::json& out) const override;
};

}  // namespace tess
