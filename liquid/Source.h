#pragma once
// map_spawner_source: a point element that pours liquid while the simulation runs. Every
// floor(R − strength) + 2 running frames it emits once by its mode: a jet (0), a rotating jet
// (1), a sweeping jet (2), a ring of 15 (3), a fan of 10 (4) or a blob of radius 80 (5). Its
// image points the way it last poured. The emission counter and the turning phase are never
// reset, so a second run, or another mode, carries on where the last one left off.
#include "core/Element.h"

namespace tess {

/// The liquid source element.
class map_spawner_source : public map {
 public:
  double source_amount = 0;         ///< strength, 0 to R: higher emits more often
  double source_speed = 0;          ///< speed of emitted particles, px/s
  double source_dir = 0;            ///< direction, degrees counter-clockwise from screen right
  double source_type_rotSpeed = 0;  ///< turning speed of modes 1 to 4
  int source_color_index = 0;       ///< index into water_colors
  int source_type = 0;              ///< emission mode, 0 to 5
  double source_i = 0;              ///< frame counter of the emission cycle
  double source_type_currRot = 0;   ///< turning phase of modes 1 to 4 (radians in mode 2)

  void onCreate() override;
  void onMain() override;
  void loadPanel() override;
  void applyPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The panel's values with the mode and colour, and the cycle's counter and turning phase.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// One running frame of the emission cycle: counts, and emits when the count is up.
  void emissionStep();
  /// Emits once by the current mode and turns the image to match.
  void emit();
};

/// Number of emission modes.
inline constexpr int kSourceModes = 6;

}  // namespace tess
