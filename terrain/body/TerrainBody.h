#pragma once
// A piece of polygon terrain as the physics world and the renderer see it: one body of triangle
// fixtures (collision group 1) with its origin at the centroid of its triangles, a frozen
// textured mesh drawn with the body's pose, and the outline copies and material that the terrain
// element keeps. For a simple outline that centroid is the outline's own; for one that crosses
// itself it still lies inside the outline's bounds.
//
// terrain_create builds the body and the mesh from a closed outline; terrain_init then gives the
// new terrain its outline copies, material and start state. The terrain element owns the result
// and hands it to terrain_release when it goes.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Renderer.h"
#include "core/geometry/Path.h"
#include "core/geometry/PointList.h"

namespace tess {

/// Collision group of terrain, line terrain and rigid items: its members always collide.
constexpr int16_t kTerrainCollisionGroup = 1;

/// The body, mesh, outlines and material of one terrain element.
struct TerrainBody {
  BodyId body;                  ///< one body of triangle fixtures; its origin is the triangles' centroid
  BufferId vBuff = kNone;       ///< frozen mesh, positions relative to the body origin
  BufferId vEdge = kNone;       ///< dynamic terrain: a thin light rim along the outline, likewise
  ImageId tex = kNone;          ///< texture the mesh samples, repeating (kNone: untextured)
  int vertexCount = 0;          ///< vertices in vBuff, three a triangle
  int fixtureCount = 0;         ///< triangles that became fixtures (slivers the physics refuses are skipped)
  double x = 0, y = 0;          ///< element position: the body position at creation
  Path path;                    ///< outline that follows the body
  Path pathStart;               ///< outline in the start pose
  PointList polygon;            ///< points of path, in drawing order
  int isDynamic = 0;            ///< 0 static terrain, 1 dynamic terrain
  double phy_density = 0;       ///< density the body was built with
  double phy_friction = 0;      ///< friction the body was built with
  double phy_restitution = 0;   ///< restitution the body was built with
  double start_speedX = 0;      ///< velocity a dynamic terrain starts a run with, px/step
  double start_speedY = 0;      ///< velocity a dynamic terrain starts a run with, px/step
  double poly_lastX = 0;        ///< body position at the last outline sync
  double poly_lastY = 0;        ///< body position at the last outline sync
  int isConsisting = 1;         ///< 1 made while stopped, 0 made during a run (var_isConsisting)
  /// The corners the fixtures are made of, px relative to the body origin, as they were handed
  /// to the physics (single precision values); a saved scene rebuilds the body from them.
  PointList local;
  /// The triangles as index triples into `local`, screen-clockwise, in the order bound.
  std::vector<int> triangles;
};

/// Image of a terrain texture id (72 gives "tex_72"); a missing one gets the store's placeholder.
ImageId terrain_textureImage(ImageStore& images, double terrainTexture);

/// Builds the body and frozen mesh of a closed outline (either sense) textured with `texture`;
/// nothing (and nothing created, one line in the log) for fewer than 3 points, non-finite points,
/// triangles of no area together, no triangle the physics takes, or (dynamic) no rotational
/// inertia. Density 0 makes a static body, any other a dynamic one. The caller keeps the path.
std::optional<TerrainBody> terrain_create(PhysicsWorld& world, Renderer& renderer, const ImageStore& images,
                                          Random& random, const Path& path, ImageId texture, double density,
                                          double friction, double restitution, uint64_t owner = 0);

/// Builds the body at `origin` (px) from triangles given as corners relative to the origin and
/// index triples into them (as terrain_create made them: a saved scene keeps both), with a mesh
/// textured by `texture`. Nothing, and nothing created, when no triangle is one the physics
/// takes or an index lies outside the corners.
std::optional<TerrainBody> terrain_createFromTriangles(PhysicsWorld& world, Renderer& renderer,
                                                       const ImageStore& images, Vec2 origin, const PointList& local,
                                                       const std::vector<int>& triangles, ImageId texture,
                                                       double density, double friction, double restitution,
                                                       uint64_t owner = 0);

/// Gives a new terrain its outline copies, kind, material and start state; a dynamic terrain made
/// while stopped waits with an inactive body, one made during a run moves at once. The caller keeps the path.
void terrain_init(PhysicsWorld& world, bool simulationIsRunning, TerrainBody& terrain, int isDynamic,
                  const Path& path, double density, double friction, double restitution, double speedX,
                  double speedY);

/// Draws the mesh with the body's translation and rotation in one call, texture repeating.
void terrain_drawMesh(const TerrainBody& terrain, const PhysicsWorld& world, Renderer& renderer);

/// Frees the static buffer, destroys the body and empties the outlines; a second call does nothing.
void terrain_release(TerrainBody& terrain, PhysicsWorld& world, Renderer& renderer);

}  // namespace tess
