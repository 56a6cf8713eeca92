#include "terrain/body/TerrainBody.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Shapes.h"
#include "terrain/body/TerrainMesh.h"
#include "core/geometry/Polygon.h"
#include "core/geometry/Triangulate.h"

namespace tess {

namespace {

// Size the texture coordinates are measured against when the image is missing: that of the
// terrain textures.
constexpr double kFallbackTextureSize = 256;

// A dynamic terrain's rim: a thin light line along the outline, so that a terrain that moves is
// told from the still ones at a glance. Positions relative to the body origin, like the mesh.
constexpr float kEdgeWidth = 3;
const Color kEdgeColour = Color::rgb(0xF2F5F7, 150);

/// The rim along the outline of a triangulation: the edges only one triangle has (triangles with
/// no area left out, so that a sliver draws no line across the inside).
BufferId buildEdge(Renderer& renderer, const PointList& local, const std::vector<int>& tris) {
  std::unordered_map<uint64_t, int> uses;
  auto key = [](int a, int b) { return (uint64_t(uint32_t(std::min(a, b))) << 32) | uint32_t(std::max(a, b)); };
  auto at = [&](int i) { return Vec2{float(local[size_t(2 * i)]), float(local[size_t(2 * i + 1)])}; };
  auto flat = [&](size_t t) {
    const Vec2 a = at(tris[t]), b = at(tris[t + 1]), c = at(tris[t + 2]);
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0;
  };
  for (size_t t = 0; t + 3 <= tris.size(); t += 3)
    if (!flat(t))
      for (size_t k = 0; k < 3; ++k) ++uses[key(tris[t + k], tris[t + (k + 1) % 3])];
  std::vector<Vertex> edge;
  for (size_t t = 0; t + 3 <= tris.size(); t += 3) {
    if (flat(t)) continue;
    for (size_t k = 0; k < 3; ++k) {
      const int i = tris[t + k], j = tris[t + (k + 1) % 3];
      if (uses[key(i, j)] != 1) continue;
      const Vec2 a = at(i), b = at(j);
      shapes::appendLine(edge, a.x, a.y, b.x, b.y, kEdgeWidth, kEdgeColour, 1);
    }
  }
  if (edge.empty()) return kNone;
  return renderer.createStaticBuffer(edge.data(), int(edge.size()));
}

bool finitePath(const Path& path) {
  for (const PathPoint& p : path.points())
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

/// The triangulation as the body keeps it: corners relative to the origin (single precision, as
/// the physics takes them) and index triples turned screen-clockwise. Corners are matched to the
/// outline's points by their exact values; a corner that is none of them gets a place of its own.
void localTriangles(const PointList& poly, const PointList& triangles, Vec2 origin, PointList& local,
                    std::vector<int>& tris) {
  std::unordered_map<uint64_t, int> byPoint;
  auto key = [](double x, double y) {
    const float fx = float(x), fy = float(y);
    uint32_t a, b;
    std::memcpy(&a, &fx, 4);
    std::memcpy(&b, &fy, 4);
    return (uint64_t(a) << 32) | b;
  };
  auto place = [&](double x, double y) {
    const double lx = double(float(x - origin.x)), ly = double(float(y - origin.y));
    auto [it, fresh] = byPoint.try_emplace(key(lx, ly), pointList_count(local));
    if (fresh) {
      local.push_back(lx);
      local.push_back(ly);
    }
    return it->second;
  };
  local.clear();
  tris.clear();
  for (size_t i = 0; i + 1 < poly.size(); i += 2) place(poly[i], poly[i + 1]);
  PointList corner(6);
  for (size_t t = 0; t + 6 <= triangles.size(); t += 6) {
    corner.assign(triangles.begin() + std::ptrdiff_t(t), triangles.begin() + std::ptrdiff_t(t + 6));
    if (!polygon_is_clockwise(corner)) pointList_reverse(corner);
    for (int k = 0; k < 3; ++k) tris.push_back(place(corner[size_t(2 * k)], corner[size_t(2 * k + 1)]));
  }
}

// Binds one fixture per triangle, all at once (the body's mass is worked out once). The last
// triangle of a triangulation is not tested and may have no area; the physics world refuses that
// (and any sliver it cannot hull), and the body simply goes without it.
int bindTriangles(PhysicsWorld& world, BodyId body, const PointList& local, const std::vector<int>& tris,
                  const FixtureDef& def) {
  std::vector<std::array<Vec2, 3>> corners;
  corners.reserve(tris.size() / 3);
  for (size_t t = 0; t + 3 <= tris.size(); t += 3) {
    std::array<Vec2, 3>& corner = corners.emplace_back();
    for (size_t k = 0; k < 3; ++k) {
      const size_t i = size_t(tris[t + k]);
      corner[k] = Vec2{float(local[2 * i]), float(local[2 * i + 1])};
    }
  }
  return world.addTriangles(body, corners, def);
}

// Centroid of a triangle list, each triangle weighted by its absolute area; nothing when the
// triangles have no area together.
std::optional<Vec2> trianglesCentroid(const PointList& triangles) {
  double area = 0, cx = 0, cy = 0;
  for (size_t t = 0; t + 6 <= triangles.size(); t += 6) {
    const double ax = triangles[t], ay = triangles[t + 1];
    const double bx = triangles[t + 2], by = triangles[t + 3];
    const double px = triangles[t + 4], py = triangles[t + 5];
    const double a = std::fabs((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / 2;
    area += a;
    cx += a * (ax + bx + px) / 3;
    cy += a * (ay + by + py) / 3;
  }
  if (!(area > 0) || !std::isfinite(cx) || !std::isfinite(cy)) return std::nullopt;
  return Vec2{float(cx / area), float(cy / area)};
}

/// Puts the bound body and its mesh together into a terrain record; nothing (and the body
/// destroyed) when no triangle was bound or the mesh cannot be made.
std::optional<TerrainBody> finishBody(PhysicsWorld& world, Renderer& renderer, const ImageStore& images, BodyId body,
                                      PointList local, std::vector<int> tris, ImageId texture, double density,
                                      double friction, double restitution) {
  FixtureDef fixtureDef;
  fixtureDef.density = float(density);
  fixtureDef.friction = float(friction);
  fixtureDef.restitution = float(restitution);
  fixtureDef.group = kTerrainCollisionGroup;
  const int bound = bindTriangles(world, body, local, tris, fixtureDef);
  if (bound == 0) {
    world.destroyBody(body);
    debugLog("terrain: outline refused (no triangle the physics takes)");
    return std::nullopt;
  }
  if (density > 0 && !world.canTurn(body)) {
    // Pieces without a rotational inertia the physics can hold would make a body that cannot
    // move as a body does.
    world.destroyBody(body);
    debugLog("terrain: outline refused (no rotational inertia)");
    return std::nullopt;
  }
  const Vec2 origin = world.position(body);

  const Image* image = images.get(texture);
  const bool textured = image && image->frameW > 0 && image->frameH > 0;
  const double texW = textured ? image->frameW : kFallbackTextureSize;
  const double texH = textured ? image->frameH : kFallbackTextureSize;

  // The mesh keeps every triangle in the triangulation's order, a degenerate one included: it
  // covers no pixel.
  PointList corners;
  corners.reserve(tris.size() * 2);
  for (int i : tris) {
    corners.push_back(local[size_t(2 * i)] + origin.x);
    corners.push_back(local[size_t(2 * i + 1)] + origin.y);
  }
  std::vector<Vertex> mesh;
  terrain_buildMesh(corners, origin.x, origin.y, texW, texH, mesh);
  const BufferId buffer = renderer.createStaticBuffer(mesh.data(), int(mesh.size()));
  if (buffer == kNone) {
    world.destroyBody(body);
    debugLog("terrain: outline refused (no mesh)");
    return std::nullopt;
  }

  TerrainBody terrain;
  terrain.body = body;
  terrain.vBuff = buffer;
  if (density > 0) terrain.vEdge = buildEdge(renderer, local, tris);
  terrain.tex = textured ? texture : kNone;
  terrain.vertexCount = int(mesh.size());
  terrain.fixtureCount = bound;
  terrain.x = origin.x;
  terrain.y = origin.y;
  terrain.phy_density = density;
  terrain.phy_friction = friction;
  terrain.phy_restitution = restitution;
  terrain.poly_lastX = origin.x;
  terrain.poly_lastY = origin.y;
  terrain.local = std::move(local);
  terrain.triangles = std::move(tris);
  return terrain;
}

}  // namespace

ImageId terrain_textureImage(ImageStore& images, double terrainTexture) {
  // The settings file may hold anything; a number that is no id at all names the first texture.
  const long id = (std::isfinite(terrainTexture) && std::fabs(terrainTexture) < 1e9) ? long(terrainTexture) : 72;
  return images.find("tex_" + std::to_string(id));
}

std::optional<TerrainBody> terrain_create(PhysicsWorld& world, Renderer& renderer, const ImageStore& images,
                                          Random& random, const Path& path, ImageId texture, double density,
                                          double friction, double restitution, uint64_t owner) {
  if (path.count() < 3 || !finitePath(path)) {
    debugLog("terrain: outline refused (" + std::to_string(path.count()) + " points)");
    return std::nullopt;
  }

  PointList poly = polygon_from_path(path);
  if (polygon_is_clockwise(poly)) pointList_reverse(poly);
  const PointList triangles = polygon_to_triangles(poly, random);

  // The body's origin is the centroid of its triangles (weighted by their areas, whatever their
  // sense): it lies inside the outline's bounds even when the outline crosses itself and its
  // signed area nearly cancels, where the outline's own centroid may lie far off in the world.
  // Triangles of no area at all make no body.
  const std::optional<Vec2> centre = trianglesCentroid(triangles);
  if (!centre) {
    debugLog("terrain: outline refused (no area)");
    return std::nullopt;
  }

  BodyDef bodyDef;
  bodyDef.type = density > 0 ? BodyType::Dynamic : BodyType::Static;
  bodyDef.position = *centre;
  bodyDef.owner = owner;
  const BodyId body = world.createBody(bodyDef);
  if (body.isNull()) {
    debugLog("terrain: outline refused (out of the world)");
    return std::nullopt;
  }
  const Vec2 origin = world.position(body);

  PointList local;
  std::vector<int> tris;
  localTriangles(poly, triangles, origin, local, tris);
  return finishBody(world, renderer, images, body, std::move(local), std::move(tris), texture, density, friction,
                    restitution);
}

std::optional<TerrainBody> terrain_createFromTriangles(PhysicsWorld& world, Renderer& renderer,
                                                       const ImageStore& images, Vec2 origin, const PointList& local,
                                                       const std::vector<int>& triangles, ImageId texture,
                                                       double density, double friction, double restitution,
                                                       uint64_t owner) {
  const int corners = pointList_count(local);
  for (int i : triangles)
    if (i < 0 || i >= corners) return std::nullopt;
  BodyDef bodyDef;
  bodyDef.type = density > 0 ? BodyType::Dynamic : BodyType::Static;
  bodyDef.position = origin;
  bodyDef.owner = owner;
  const BodyId body = world.createBody(bodyDef);
  if (body.isNull()) return std::nullopt;
  return finishBody(world, renderer, images, body, local, triangles, texture, density, friction, restitution);
}

void terrain_init(PhysicsWorld& world, bool simulationIsRunning, TerrainBody& terrain, int isDynamic,
                  const Path& path, double density, double friction, double restitution, double speedX,
                  double speedY) {
  terrain.path.assign(path);
  terrain.pathStart.assign(path);
  // In the order the outline was drawn, not reoriented: taps and cuts read it as it is.
  polygon_from_path(path, terrain.polygon);

  terrain.isDynamic = isDynamic != 0 ? 1 : 0;
  terrain.phy_density = density;
  terrain.phy_friction = friction;
  terrain.phy_restitution = restitution;
  terrain.start_speedX = speedX;
  terrain.start_speedY = speedY;

  const Vec2 at = world.position(terrain.body);
  terrain.x = at.x;
  terrain.y = at.y;
  terrain.poly_lastX = at.x;
  terrain.poly_lastY = at.y;

  // The kind decides how the body moves, whatever density it was built with.
  const BodyType type = terrain.isDynamic ? BodyType::Dynamic : BodyType::Static;
  if (world.type(terrain.body) != type) world.setType(terrain.body, type);

  if (terrain.isDynamic) {
    if (simulationIsRunning)
      world.setLinearVelocity(terrain.body, Vec2{float(speedX), float(speedY)});
    else
      world.setActive(terrain.body, false);  // it waits for the next start
  }
  terrain.isConsisting = simulationIsRunning ? 0 : 1;
}

void terrain_drawMesh(const TerrainBody& terrain, const PhysicsWorld& world, Renderer& renderer) {
  if (terrain.vBuff == kNone || !world.exists(terrain.body)) return;
  const Vec2 at = world.position(terrain.body);
  // The body angle turns clockwise on screen, the renderer's counterclockwise.
  renderer.drawStaticBuffer(terrain.vBuff, terrain.tex, true, at.x, at.y, -world.angle(terrain.body));
  if (terrain.vEdge != kNone) renderer.drawStaticBuffer(terrain.vEdge, kNone, false, at.x, at.y, -world.angle(terrain.body));
}

void terrain_release(TerrainBody& terrain, PhysicsWorld& world, Renderer& renderer) {
  if (terrain.vBuff != kNone) renderer.freeStaticBuffer(terrain.vBuff);
  if (terrain.vEdge != kNone) renderer.freeStaticBuffer(terrain.vEdge);
  if (!terrain.body.isNull()) world.destroyBody(terrain.body);
  terrain.vBuff = kNone;
  terrain.vEdge = kNone;
  terrain.body = BodyId{};
  terrain.vertexCount = 0;
  terrain.fixtureCount = 0;
  terrain.path.clear();
  terrain.pathStart.clear();
  terrain.polygon.clear();
}

}  // namespace tess
