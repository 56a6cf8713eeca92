#include "terrain/element/MapTerrain.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Physics.h"
#include "core/SandboxController.h"
#include "core/geometry/Polygon.h"
#include "terrain/element/TerrainSpawn.h"

namespace tess {

namespace {

/// Flat x0, y0, x1, y1 ... of a path, for the dump.
nlohmann::json pathJson(const Path& p) {
  nlohmann::json a = nlohmann::json::array();
  for (const PathPoint& q : p.points()) {
    a.push_back(q.x);
    a.push_back(q.y);
  }
  return a;
}

/// The periodic outline sync of a dynamic terrain runs when its counter was past this.
constexpr double kSyncThreshold = R * 0.5;
/// A drag samples the pointer on every this many frames, for the throw.
constexpr int kGrabSampleFrames = 10;
/// The throw's velocity per pixel of pointer travel since the last sample.
constexpr double kThrowFactor = 0.2;
constexpr float kMarkerRadius = 10;

}  // namespace

// --- creation and removal -----------------------------------------------------------------

void map_terrain::onCreate() {
  map::onCreate();
  par_isGrabable = par_isDeletable = par_isFocusable = kHitPolygon;
  par_isPhysics = 1;
  par_skip_onGrab = 1;
  isDynamic = 0;
  path.clear();
  pathStart.clear();
  polygon.clear();
  phy_density = phy_friction = phy_restitution = 0;
  start_speedX = start_speedY = 0;
  grabDiffX = grabDiffY = 0;
  grab_i = 0;
  grab_lastX = grab_lastY = 0;
  poly_lastX = poly_lastY = poly_lastRot = 0;
  poly_i = 0;
  cuttedTerrain = explodedTerrain = 0;
}

void map_terrain::onDestroy() {
  // The base removes the joint records naming this terrain and destroys its body.
  map::onDestroy();
  if (vBuff != kNone) renderer().freeStaticBuffer(vBuff);
  if (vEdge != kNone) renderer().freeStaticBuffer(vEdge);
  vBuff = kNone;
  vEdge = kNone;
  vertexCount = 0;
  path.clear();
  pathStart.clear();
  polygon.clear();
}

void map_terrain::onActivate() {
  map::onActivate();
  // Removal switched the body off. Brought back by a stop or an undo, a static terrain is solid
  // again at once; a dynamic one waits for the next start.
  PhysicsWorld* w = physics();
  if (w && w->exists(body)) w->setActive(body, !isDynamic || state().simulationIsRunning != 0);
}

// --- outline ------------------------------------------------------------------------------

double map_terrain::bodyAngleCcw() const {
  PhysicsWorld* w = physics();
  return (w && w->exists(body)) ? -double(w->angle(body)) : 0.0;
}

void map_terrain::syncPolygon() {
  poly_i = 0;
  PhysicsWorld* w = physics();
  if (w && w->exists(body)) {
    const Vec2 p = w->position(body);
    const double a = bodyAngleCcw();
    path.translate(p.x - poly_lastX, p.y - poly_lastY);
    // The body turns about its origin, the centroid of its triangles when it was made.
    path.rotate(a - poly_lastRot, p.x, p.y);
    poly_lastRot = a;
    poly_lastX = p.x;
    poly_lastY = p.y;
  }
  polygon_from_path(path, polygon);
}

// --- main phase ---------------------------------------------------------------------------

void map_terrain::onMain() {
  map::onMain();
  PhysicsWorld* w = physics();
  if (!w || !w->exists(body) || !active()) return;
  const bool running = state().simulationIsRunning != 0;

  if (onGame_begin && isDynamic) {
    w->setActive(body, true);
    w->setLinearVelocity(body, Vec2{float(start_speedX), float(start_speedY)});
  }

  if (onGame_end) {
    // The base has put the body back to its start pose with zero velocities.
    w->setActive(body, !isDynamic);
    path.assign(pathStart);
    poly_lastRot = bodyAngleCcw();
    const Vec2 p = w->position(body);
    poly_lastX = p.x;
    poly_lastY = p.y;
    poly_i = 0;
  }

  const Vec2 ptr = game().pointerWorld();

  if (onGrab_begin) {
    const Vec2 p = w->position(body);
    grabDiffX = double(p.x) - ptr.x;
    grabDiffY = double(p.y) - ptr.y;
    w->setFixedRotation(body, true);
    grab_i = 0;
    grab_lastX = grab_lastY = 0;
  }

  if (onGrab) {
    if (grab_i % kGrabSampleFrames == 0) {
      grab_lastX = ptr.x;
      grab_lastY = ptr.y;
    }
    ++grab_i;
    if (mouse_get_camera(game()) == 0) {
      const Vec2 target = insideWorld(Vec2{float(ptr.x + grabDiffX), float(ptr.y + grabDiffY)});
      if (running) {
        // The body reaches the pointer in one step; a static body ignores it.
        const Vec2 p = w->position(body);
        w->setLinearVelocity(body, Vec2{target.x - p.x, target.y - p.y});
      } else {
        w->setPosition(body, target);
        followBody();
      }
    }
  }

  if (onGrab_end) {
    if (!running) notify(ElementPlaced{handle()});
    const Vec2 p = w->position(body);
    if (isDynamic) {
      w->setLinearVelocity(body, Vec2{float(kThrowFactor * (ptr.x - grab_lastX)),
                                      float(kThrowFactor * (ptr.y - grab_lastY))});
      w->setFixedRotation(body, false);
    } else {
      const double a = bodyAngleCcw();
      path.translate(p.x - poly_lastX, p.y - poly_lastY);
      path.rotate(a - poly_lastRot, p.x, p.y);
      poly_lastRot = a;
      poly_lastX = p.x;
      poly_lastY = p.y;
      w->setLinearVelocity(body, Vec2{0, 0});
      polygon_from_path(path, polygon);
    }
    if (!running) {
      // The start pose follows moves made in the editor.
      pathStart.translate(double(p.x) - var_start_x, double(p.y) - var_start_y);
      var_start_x = p.x;
      var_start_y = p.y;
    }
  }

  if (isDynamic) {
    const int old = poly_i++;
    if (old > kSyncThreshold) syncPolygon();
  }
}

// --- drawing ------------------------------------------------------------------------------

void map_terrain::onDraw(int camera) {
  // The base element's image, focus ring and arrow are not used: a terrain shows its mesh.
  GameObject::onDraw(camera);
  PhysicsWorld* w = physics();
  if (!w || !w->exists(body)) return;
  Renderer& r = renderer();
  if (vBuff != kNone) {
    const Vec2 p = w->position(body);
    // The renderer turns counterclockwise on screen, the body clockwise.
    r.drawStaticBuffer(vBuff, tex, true, p.x, p.y, -w->angle(body));
    // A dynamic terrain's light rim tells it from the still ones.
    if (vEdge != kNone) r.drawStaticBuffer(vEdge, kNone, false, p.x, p.y, -w->angle(body));
  }
  if (var_isConsisting == 0) {
    r.setColor(colors::red);
    r.drawCircle(x, y, kMarkerRadius, false);
    r.setColor(colors::black);
  }
  if (state().debug != 0) drawDebug();
}

void map_terrain::drawDebug() {
  Renderer& r = renderer();
  r.setColor(colors::red);
  r.drawText(x, y, std::to_string(path.count() * 2));
  const auto& pts = path.points();
  for (size_t i = 0; i < pts.size(); ++i) {
    const PathPoint& a = pts[i];
    const PathPoint& b = pts[(i + 1) % pts.size()];
    r.drawLine(float(a.x), float(a.y), float(b.x), float(b.y), 1);
    r.drawText(float(a.x), float(a.y), std::to_string(i));
  }
  r.setColor(colors::black);
}

// --- saved scenes ---------------------------------------------------------------------------

void map_terrain::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  out.integer("isDynamic", isDynamic);
  out.number("phy_density", phy_density);
  out.number("phy_friction", phy_friction);
  out.number("phy_restitution", phy_restitution);
  out.number("start_speedX", start_speedX);
  out.number("start_speedY", start_speedY);
  out.integer("texture", int64_t(textureId));
  // While running the outline to keep is the one of the start pose.
  out.path("outline", state().simulationIsRunning ? pathStart : path);
  out.numbers("local", local);
  std::vector<double> tris(triangles.begin(), triangles.end());
  out.numbers("triangles", tris);
}

void map_terrain::loadScene(SceneReader& in) {
  map::loadScene(in);
  const int limit = kSceneTerrainsPerMax * int(state().TERRAIN_MAX);
  if (world().count<map_terrain>() > limit) {
    in.fail("is one terrain more than a scene may hold (" + std::to_string(limit) + ", MAX TERRAINS)");
    return;
  }
  const int dynamic = in.flag("isDynamic", 0);
  const double density = in.number("phy_density", kTerrainDensityRange, 0);
  const double friction = in.number("phy_friction", kTerrainFrictionRange, 0.2);
  const double restitution = in.number("phy_restitution", kTerrainRestitutionRange, 0.2);
  const double speedX = in.number("start_speedX", kTerrainSpeedRange, 0);
  const double speedY = in.number("start_speedY", kTerrainSpeedRange, 0);
  const int texture = in.integer("texture", 0, 1000000, 72);
  if (!sandbox_hasTerrainTexture(engine().images(), texture))
    in.fail("texture " + std::to_string(texture) + " is not a terrain texture");
  Path outline;
  PointList corners;
  std::vector<double> tris;
  for (const char* key : {"outline", "local", "triangles"})
    if (!in.has(key)) in.fail(std::string("has no ") + key);
  in.path("outline", outline, 3, kTerrainMaxOutlinePoints, kSceneCoordRange);
  in.numbers("local", corners, 6, size_t(2 * (kTerrainMaxOutlinePoints + 1)), kSceneCoordRange);
  in.numbers("triangles", tris, 3, size_t(3 * (kTerrainMaxOutlinePoints + 1)), Range{0, 1e6});
  if (corners.size() % 2 != 0) in.fail("local has an odd count of coordinates");
  if (tris.size() % 3 != 0) in.fail("triangles is no list of index triples");
  std::vector<int> indices;
  for (double t : tris) {
    if (t != std::floor(t) || t >= double(pointList_count(corners))) {
      in.fail("has a triangle corner " + scene_numberText(t) + " that is not one of its " +
              std::to_string(pointList_count(corners)) + " corners");
      break;
    }
    indices.push_back(int(t));
  }
  if (!in.ok()) return;
  // The base has read the angle into the image angle; the body's is its negative.
  if (!terrain_restore(*this, outline, texture, dynamic, density, friction, restitution, speedX, speedY, corners,
                       indices, -angle))
    in.fail("has triangles that make no body");
}

void map_terrain::dump(nlohmann::json& out) const {
  map::dump(out);
  out["isDynamic"] = isDynamic;
  out["phy_density"] = phy_density;
  out["phy_friction"] = phy_friction;
  out["phy_restitution"] = phy_restitution;
  out["start_speedX"] = start_speedX;
  out["start_speedY"] = start_speedY;
  out["grabDiffX"] = grabDiffX;
  out["grabDiffY"] = grabDiffY;
  out["grab_i"] = grab_i;
  out["grab_lastX"] = grab_lastX;
  out["grab_lastY"] = grab_lastY;
  out["poly_lastX"] = poly_lastX;
  out["poly_lastY"] = poly_lastY;
  out["poly_lastRot"] = poly_lastRot;
  out["poly_i"] = poly_i;
  out["cuttedTerrain"] = cuttedTerrain;
  out["explodedTerrain"] = explodedTerrain;
  out["path"] = pathJson(path);
  out["pathStart"] = pathJson(pathStart);
  out["polygon"] = polygon;
  out["vertexCount"] = vertexCount;
  out["fixtureCount"] = fixtureCount;
  out["tex"] = tex;
}

}  // namespace tess
