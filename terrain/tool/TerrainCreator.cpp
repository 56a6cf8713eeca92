#include "terrain/tool/TerrainCreator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/Undo.h"
#include "platform/core/Log.h"
#include "terrain/body/TerrainFill.h"
#include "terrain/element/MapTerrain.h"
#include "terrain/element/TerrainSpawn.h"
#include "core/geometry/Plane.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/Triangulate.h"
#include "terrain/tool/TerrainPanels.h"
#include "ui/Messages.h"
#include "ui/TextUtil.h"

namespace tess {

namespace {

constexpr double kPreviewPacing = R * 0.5;      ///< preview rebuild interval without an outline
constexpr double kPreviewPacingPoints = 200;    ///< outline length at which rebuilds are slowest
constexpr int kUndoPoints = 9;
const Color kPreviewColour = Color::rgb(0xFFB23F, 217);  // the amber accent at alpha 0.85
const Color kLimitColour = colors::red;
constexpr float kLimitScale = 2, kLimitSpeed = 2, kLimitDir = 45;
constexpr float kCounterScale = 0.5f, kCounterSpeed = 4, kCounterDir = 225;
constexpr int kCounterSteps = int(R * 0.5);

// Material of a new terrain when no terrain panel can be read: the panels' defaults.
constexpr double kDefaultFriction = 0.2, kDefaultRestitution = 0.2, kDefaultDensity = 1;

/// Frames until the next preview rebuild for an outline of n points: from 1 frame for an empty
/// outline up to R × 0.5 for 200 points, so a long outline triangulates less often.
int previewInterval(int n) {
  const double frames = 1 + (kPreviewPacing - 1) * double(n) / kPreviewPacingPoints;
  return std::max(1, int(std::lround(frames)));
}

}  // namespace

// --- helpers ------------------------------------------------------------------------------

logic_terrainCreator* terrainCreator(World& world) { return world.first<logic_terrainCreator>(); }

logic_terrainCreator& ensureTerrainCreator(Engine& engine) {
  if (logic_terrainCreator* t = terrainCreator(engine.world())) return *t;
  LayerId inst = engine.layerId("Instances");
  return *engine.world().create<logic_terrainCreator>(0, 0, inst == kNone ? 0 : inst);
}

int terrain_count(World& world) { return world.count<map_terrain>(); }

void terrain_showLimit(Engine& engine, const std::string& text, int steps) {
  const SharedState& s = static_cast<Game&>(*engine.client()).state();
  const Fonts& fonts = engine.fonts();
  const float w = float(fonts.width(s.font_animation, text)) * kLimitScale;
  const float h = float(fonts.height(s.font_animation, text)) * kLimitScale;
  // The bottom-right corner of viewport 0, as a world point, less the size of the text.
  const Rect& port = engine.camera(0).port;
  const Vec2 corner = engine.displayToWorld(Vec2{port.x + port.w, port.y + port.h}, 0);
  draw_text_anim_ext(engine, text, steps, corner.x - w, corner.y - h, kLimitSpeed, kLimitDir, kLimitColour,
                     kLimitColour, kLimitColour, kLimitColour, 1, kLimitScale);
}

// --- lifecycle ----------------------------------------------------------------------------

void logic_terrainCreator::onCreate() {
  GameObject::onCreate();
  path.reset();
  lastPointX = lastPointY = -10;
  vBuff_preview = kNone;
  updateVertexBuffer = 0;
  vertexBufferExists = 0;
  timer[0] = int(kPreviewPacing);
}

void logic_terrainCreator::onDestroy() {
  GameObject::onDestroy();
  if (vBuff_preview != kNone) renderer().freeStaticBuffer(vBuff_preview);
  vBuff_preview = kNone;
  path.reset();
}

void logic_terrainCreator::onMain() {
  GameObject::onMain();
  addTerrainPoint();
  // Leaving the terrain panels discards an unfinished outline.
  if (!world().first<gui_layer_element_terrain>()) clearTerrainPath();
}

void logic_terrainCreator::onTimer(int index) {
  GameObject::onTimer(index);
  if (index != 0) return;
  if (!path) {
    timer[0] = int(kPreviewPacing);
    return;
  }
  timer[0] = previewInterval(path->count());
  if (updateVertexBuffer) {
    updateVertexBuffer = 0;
    buildTerrainPreview();
  }
}

// --- operations ---------------------------------------------------------------------------

void logic_terrainCreator::startTerrainPath() {
  Engine& e = engine();
  if (!path) {
    if (terrain_count(world()) < state().TERRAIN_MAX) {
      toast(e, "new Terrain");
      path.emplace();
    } else {
      terrain_showLimit(e, "MAX TERRAINS", 2 * R);
    }
  } else {
    toast(e, "reset Terrain");
    clearTerrainPath();
  }
}

void logic_terrainCreator::clearTerrainPath() {
  if (!path) return;
  path.reset();
  vertexBufferExists = 0;
}

void logic_terrainCreator::addTerrainPoint() {
  if (!path) return;
  const SharedState& s = state();
  if (s.viewLockState != 0) return;
  const Vec2 p = game().pointerWorld();
  if (!(double(p.x) < s.SANDBOX_WIDTH)) return;
  if (!engine().input().pointer().down) return;
  // The spacing is constant on screen: zoomed in, points lie closer together in the world.
  if (!(point_distance(p.x, p.y, lastPointX, lastPointY) > s.TERRAIN_POINT_DIST * s.zoom_level)) return;

  const int n = path->count();
  lastPointX = p.x;
  lastPointY = p.y;
  if (n < s.TERRAIN_MAX_POINTS) {
    path->append(p.x, p.y);
    updateVertexBuffer = 1;
    const std::string counter = std::to_string(n) + "/" + numberToText(s.TERRAIN_MAX_POINTS);
    draw_text_anim_ext(engine(), counter, kCounterSteps, p.x, p.y, kCounterSpeed, kCounterDir, colors::white,
                       colors::white, colors::white, colors::white, 1, kCounterScale);
  } else {
    terrain_showLimit(engine(), "MAX LENGTH", R);
  }
  // After the point is in, so the Save button sees it.
  refreshCurrentPanel(world());
}

map_terrain* logic_terrainCreator::saveStaticTerrain() { return saveTerrain(0); }

map_terrain* logic_terrainCreator::saveDynamicTerrain() { return saveTerrain(1); }

map_terrain* logic_terrainCreator::saveTerrain(int isDynamic) {
  if (!path || path->count() <= 3) return nullptr;
  Engine& e = engine();
  const SharedState& s = state();

  double density = 0, friction = kDefaultFriction, restitution = kDefaultRestitution, speedX = 0, speedY = 0;
  if (gui_layer_element_terrain* panel = currentTerrainPanel(world())) {
    friction = panel->sliderValue(panel->sFriction, kDefaultFriction);
    restitution = panel->sliderValue(panel->sRestitution, kDefaultRestitution);
    if (isDynamic) {
      density = panel->sliderValue(panel->sDensity, kDefaultDensity);
      speedX = panel->sliderValue(panel->sSpeedX, 0);
      speedY = panel->sliderValue(panel->sSpeedY, 0);
    }
  } else if (isDynamic) {
    density = kDefaultDensity;
  }

  // Points along the closing edge, from the last point back to the first, so that later cuts
  // and craters find outline points there too.
  terrain_fillLongDistances(*path, path->count() - 1, s.TERRAIN_POINT_DIST, e.random());
  map_terrain* terrain = terrain_create(e, *path, s.terrainTexture, density, friction, restitution);
  if (!terrain) {
    // An outline that makes no body (no area, every point on one line, say) becomes nothing;
    // terrain_create has logged why.
    clearTerrainPath();
    return nullptr;
  }
  toast(e, "created");
  terrain_init(*terrain, isDynamic, *path, density, friction, restitution, speedX, speedY);
  clearTerrainPath();
  // A creation entry; refused during a run, where the stop question decides instead.
  const Handle h = terrain->handle();
  undo_push(world(), h, kUndoCreation);
  return world().get<map_terrain>(h);
}

void logic_terrainCreator::buildTerrainPreview() {
  if (!path || path->count() <= 3) return;
  PointList poly = polygon_from_path(*path);
  if (polygon_is_clockwise(poly)) pointList_reverse(poly);
  // The ears are chosen afresh on every rebuild; the covered area stays the same.
  const PointList triangles = polygon_to_triangles(poly, engine().random());
  std::vector<Vertex> mesh;
  mesh.reserve(triangles.size() / 2);
  for (size_t i = 0; i + 1 < triangles.size(); i += 2) {
    Vertex v;
    v.x = float(triangles[i]);
    v.y = float(triangles[i + 1]);
    v.color = kPreviewColour;
    mesh.push_back(v);
  }
  Renderer& r = renderer();
  if (vBuff_preview != kNone) r.freeStaticBuffer(vBuff_preview);
  vBuff_preview = r.createStaticBuffer(mesh.data(), int(mesh.size()));
  vertexBufferExists = 1;
}

void logic_terrainCreator::undoTerrainPoints() {
  if (!path || state().viewLockState != 0) return;
  toast(engine(), "undo");
  for (int i = 0; i < kUndoPoints; ++i) path->remove(path->count() - 1);
  updateVertexBuffer = 1;
}

// --- drawing ------------------------------------------------------------------------------

void logic_terrainCreator::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (camera != 0 || !path || !vertexBufferExists || path->count() <= 3 || vBuff_preview == kNone) return;
  renderer().drawStaticBuffer(vBuff_preview, kNone, false, 0, 0, 0);
}

void logic_terrainCreator::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  if (path) {
    nlohmann::json pts = nlohmann::json::array();
    for (const PathPoint& p : path->points()) {
      pts.push_back(p.x);
      pts.push_back(p.y);
    }
    out["path"] = pts;
  } else {
    out["path"] = nullptr;
  }
  out["lastPointX"] = lastPointX;
  out["lastPointY"] = lastPointY;
  out["updateVertexBuffer"] = updateVertexBuffer;
  out["vertexBufferExists"] = vertexBufferExists;
  out["timer0"] = timer[0];
}

}  // namespace tess
