#pragma once
// map_static_rain: the rain of the sandbox scene. One instance is placed with the scene and
// lives as long as it; it is not an element (nothing places, focuses, drags or deletes it). When
// switched on in its panel it lets liquid fall over the world's whole width while the simulation
// runs: every floor(R − strength) + 2 running frames a shower of four single drops, or, when its
// size is above 1, one solid square block. Its values live as long as the scene, panel open or
// not; the panel shows them again whenever it opens.
#include "core/GameObject.h"
#include "core/SceneData.h"

namespace tess {

/// The rain singleton.
class map_static_rain : public GameObject {
 public:
  int rain_isActive = 0;          ///< 1 = rain on
  double rain_type = 0;           ///< kind flags of all rain liquid (water_flag at creation)
  double rain_amount = 0;         ///< strength: higher showers more often
  double rain_size = 0;           ///< 1 or less: drops; above 1: half side of a block, px
  double rain_spdX = 0;           ///< start velocity of drops and blocks, px/s
  double rain_spdY = 0;
  double rain_groupType = 1;      ///< group flags of the blocks: solid
  double rain_groupDir = 0;       ///< turn of each block, degrees clockwise on screen
  double rain_groupAngSpd = 0;    ///< start spin of each block, degrees per second
  int rain_colorIndex = 0;        ///< index into water_colors
  double rain_i = 0;              ///< frame counter of the shower cycle; never reset

  void onCreate() override;
  void onEnd() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// The rain's values as a section of a saved scene, and back (each checked; a wrong one keeps
  /// the value the rain has at scene start).
  void saveScene(SceneWriter& out) const;
  void loadScene(SceneReader& in);
  /// The values of a new scene: off, and every value as at creation.
  void resetValues();

  /// Copies the rain into its panel's widgets; nothing when that panel is not shown.
  void loadPanel();
  /// Copies the rain panel's widgets into the rain; nothing when that panel is not shown.
  void applyPanel();
  /// One running frame of the shower cycle: counts, and showers when the count is up.
  void emitRain();
  /// One shower: four drops, or one block when the size is above 1.
  void shower();
};

/// Drops enter this far above the world's top edge, blocks (by their centre) this far, px.
inline constexpr float kRainDropY = -25, kRainBlockY = -50;
/// Height at which the scene shows the rain's image, just below the world's top edge, px.
inline constexpr float kRainImageY = 70;

}  // namespace tess
