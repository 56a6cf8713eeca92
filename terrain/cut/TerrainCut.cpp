#include "terrain/cut/TerrainCut.h"

#include <string>

#include "core/Element.h"
#include "core/Game.h"
#include "core/geometry/PolygonSplit.h"
#include "platform/core/Log.h"
#include "terrain/body/TerrainFill.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"

namespace tess {

namespace {

/// Puts points every TERRAIN_POINT_DIST or more along each edge a piece was closed with, in the
/// order the walk closed them, so that later cuts and craters find points along the cut.
void fillCutEdges(Path& piece, const std::vector<int>& edges, double pointDist, Random& random) {
  int added = 0;
  for (int e : edges) {
    const int before = piece.count();
    terrain_fillLongDistances(piece, e + added, pointDist, random);
    added += piece.count() - before;
  }
}

}  // namespace

int terrain_cut(Engine& engine, double x1, double y1, double x2, double y2, map_terrain& terrain,
                std::vector<Handle>& ids_new, std::vector<Handle>& ids_old) {
  const SharedState& s = static_cast<Game&>(*engine.client()).state();
  terrain.syncPolygon();

  PolygonSplit split;
  polygon_split(terrain.polygon, x1, y1, x2, y2, split);
  for (int k = 0; k < split.unclosed; ++k) engine.dialogs().blockingMessage(kCutEndlessLoop);
  if (split.result != SplitResult::Cut) return 0;

  const int isDynamic = terrain.isDynamic;
  const double density = terrain.phy_density, friction = terrain.phy_friction;
  const double restitution = terrain.phy_restitution;
  const double speedX = isDynamic ? terrain.start_speedX : 0, speedY = isDynamic ? terrain.start_speedY : 0;

  // The pieces first: a terrain none of whose pieces the body functions take stays as it is.
  const size_t firstNew = ids_new.size();
  for (size_t k = 0; k < split.pieces.size(); ++k) {
    Path& piece = split.pieces[k];
    fillCutEdges(piece, split.cutEdges[k], s.TERRAIN_POINT_DIST, engine.random());
    map_terrain* made = terrain_create(engine, piece, s.terrainTexture, density, friction, restitution);
    if (!made) {
      debugLog("terrain_cut: a piece of " + std::to_string(piece.count()) + " points was refused");
      continue;
    }
    terrain_init(*made, isDynamic, piece, density, friction, restitution, speedX, speedY);
    ids_new.push_back(made->handle());
  }
  if (ids_new.size() == firstNew) return 0;

  ids_old.push_back(terrain.handle());
  terrain.cuttedTerrain = 1;
  mapInst_deleteOrDeactivate(terrain, 0);
  return 1;
}

}  // namespace tess
