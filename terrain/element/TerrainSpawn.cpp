/*
 * Turns an outline, or the triangles of a saved scene, into a terrain element with a body and
 * mesh. Both ways have the body functions build a TerrainBody first and then pass it to adopt, so
 * a refused shape leaves the element side untouched. terrain_create does not yet set the kind, so
 * its caller follows it with terrain_init, while terrain_restore makes that call itself.
 * terrain_init needs a body already in place and goes through a temporary record whose results it
 * copies back.
 */
#include "terrain/element/TerrainSpawn.h"

#include <utility>

#include "core/Game.h"
#include "core/Physics.h"
#include "terrain/body/TerrainBody.h"
#include "terrain/element/MapTerrain.h"

namespace tess {

namespace {
constexpr const char* kWorldLayer = "Instances";

/// Hands a built body, mesh and triangulation to the element, which owns them from then on.
void adopt(map_terrain& t, TerrainBody& built, double texture, PhysicsWorld& physics) {
  // A body from terrain_create was built before its element existed, so its owner can only be set
  // here.
  physics.setOwner(built.body, t.handle().packed());
  t.body = built.body;
  t.vBuff = built.vBuff;
  t.vEdge = built.vEdge;
  t.tex = built.tex;
  t.textureId = texture;
  t.vertexCount = built.vertexCount;
  t.fixtureCount = built.fixtureCount;
  t.phy_density = built.phy_density;
  t.phy_friction = built.phy_friction;
  t.phy_restitution = built.phy_restitution;
  t.poly_lastX = built.poly_lastX;
  t.poly_lastY = built.poly_lastY;
  // Only the two lists are moved out of the record; terrain_create still reads its x and y after
  // this call.
  t.local = std::move(built.local);
  t.triangles = std::move(built.triangles);
}
}  // namespace

map_terrain* terrain_create(Engine& engine, const Path& path, double texture, double density, double friction,
                            double restitution) {
  World& world = engine.world();
  PhysicsWorld* physics = scenePhysics(world);
  if (!physics) return nullptr;
  const ImageId image = terrain_textureImage(engine.images(), texture);
  std::optional<TerrainBody> built = terrain_create(*physics, engine.renderer(), engine.images(), engine.random(),
                                                    path, image, density, friction, restitution);
  if (!built) return nullptr;

  LayerId layer = engine.layerId(kWorldLayer);
  // Made only once the body exists, so a refused outline leaves no empty element behind; an
  // unknown layer name falls back to layer 0.
  auto* t = world.create<map_terrain>(float(built->x), float(built->y), layer == kNone ? 0 : layer);
  adopt(*t, *built, texture, *physics);
  // Made while stopped the body stands still until the terrain knows its kind (terrain_init).
  t->var_start_x = t->var_undoPos_x = float(built->x);
  t->var_start_y = t->var_undoPos_y = float(built->y);
  return t;
}

bool terrain_restore(map_terrain& terrain, const Path& outline, double texture, int isDynamic, double density,
                     double friction, double restitution, double speedX, double speedY, const PointList& local,
                     const std::vector<int>& triangles, float bodyAngle) {
  Engine& engine = terrain.engine();
  PhysicsWorld* physics = terrain.physics();
  if (!physics) return false;
  const ImageId image = terrain_textureImage(engine.images(), texture);
  std::optional<TerrainBody> built =
      terrain_createFromTriangles(*physics, engine.renderer(), engine.images(), Vec2{terrain.x, terrain.y}, local,
                                  triangles, image, density, friction, restitution, terrain.handle().packed());
  if (!built) return false;
  // Has to come before terrain_init, which returns at once when the terrain has no body.
  adopt(terrain, *built, texture, *physics);
  // Turned before terrain_init, which records the body's angle in poly_lastRot.
  physics->setAngle(terrain.body, bodyAngle);
  terrain_init(terrain, isDynamic, outline, density, friction, restitution, speedX, speedY);
  terrain.var_start_angle = bodyAngle;
  // terrain_init has just written this flag from its record, so a restored terrain can be marked
  // as kept only afterwards.
  terrain.var_isConsisting = 1;
  return true;
}

void terrain_init(map_terrain& terrain, int isDynamic, const Path& path, double density, double friction,
                  double restitution, double speedX, double speedY) {
  PhysicsWorld* physics = terrain.physics();
  if (!physics || !physics->exists(terrain.body)) return;
  const bool running = terrain.state().simulationIsRunning != 0;

  // The body functions work on their own record of the terrain; the element takes the result.
  TerrainBody rec;
  // Only these three go in; what is not copied back below, such as the triangles and vertexCount,
  // stays as adopt left it.
  rec.body = terrain.body;
  rec.vBuff = terrain.vBuff;
  rec.tex = terrain.tex;
  terrain_init(*physics, running, rec, isDynamic, path, density, friction, restitution, speedX, speedY);

  terrain.path = std::move(rec.path);
  terrain.pathStart = std::move(rec.pathStart);
  terrain.polygon = std::move(rec.polygon);
  terrain.isDynamic = rec.isDynamic;
  terrain.phy_density = rec.phy_density;
  terrain.phy_friction = rec.phy_friction;
  terrain.phy_restitution = rec.phy_restitution;
  terrain.start_speedX = rec.start_speedX;
  terrain.start_speedY = rec.start_speedY;
  terrain.poly_lastX = rec.poly_lastX;
  terrain.poly_lastY = rec.poly_lastY;
  terrain.poly_lastRot = terrain.bodyAngleCcw();
  terrain.var_start_x = terrain.var_undoPos_x = float(rec.poly_lastX);
  terrain.var_start_y = terrain.var_undoPos_y = float(rec.poly_lastY);
  terrain.var_isConsisting = rec.isConsisting;
  terrain.followBody();
}

}  // namespace tess
