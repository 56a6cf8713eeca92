#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Fonts.h"
#include "platform/render/ImageStore.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RendererBase.h"
#include "support/SilentRenderer.h"
#include "terrain/body/TerrainBody.h"
#include "core/geometry/Path.h"
#include "core/geometry/Polygon.h"

using namespace tess;

namespace {

// A backend that keeps what it is given: the vertices of every live static buffer and every
// static draw, so tests can read the mesh that was frozen and the pose it was drawn with.
class RecordingRenderer final : public test::SilentRenderer {
 public:
  struct StaticDraw {
    BufferId buffer = kNone;
    int32_t texture = kNone;
    bool repeat = false;
    float x = 0, y = 0, angle = 0;
  };

  RecordingRenderer(ImageStore& images, Fonts& fonts) : SilentRenderer(images, fonts) {}

  std::map<BufferId, std::vector<Vertex>> buffers;
  std::vector<StaticDraw> draws;

 protected:
  void onStaticCreated(BufferId b, const Vertex* v, int count) override { buffers[b].assign(v, v + count); }
  void onStaticFreed(BufferId b) override { buffers.erase(b); }
  void onStaticDraw(BufferId b, const TexRef& tex, float x, float y, float angle) override {
    draws.push_back({b, tex.kind == TexKind::Image ? tex.id : kNone, tex.repeat, x, y, angle});
  }
};

Path makePath(const std::vector<std::pair<double, double>>& points) {
  Path p;
  for (auto [x, y] : points) p.append(x, y);
  return p;
}

Path reversed(const Path& path) {
  Path p;
  for (int i = path.count() - 1; i >= 0; --i) p.append(path.point(i).x, path.point(i).y);
  return p;
}

double area(const Path& path) {
  const PointList p = polygon_from_path(path);
  const int m = pointList_count(p);
  double a = 0;
  for (int i = 0; i < m; ++i) {
    const int j = (i + 1) % m;
    a += p[2 * i] * p[2 * j + 1] - p[2 * j] * p[2 * i + 1];
  }
  return std::fabs(a) / 2;
}

// Mass of a body of density 1: its fixtures' area in square metres (50 px a metre).
double areaFromMass(float mass) { return double(mass) * 2500.0; }

// Screen-clockwise outlines, as the drawing tool records them.
const Path kSquare = makePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
const Path kU = makePath({{0, 0}, {30, 0}, {30, 70}, {70, 70}, {70, 0}, {100, 0}, {100, 100}, {0, 100}});
const Path kComb = makePath({{0, 0}, {20, 0}, {20, 60}, {40, 60}, {40, 0}, {60, 0}, {60, 60}, {80, 60},
                             {80, 0}, {100, 0}, {100, 100}, {0, 100}});
const Path kArrow = makePath({{0, 40}, {120, 40}, {120, 0}, {200, 70}, {120, 140}, {120, 100}, {0, 100}});

class TerrainBodyTest : public ::testing::Test {
 protected:
  TerrainBodyTest() : renderer(images, fonts) {
    Image img = ImageStore::makePlaceholder("tex_test", 128, 64);
    tex = images.add(img);
    random.seed(5);
    setLogToStderr(false);
  }
  ~TerrainBodyTest() override { setLogToStderr(true); }

  std::optional<TerrainBody> create(const Path& path, double density = 0, double friction = 0.2,
                                    double restitution = 0.2) {
    return terrain_create(world, renderer, images, random, path, tex, density, friction, restitution);
  }

  // A box of 40 x 40 px centred at (x, y).
  BodyId dropBox(float x, float y, int16_t group, uint16_t mask) {
    BodyDef def;
    def.position = {x, y};
    BodyId box = world.createBody(def);
    const Vec2 corners[] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    FixtureDef fd;
    fd.density = 1;
    fd.group = group;
    fd.categoryBits = 0x0002;
    fd.maskBits = mask;
    world.addPolygon(box, corners, fd);
    return box;
  }

  ImageStore images;
  Fonts fonts;
  RecordingRenderer renderer;
  PhysicsWorld world;
  Random random;
  ImageId tex = kNone;
};

}  // namespace

TEST_F(TerrainBodyTest, SquareInEitherSenseMakesTwoFixturesAtItsCentroid) {
  for (const Path& path : {kSquare, reversed(kSquare)}) {
    auto t = create(path);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->x, 50);
    EXPECT_EQ(t->y, 50);
    EXPECT_EQ(world.position(t->body), (Vec2{50, 50}));
    EXPECT_EQ(world.type(t->body), BodyType::Static);
    EXPECT_EQ(world.fixtureCount(t->body), 2);
    EXPECT_EQ(t->fixtureCount, 2);
    EXPECT_EQ(t->vertexCount, 6);
    EXPECT_EQ(t->tex, tex);

    const std::vector<Vertex>& mesh = renderer.buffers.at(t->vBuff);
    ASSERT_EQ(mesh.size(), 6u);
    for (const Vertex& v : mesh) {
      EXPECT_GE(v.x, -50);
      EXPECT_LE(v.x, 50);
      EXPECT_GE(v.y, -50);
      EXPECT_LE(v.y, 50);
      EXPECT_EQ(v.color, colors::white);
    }
    terrain_release(*t, world, renderer);
  }
}

TEST_F(TerrainBodyTest, FixturesCoverTheOutlineExactly) {
  // Density 1 turns the fixtures' summed area into the body's mass: any gap or overlap shows.
  // Points on a grid inside the outline must hit the body and points outside (the notches of the
  // concave shapes) must not.
  struct Case {
    const char* name;
    Path path;
  };
  const Case cases[] = {{"square", kSquare}, {"U", kU}, {"comb", kComb}, {"arrow", kArrow},
                        {"U drawn the other way", reversed(kU)}};
  std::vector<QueryHit> hits;
  for (const Case& c : cases) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      random.seed(seed);
      auto t = create(c.path, 1);
      ASSERT_TRUE(t.has_value());
      EXPECT_EQ(world.type(t->body), BodyType::Dynamic);
      EXPECT_EQ(t->fixtureCount, c.path.count() - 2);
      EXPECT_NEAR(areaFromMass(world.mass(t->body)), area(c.path), 0.05);

      const PointList outline = polygon_from_path(c.path);
      for (double x = -10 + 3.14159; x < 210; x += 10)
        for (double y = -10 + 2.71828; y < 150; y += 10) {
          world.queryPoint({float(x), float(y)}, hits);
          EXPECT_EQ(hits.size(), size_t(point_in_polygon(x, y, outline))) << "at " << x << ", " << y;
        }
      terrain_release(*t, world, renderer);
    }
  }
}

TEST_F(TerrainBodyTest, BoxRestsOnTerrainThroughCollisionGroupOne) {
  // The box's category bits match nothing: only the shared positive group lets it land.
  auto t = create(kSquare);
  ASSERT_TRUE(t.has_value());
  const BodyId grouped = dropBox(50, -60, kTerrainCollisionGroup, 0x0000);
  const BodyId loose = dropBox(50, -160, 0, 0x0000);
  for (int i = 0; i < 4 * R; ++i) world.step();
  EXPECT_NEAR(world.position(grouped).y, -20, 1.0);
  EXPECT_NEAR(world.position(grouped).x, 50, 0.5);
  EXPECT_NEAR(world.linearVelocity(grouped).y, 0, 0.05);
  EXPECT_GT(world.position(loose).y, 200);  // outside the group it falls through
}

TEST_F(TerrainBodyTest, MeshTextureCoordinatesFollowTheWorldGrid) {
  // Texture 128 x 64, outline far from the origin: uv = world corner / -size, in either sense.
  const Path path = makePath({{1000, 300}, {1300, 340}, {1260, 520}, {990, 480}});
  std::set<std::pair<float, float>> uvSets[2];
  int k = 0;
  for (const Path& p : {path, reversed(path)}) {
    auto t = create(p);
    ASSERT_TRUE(t.has_value());
    const std::vector<Vertex>& mesh = renderer.buffers.at(t->vBuff);
    ASSERT_EQ(mesh.size(), 6u);
    for (const Vertex& v : mesh) {
      const double wx = double(v.x) + t->x, wy = double(v.y) + t->y;
      EXPECT_NEAR(v.u, wx / -128.0, 1e-5);
      EXPECT_NEAR(v.v, wy / -64.0, 1e-5);
      // Every mesh corner is an outline point.
      bool found = false;
      for (const PathPoint& q : path.points()) found |= std::fabs(q.x - wx) < 1e-3 && std::fabs(q.y - wy) < 1e-3;
      EXPECT_TRUE(found) << wx << ", " << wy;
      uvSets[k].insert({v.u, v.v});
    }
    EXPECT_EQ(uvSets[k].size(), 4u);
    ++k;
    terrain_release(*t, world, renderer);
  }
  EXPECT_EQ(uvSets[0], uvSets[1]);
}

TEST_F(TerrainBodyTest, MeshIsDrawnOnceWithTheBodyPoseAndRepeatingTexture) {
  auto t = create(kSquare, 1);
  ASSERT_TRUE(t.has_value());
  world.setTransform(t->body, {400, 250}, 30);  // body angle: clockwise on screen

  renderer.beginFrame(kDisplayW, kDisplayH);
  renderer.setCamera({0, 0, 1225, 900}, {0, 0, 1225, 900});
  terrain_drawMesh(*t, world, renderer);
  // A dynamic terrain: the mesh, then its light rim along the outline with the same pose.
  ASSERT_EQ(renderer.draws.size(), 2u);
  const auto& d = renderer.draws[0];
  EXPECT_EQ(d.buffer, t->vBuff);
  EXPECT_EQ(d.texture, tex);
  EXPECT_TRUE(d.repeat);
  EXPECT_FLOAT_EQ(d.x, 400);
  EXPECT_FLOAT_EQ(d.y, 250);
  EXPECT_NEAR(d.angle, -30, 1e-4);  // the renderer turns counterclockwise
  const auto& rim = renderer.draws[1];
  EXPECT_EQ(rim.buffer, t->vEdge);
  EXPECT_EQ(rim.texture, kNone);
  EXPECT_FLOAT_EQ(rim.x, d.x);
  EXPECT_FLOAT_EQ(rim.y, d.y);
  EXPECT_FLOAT_EQ(rim.angle, d.angle);
  // Every rim vertex lies within a few pixels of the square's outline (relative to its centre).
  for (const Vertex& v : renderer.buffers.at(t->vEdge))
    EXPECT_NEAR(std::max(std::fabs(v.x), std::fabs(v.y)), 50, 3.0f) << v.x << ", " << v.y;

  // The drawn mesh lands where the body's fixtures are: a mesh corner turned by the draw
  // transform is the body's world point of the same corner.
  const Vertex& v = renderer.buffers.at(t->vBuff)[0];
  const float a = degToRad(d.angle), c = std::cos(a), s = std::sin(a);
  const Vec2 drawn{d.x + c * v.x + s * v.y, d.y - s * v.x + c * v.y};
  const Vec2 body = world.worldPoint(t->body, {v.x, v.y});
  EXPECT_NEAR(drawn.x, body.x, 1e-3);
  EXPECT_NEAR(drawn.y, body.y, 1e-3);

  // A static terrain has no rim.
  auto still = create(kSquare, 0);
  ASSERT_TRUE(still.has_value());
  EXPECT_EQ(still->vEdge, kNone);
  renderer.draws.clear();
  terrain_drawMesh(*still, world, renderer);
  EXPECT_EQ(renderer.draws.size(), 1u);
  renderer.endFrame();
  terrain_release(*still, world, renderer);
  terrain_release(*t, world, renderer);
}

TEST_F(TerrainBodyTest, OutlinesWithoutAreaCreateNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    Path path;
  };
  const Case cases[] = {
      {"empty", Path{}},
      {"two points", makePath({{0, 0}, {100, 100}})},
      {"collinear", makePath({{0, 0}, {50, 50}, {100, 100}, {200, 200}})},
      {"one point repeated", makePath({{7, 7}, {7, 7}, {7, 7}})},
      {"there and back", makePath({{0, 0}, {100, 0}, {200, 0}, {100, 0}})},
      {"not a number", makePath({{0, 0}, {100, 0}, {nan, 100}, {0, 100}})},
      {"infinite", makePath({{0, 0}, {1e308 * 10, 0}, {100, 100}})},
      {"too tiny for physics", makePath({{0, 0}, {0.2, 0}, {0.2, 0.2}, {0, 0.2}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(create(c.path).has_value());
    EXPECT_EQ(world.bodyCount(), 0u);
    EXPECT_TRUE(renderer.buffers.empty());
  }
}

TEST_F(TerrainBodyTest, SliversThePhysicsRefusesAreSkippedWithoutHarm) {
  // Outlines whose triangulation always holds a sliver the physics world cannot take: two
  // corners closer than it allows, or a corner a hair off a straight edge (a triangle of almost
  // no area, possibly the untested last one). The body goes without it, the mesh keeps every
  // triangle, and the area is still covered up to the sliver.
  struct Case {
    const char* name;
    Path path;
    double lostArea;  // most area the refused sliver can take (for the close corners: the one reaching (0, 0))
  };
  const Case cases[] = {
      {"close corners", makePath({{0, 0}, {100, 0}, {100, 100}, {60, 100}, {59.7, 100.1}, {0, 100}}), 18.5},
      {"hair off the edge", makePath({{0, 0}, {100, 0}, {100, 100}, {50, 100.004}, {0, 100}}), 0.25},
  };
  for (const Case& c : cases) {
    int skipped = 0;
    for (uint64_t seed = 0; seed < 50; ++seed) {
      SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
      random.seed(seed);
      auto t = create(c.path, 1);
      ASSERT_TRUE(t.has_value());
      EXPECT_EQ(world.fixtureCount(t->body), t->fixtureCount);
      EXPECT_EQ(t->vertexCount, 3 * (c.path.count() - 2));
      EXPECT_EQ(renderer.buffers.at(t->vBuff).size(), size_t(t->vertexCount));
      EXPECT_NEAR(areaFromMass(world.mass(t->body)), area(c.path), c.lostArea);
      skipped += t->vertexCount / 3 - t->fixtureCount;
      terrain_release(*t, world, renderer);
    }
    EXPECT_GT(skipped, 0) << c.name << ": no sliver was refused, so the case tests nothing";
  }
}

TEST_F(TerrainBodyTest, InitSetsOutlinesMaterialAndStartStateByKindAndRun) {
  struct Case {
    bool running;
    int isDynamic;
    bool active;
    float speedX;
    int isConsisting;
  };
  const Case cases[] = {
      {false, 0, true, 0, 1},
      {true, 0, true, 0, 0},
      {false, 1, false, 0, 1},  // waits for the next start
      {true, 1, true, 3, 0},    // moves at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.running) + " " + std::to_string(c.isDynamic));
    const double density = c.isDynamic ? 2 : 0;
    auto t = create(kU, density, 0.7, 0.4);
    ASSERT_TRUE(t.has_value());
    terrain_init(world, c.running, *t, c.isDynamic, kU, density, 0.7, 0.4, 3, -2);
    EXPECT_EQ(t->isDynamic, c.isDynamic);
    EXPECT_EQ(world.type(t->body), c.isDynamic ? BodyType::Dynamic : BodyType::Static);
    EXPECT_EQ(world.active(t->body), c.active);
    EXPECT_NEAR(world.linearVelocity(t->body).x, c.speedX, 1e-4);
    EXPECT_EQ(t->isConsisting, c.isConsisting);
    EXPECT_EQ(t->phy_density, density);
    EXPECT_EQ(t->phy_friction, 0.7);
    EXPECT_EQ(t->phy_restitution, 0.4);
    EXPECT_EQ(t->start_speedX, 3);
    EXPECT_EQ(t->start_speedY, -2);
    const Vec2 at = world.position(t->body);
    EXPECT_EQ(t->poly_lastX, at.x);
    EXPECT_EQ(t->poly_lastY, at.y);
    EXPECT_EQ(t->x, at.x);
    EXPECT_EQ(t->y, at.y);
    // Copies in drawing order, not reoriented (the drawn outline is screen-clockwise).
    EXPECT_EQ(t->path.points(), kU.points());
    EXPECT_EQ(t->pathStart.points(), kU.points());
    EXPECT_EQ(t->polygon, polygon_from_path(kU));
    EXPECT_TRUE(polygon_is_clockwise(t->polygon));
    terrain_release(*t, world, renderer);
  }
}

TEST_F(TerrainBodyTest, ReleaseFreesBufferAndBodyAndIsSafeTwice) {
  NullRenderer null(images, fonts);
  auto t = terrain_create(world, null, images, random, kComb, tex, 1, 0.2, 0.2);
  ASSERT_TRUE(t.has_value());
  terrain_init(world, false, *t, 1, kComb, 1, 0.2, 0.2, 0, 0);
  const BodyId body = t->body;
  const BufferId buffer = t->vBuff;

  null.beginFrame(kDisplayW, kDisplayH);
  null.setCamera({0, 0, 1225, 900}, {0, 0, 1225, 900});
  terrain_drawMesh(*t, world, null);
  EXPECT_EQ(null.stats().drawCalls, 2);  // the mesh and the dynamic terrain's rim

  terrain_release(*t, world, null);
  EXPECT_EQ(t->vEdge, kNone);
  EXPECT_FALSE(world.exists(body));
  EXPECT_EQ(world.bodyCount(), 0u);
  EXPECT_EQ(t->vBuff, kNone);
  EXPECT_EQ(t->path.count(), 0);
  EXPECT_EQ(t->pathStart.count(), 0);
  EXPECT_TRUE(t->polygon.empty());
  null.drawStaticBuffer(buffer, tex, true, 0, 0, 0);  // the old id draws nothing any more
  terrain_drawMesh(*t, world, null);
  EXPECT_EQ(null.stats().drawCalls, 2);
  terrain_release(*t, world, null);
  null.endFrame();

  // A stale copy of the record (the element keeps only one, but nothing may break) frees nothing new.
  auto u = terrain_create(world, null, images, random, kSquare, tex, 0, 0.2, 0.2);
  ASSERT_TRUE(u.has_value());
  TerrainBody stale = *u;
  terrain_release(*u, world, null);
  terrain_release(stale, world, null);
  EXPECT_EQ(world.bodyCount(), 0u);
}

TEST_F(TerrainBodyTest, TextureIdsNameTheTerrainImagesAndMissingOnesStillDraw) {
  const ImageId a = terrain_textureImage(images, 72);
  EXPECT_EQ(images.get(a)->name, "tex_72");
  EXPECT_EQ(terrain_textureImage(images, 72), a);
  EXPECT_NE(terrain_textureImage(images, 73), a);
  EXPECT_NE(terrain_textureImage(images, std::numeric_limits<double>::infinity()), kNone);

  // An id that names no image still gives a terrain, drawn untextured with a 256 px grid.
  auto t = terrain_create(world, renderer, images, random, kSquare, ImageId(9999), 0, 0.2, 0.2);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(t->tex, kNone);
  for (const Vertex& v : renderer.buffers.at(t->vBuff)) EXPECT_NEAR(v.u, (v.x + 50) / -256.0, 1e-6);
  terrain_release(*t, world, renderer);
}

namespace {

// A figure of eight of n points about (cx, cy), each point nudged by up to a pixel and rounded:
// its two loops run in opposite senses, so its signed area nearly cancels.
Path figureEight(int n, double cx, double cy, double r, Random& jitter) {
  Path p;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * M_PI * i / n;
    p.append(std::round(cx + r * std::sin(t) + jitter.real(2) - 1),
             std::round(cy + r * std::sin(t) * std::cos(t) + jitter.real(2) - 1));
  }
  return p;
}

struct Bounds {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  explicit Bounds(const Path& p) {
    for (const PathPoint& q : p.points()) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  bool holds(Vec2 v, double margin = 0) const {
    return v.x >= x0 - margin && v.x <= x1 + margin && v.y >= y0 - margin && v.y <= y1 + margin;
  }
};

}  // namespace

TEST_F(TerrainBodyTest, OutlinesThatCrossThemselvesMakeABodyInsideTheirBoundsThatCanMove) {
  // A long bar with a row of small teeth at one end: its first triangles are tiny and far from
  // the middle, which once made the physics engine end the program while the body was built.
  Path comb = makePath({{0, 0}});
  for (int k = 0; k < 20; ++k) comb.append(2 + 2 * k, 0), comb.append(3 + 2 * k, -1);
  for (auto [x, y] : std::vector<std::pair<double, double>>{{2900, 0}, {2900, 20}, {0, 20}}) comb.append(x, y);
  Random jitter;
  jitter.seed(99);
  struct Case {
    const char* name;
    Path path;
  };
  const Case cases[] = {
      {"comb", comb},
      {"bow tie (no signed area)", makePath({{0, 0}, {200, 100}, {200, 0}, {0, 100}})},
      {"lopsided bow tie", makePath({{1000, 300}, {1300, 500}, {1300, 300}, {1000, 501}})},
      {"figure eight", figureEight(30, 1300, 600, 500, jitter)},
  };
  for (const Case& c : cases) {
    // Each ear order of the triangulation builds the body in another order: several of them.
    for (double density : {0.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}) {
      SCOPED_TRACE(std::string(c.name) + (density > 0 ? " dynamic" : " static"));
      auto t = create(c.path, density);
      ASSERT_TRUE(t.has_value());
      const Bounds box(c.path);
      EXPECT_TRUE(box.holds(world.position(t->body)));
      EXPECT_EQ(Vec2(float(t->x), float(t->y)), world.position(t->body));
      if (density > 0) {
        EXPECT_TRUE(world.canTurn(t->body));
        world.setAngularVelocity(t->body, 3);
        for (int s = 0; s < 30; ++s) world.step();
        EXPECT_TRUE(box.holds(world.position(t->body), 200));  // it falls a little and turns about itself
      }
      terrain_release(*t, world, renderer);
    }
  }
  // Outlines of that kind at random: none may end the program, every body's origin is inside.
  for (int i = 0; i < 300; ++i) {
    const Path p = figureEight(4 + int(jitter.integer(60)), 200 + jitter.real(2500), 200 + jitter.real(900),
                               5 + jitter.real(600), jitter);
    auto t = create(p, 0.5 + jitter.real(4));
    if (!t) continue;
    EXPECT_TRUE(Bounds(p).holds(world.position(t->body))) << i;
    terrain_release(*t, world, renderer);
  }
}

TEST_F(TerrainBodyTest, AnOutlineOfNoTriangulatedAreaIsRefusedWithOneLogLine) {
  takeLogLines();
  for (const Path& p : {makePath({{0, 0}, {50, 50}, {100, 100}, {200, 200}}),
                        makePath({{0, 0}, {100, 0}, {200, 0}, {100, 0}, {0, 0}, {100, 0}})})
    for (double density : {0.0, 1.0}) {
      EXPECT_FALSE(create(p, density).has_value());
      const std::vector<std::string> lines = takeLogLines();
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0], "terrain: outline refused (no area)");
    }
  EXPECT_EQ(world.bodyCount(), 0u);
}
