#pragma once
// map_item_utils_creator: an element without a body that produces physics objects at its
// position while the simulation runs, one every ceil(T) + 1 running frames for an interval of
// T = timer·R frames, launching each with a set speed, direction and spin. With "Destroy" ticked
// each product dies after its lifetime. The creator owns the list of its products: it ages them,
// and at the stop it destroys every one that still exists, so nothing it made outlives the run.
// Products count as kept elements, so they never bring up the stop's keep-or-drop question.
//
// Its image turns forwards during a run and backwards while stopped; while focused it shows the
// launch direction as an arrow.
#include <string>
#include <vector>

#include "core/Element.h"
#include "core/SceneData.h"

namespace tess {

class map_item_box2D;

/// The creator element.
class map_item_utils_creator : public map {
 public:
  std::string creator_id;       ///< the physics-object class to produce (empty: none)
  double creator_timer = 0;     ///< interval between two products, seconds
  int creator_kill = 0;         ///< 1: products get a lifetime
  double creator_deathTimer = 0;  ///< lifetime of a product, seconds
  double creator_spd = 0;       ///< launch speed, px per step
  double creator_dir = 0;       ///< launch direction, degrees counter-clockwise from screen right
  double creator_angSpd = 0;    ///< launch spin, degrees per second clockwise on screen
  double creator_i = 0;         ///< frame counter of the production cycle
  std::vector<Handle> creator_instances;  ///< the products, in order of production (owned)

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onDraw(int camera) override;
  void applyPanel() override;
  void loadPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The panel's values, the class it produces (one of the physics objects, checked) and the
  /// cycle's counter; its products are never saved.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// One running frame of the production cycle: counts, and produces when the count is up.
  void productionStep();
  /// Makes one product at the creator's position and launches it; nullptr when the class is
  /// not a physics object.
  map_item_box2D* produce();
  /// One running frame of the products' ageing: each product with a lifetime that still takes
  /// part in the world grows one frame older, and those past their lifetime go.
  void lifetimeStep();
  /// Destroys every product that still exists and empties the list.
  void destroyProducts();
};

/// The creator panel's sliders, in the panel's order: interval and lifetime (seconds), launch
/// spin (degrees a second), speed (px a step) and direction (degrees).
inline constexpr Range kCreatorTimerRange{1, 20}, kCreatorDeathTimerRange{1, 40}, kCreatorAngSpdRange{0, 150},
                       kCreatorSpdRange{0, 150}, kCreatorDirRange{0, 360};

/// Length and head of the launch arrow a focused creator shows, world px.
inline constexpr float kCreatorArrowLength = 300, kCreatorArrowHead = 50;

}  // namespace tess
