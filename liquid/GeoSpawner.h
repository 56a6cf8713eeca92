#pragma once
// map_spawner_geo: an element that drops one ready-made block of liquid, a rectangle or a
// circle, at the moment a run starts. While stopped it shows the block's outline and an arrow
// for its start velocity; during a run it is invisible and cannot take focus. Placed during a
// run it is a one-shot: it starts itself a frame later, drops its block and removes itself.
#include <array>

#include "core/Element.h"
#include "platform/liquid/LiquidWorld.h"

namespace tess {

/// The geometry spawner element.
class map_spawner_geo : public map {
 public:
  double size = 200;          ///< base half-extent, px
  int geo_index = 0;          ///< shape: 0 rectangle, 1 circle
  double geo_dir = 0;         ///< turn of the block, degrees clockwise on screen
  double geo_speed_x = 0;     ///< start velocity, px/s (y down)
  double geo_speed_y = 0;
  double geo_speed_ang = 0;   ///< start spin, degrees per second
  double geo_scaleX = 1;      ///< scale of the rectangle's own x half-extent
  double geo_scaleY = 1;      ///< scale of its own y half-extent, and of the circle's radius
  int geo_color_index = 0;    ///< index into water_colors
  int geo_temp = 0;           ///< 1 = placed during a run: drops once and goes

  void onCreate() override;
  void onTimer(int index) override;
  void onMain() override;
  void onDraw(int camera) override;
  void loadPanel() override;
  void applyPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The panel's values with the shape and colour (a one-shot placed during a run is never kept).
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// The shape the block fills, in the block's own axes.
  LiquidShape blockShape() const;
  /// Drops the block at the element's position; returns the number of particles made.
  int dropBlock();
  /// The outline of the block as the preview draws it, in world coordinates, as one closed
  /// strip: 5 corners for the rectangle (the first repeated), 16 ring points for the circle
  /// (the last closing the ring). Returns how many points it wrote.
  int outline(std::array<Vec2, 16>& points) const;
};

/// Length of the preview's velocity arrow and the size of its head, px.
inline constexpr float kGeoArrowLength = 200, kGeoArrowHead = 35;

}  // namespace tess
