#pragma once
// map_item_utils_bomb: the bomb, a rigid item that goes off during a run, by its fuse (a set time
// after the start, or after its creation for a bomb thrown off during the run) or on touching
// another element. Going off it makes an explosion of its radius, optionally releases a ball of
// liquid of that radius, sets nearby timed bombs off shortly after, and throws off a fresh bomb
// with one explosion fewer to come while any are left; then it is removed (and comes back at the
// stop when it belongs to the edited scene).
#include "items/Item.h"

namespace tess {

/// The bomb.
class map_item_utils_bomb : public map_item {
 public:
  double expTimer = 0;    ///< fuse length in frames (the panel's seconds × R)
  double expRad = 0;      ///< explosion radius, world pixels
  int expWater = 0;       ///< 1: release liquid when going off
  int expKiller = 0;      ///< 1: the explosion carves craters into terrain
  int expColorIndex = 0;  ///< the liquid's colour, an index of water_colors
  int expNumber = 1;      ///< explosions still to come from this bomb and its successors, this one included
  int expContact = 0;     ///< 1: goes off on contact instead of by its fuse
  int expImEx = 0;        ///< the explosion's push: 1 pushes items away, 0 pulls them in
  double exp_i = 0;       ///< fuse counter in running frames

  void onCreate() override;
  void onMain() override;
  void onContact(map& other) override;
  void onContactScenery(Entity& other) override;
  void onDraw(int camera) override;
  void applyPanel() override;
  void loadPanel() override;
  /// The panel's fuse, radius, number, check boxes and colour, and the fuse counter.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;
  void dump(nlohmann::json& out) const override;

  /// Goes off: body off, the liquid ball, the chain, the explosion, the successor, removal.
  void explode();
};

/// The bomb panel's sliders: the fuse in seconds, the radius in pixels, the number of explosions.
inline constexpr Range kBombTimerRange{0.1, 10};
inline constexpr Range kBombRadiusRange{50, 1000};
inline constexpr int kBombNumberMax = 5;

/// Frames before its own fuse a timed bomb near an exploding one is set to: it goes off on the
/// 17th main phase from then on.
inline constexpr double kBombChainLead = 15;

}  // namespace tess
