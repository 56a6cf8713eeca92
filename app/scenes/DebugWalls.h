#pragma once
// The two test elements: bodies placed in a scene for testing the element framework and the
// physics world. No panel places them.
#include "core/Element.h"

namespace tess {

/// map_debug_wall: a fixed wall that can be dragged and deleted; kept from the start.
class map_debug_wall : public map {
 public:
  void onCreate() override;
  void onMain() override;
};

/// map_debug_wall1: a wall that circles, its velocity turning a little every frame.
class map_debug_wall1 : public map {
 public:
  float i = 0;  ///< phase of the velocity, radians

  void onCreate() override;
  void onMain() override;
  void dump(nlohmann::json& out) const override;
  /// The phase, so that a loaded wall circles on from where the saved one was.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;
};

}  // namespace tess
