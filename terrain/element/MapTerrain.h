#pragma once
// map_terrain: the element of polygon terrain. It is made by terrain_create and terrain_init
// (TerrainSpawn.h) for a drawn outline or for a piece of a cut or crater. Its focus, grab and
// delete tests use its outline polygon (hit mode 2); it drags itself, so a terrain move makes no
// undo entry; and it keeps two copies of its outline in step with its body: `path`, which
// follows the body and from which `polygon` is made, and `pathStart`, the outline in the start
// pose. The polygon is what taps, cuts and craters act on, so it must cover where the body is.
//
// Angles kept here (poly_lastRot) are degrees counterclockwise on screen, the sense of paths;
// the physics body's own angle runs the other way.
#include <vector>

#include "core/Element.h"
#include "core/SceneData.h"
#include "core/geometry/Path.h"
#include "core/geometry/PointList.h"

namespace tess {

class PhysicsWorld;

/// The element of static and dynamic polygon terrain.
class map_terrain : public map {
 public:
  int isDynamic = 0;            ///< 0 static, 1 dynamic
  Path path;                    ///< outline following the body
  Path pathStart;               ///< outline in the start pose
  double phy_density = 0;       ///< material the body was built with
  double phy_friction = 0;      ///< material the body was built with
  double phy_restitution = 0;   ///< material the body was built with
  double start_speedX = 0;      ///< velocity a dynamic terrain starts each run with, px/step
  double start_speedY = 0;      ///< velocity a dynamic terrain starts each run with, px/step
  double grabDiffX = 0;         ///< body position minus pointer when a drag began
  double grabDiffY = 0;         ///< body position minus pointer when a drag began
  int grab_i = 0;               ///< frame counter of the current drag
  double grab_lastX = 0;        ///< pointer sampled every 10th frame of a drag
  double grab_lastY = 0;        ///< pointer sampled every 10th frame of a drag
  double poly_lastX = 0;        ///< body position at the last outline sync
  double poly_lastY = 0;        ///< body position at the last outline sync
  double poly_lastRot = 0;      ///< body angle (counterclockwise on screen) at the last outline sync
  int poly_i = 0;               ///< frame counter of the periodic outline sync
  BufferId vBuff = kNone;       ///< frozen mesh, positions relative to the body origin
  BufferId vEdge = kNone;       ///< dynamic terrain's light rim along the outline, likewise
  ImageId tex = kNone;          ///< texture of the mesh (kNone: untextured)
  int vertexCount = 0;          ///< vertices in vBuff
  int fixtureCount = 0;         ///< triangle fixtures of the body
  double textureId = 72;        ///< terrain texture id of the mesh (72 is "tex_72")
  PointList local;              ///< corners of the fixtures, px relative to the body origin
  std::vector<int> triangles;   ///< the fixtures' triangles, index triples into `local`

  void onCreate() override;
  void onDestroy() override;
  void onActivate() override;
  void onMain() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;
  /// Kind, material, start velocity, texture, the outline, and the triangles the body is made of
  /// (so that a loaded terrain has the very fixtures of the saved one, whatever the random
  /// triangulation would give today).
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// Brings `path` and `polygon` up to the body's current pose.
  void syncPolygon();
  /// The body angle counterclockwise on screen (0 without a body).
  double bodyAngleCcw() const;

 private:
  void drawDebug();
};

/// The terrain panels' sliders: friction, restitution, and the dynamic terrain's density and
/// start velocity (px per step).
inline constexpr Range kTerrainFrictionRange{0, 5};
inline constexpr Range kTerrainRestitutionRange{0, 2};
inline constexpr Range kTerrainDensityRange{0.1, 5};
inline constexpr Range kTerrainSpeedRange{-R, R};
/// Points of a terrain outline: crater pieces, the largest, stay under 3000.
inline constexpr int kTerrainMaxOutlinePoints = 2999;
/// A saved scene holds at most this many times TERRAIN_MAX terrains: a cut or a crater starts
/// below TERRAIN_MAX and may take the scene past it, never this far.
inline constexpr int kSceneTerrainsPerMax = 10;

}  // namespace tess
