#pragma once
// The despawners: elements that take liquid away from an area at a fixed cycle while the
// simulation runs. map_deSpawner_box clears an axis-aligned rectangle, map_deSpawner_circle a
// disc; every floor(cycle · R) + 2 running frames, and between two clearings liquid flows
// through freely. Both show their area at all times as a translucent patch, kept in a render
// target, that grows more opaque the faster the cycle. The frame counter is never reset, so a
// second run carries on where the first left off.
#include "core/Element.h"

namespace tess {

/// The box despawner element.
class map_deSpawner_box : public map {
 public:
  double deSpawnBox_amount = 0;    ///< cycle, seconds
  double deSpawnBox_w = 1;         ///< half-width of the box, px
  double deSpawnBox_h = 1;         ///< half-height of the box, px
  double slider_min = 0;           ///< the cycle slider's left end, for the patch's opacity
  double slider_max = 0;           ///< its right end
  double deSpawnBox_i = 0;         ///< frame counter of the cycle
  TargetId surf_deSpawnerBox = kNone;  ///< the drawn patch

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onDraw(int camera) override;
  void loadPanel() override;
  void applyPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The cycle, the half-extents and the cycle's counter.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// One running frame of the cycle: counts, and clears the box when the count is up.
  void cycleStep();
  /// Draws the patch into the render target (creating and sizing it first).
  void renderPreview();
};

/// The circle despawner element.
class map_deSpawner_circle : public map {
 public:
  double deSpawnCircle_amount = 0;  ///< cycle, seconds
  double deSpawnCircle_rad = 1;     ///< radius of the disc, px
  double slider_min = 0;            ///< the cycle slider's left end, for the patch's opacity
  double slider_max = 0;            ///< its right end
  double deSpawnCircle_i = 0;       ///< frame counter of the cycle
  TargetId surf_deSpawnCircle = kNone;  ///< the drawn patch

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onDraw(int camera) override;
  void loadPanel() override;
  void applyPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The cycle, the radius and the cycle's counter.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// One running frame of the cycle: counts, and clears the disc when the count is up.
  void cycleStep();
  /// Draws the patch into the render target (creating and sizing it first).
  void renderPreview();
};

/// Opacity of a despawner's patch: 0.4 at the cycle slider's left end, 0.6 at its right end,
/// linear between. A despawner that never met its panel (both ends still equal) shows 0.4.
float despawner_patchAlpha(double amount, double sliderMin, double sliderMax);

}  // namespace tess
