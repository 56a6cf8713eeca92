#pragma once
// map_item_utils_engine: a rigid item that pushes itself forward with a steady force while the
// simulation runs; joined to other items it drives vehicles and contraptions. The thrust points
// along the engine's own facing (to the right at angle 0) and turns with it. Three locks hold
// its angle, its x or its y during a run; the position locks act after the thrust, so a pinned
// engine keeps its place however hard it pushes. Its flame animates only while running.
//
// Panel edits reach an engine placed while stopped only while stopped; an engine placed during a
// run takes them at any time, in that run and in later ones.
#include "items/Item.h"

namespace tess {

/// The engine element.
class map_item_utils_engine : public map_item {
 public:
  float engine_force = 0;   ///< thrust, in the physics world's force unit (N)
  float engine_rot = 0;     ///< body angle set from the panel, degrees clockwise on screen
  int engine_fixedRot = 0;  ///< 1: the body does not turn
  int engine_fixedX = 0;    ///< 1: the horizontal position is pinned during a run
  int engine_fixedY = 0;    ///< 1: the vertical position is pinned during a run
  float engine_x = 0, engine_y = 0;  ///< the pinned position
  int force_gui2here = 0;   ///< 1: the panel reaches the engine during runs too (placed while running)

  void onCreate() override;
  void onMain() override;
  void applyPanel() override;
  void loadPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The panel's thrust, angle and locks (and whether the panel reaches it during runs).
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// One running frame: the thrust along the facing, then the position locks.
  void thrustStep();
};

/// The engine panel's sliders: the thrust and the body angle.
inline constexpr Range kEngineForceRange{0.01, 40};
inline constexpr Range kEngineAngleRange{0, 360};

/// Material of the engine's body: light painted metal that grips a little.
inline constexpr float kEngineDensity = 0.1f, kEngineFriction = 0.5f, kEngineRestitution = 0.1f;

}  // namespace tess
