#pragma once
// logic_terrainCreator: the terrain drawing tool. While one of the two terrain panels is open it
// samples the pointer held down in the world into an outline, a point each time the pointer has
// travelled TERRAIN_POINT_DIST screen pixels from the last sample, shows the outline filled in
// translucent amber (the accent) as it grows, and on "Save Terrain" turns it into a static or dynamic terrain
// element with the material and start velocity shown in the panel. It keeps the limits of at
// most TERRAIN_MAX terrain elements and TERRAIN_MAX_POINTS points an outline.
#include <optional>
#include <string>

#include "core/GameObject.h"
#include "core/geometry/Path.h"

namespace tess {

class map_terrain;

/// The terrain drawing tool (one in the sandbox scene).
class logic_terrainCreator : public GameObject {
 public:
  std::optional<Path> path;        ///< the outline being drawn, or none
  float lastPointX = -10;          ///< last pointer position taken as a sample (kept between outlines)
  float lastPointY = -10;          ///< last pointer position taken as a sample (kept between outlines)
  BufferId vBuff_preview = kNone;  ///< the preview triangles in world coordinates
  int updateVertexBuffer = 0;      ///< the preview must be rebuilt
  int vertexBufferExists = 0;      ///< the preview holds a mesh of the current outline

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onTimer(int index) override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Begins a new outline, or discards the one being drawn.
  void startTerrainPath();
  /// Drops the outline being drawn, if any.
  void clearTerrainPath();
  /// Samples the pointer into the outline (every frame).
  void addTerrainPoint();
  /// Turns the outline into a static terrain with the static panel's material.
  map_terrain* saveStaticTerrain();
  /// Turns the outline into a dynamic terrain with the dynamic panel's material and speeds.
  map_terrain* saveDynamicTerrain();
  /// Rebuilds the preview from the outline.
  void buildTerrainPreview();
  /// Removes up to nine of the newest points.
  void undoTerrainPoints();

  /// Number of points of the outline being drawn (0 without one).
  int pointCount() const { return path ? path->count() : 0; }

 private:
  map_terrain* saveTerrain(int isDynamic);
};

/// The scene's drawing tool, or nullptr.
logic_terrainCreator* terrainCreator(World& world);
/// The scene's drawing tool, made on the world layer if the scene has none yet.
logic_terrainCreator& ensureTerrainCreator(Engine& engine);
/// Number of terrain elements that count for the limit (live and active).
int terrain_count(World& world);
/// A limit message ("MAX TERRAINS", "MAX LENGTH"): red, scale 2, for `steps` frames, from the
/// bottom-right corner of the world view drifting 2 pixels a frame up and to the right.
void terrain_showLimit(Engine& engine, const std::string& text, int steps);

}  // namespace tess
