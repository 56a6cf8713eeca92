/*
 * Checks the geometry behind the drawing without any renderer. The shape builders append plain
 * triangle lists, which the tests measure by total area, colour and extreme points. The rectangle
 * transform and the mapping between window and display are compared with coordinates worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Letterbox.h"
#include "platform/render/Shapes.h"

using namespace tess;

namespace {

// Sums half the absolute cross product of two edges for each triangle, so winding does not matter:
// (0,0), (4,0), (0,3) gives 12 / 2 = 6. Overlapping triangles count twice, so a shape whose pieces
// overlap comes out too large.
float area(const std::vector<Vertex>& v) {
  float sum = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    sum += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
           0.5f;
  return sum;
}

}  // namespace

TEST(Shapes, RoundBoxFadesFromCentreToRimWithQuarterRadiusCorners) {
  std::vector<Vertex> v;
  const Color centre = Color::rgb(0xFFB23F), rim = Color::rgb(0x1E242B, 200);
  shapes::appendRoundBox(v, 100, 50, 300, 130, centre, rim, false);  // 200 x 80: radius 20
  ASSERT_FALSE(v.empty());
  ASSERT_EQ(v.size() % 3, 0u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (size_t i = 0; i < v.size(); ++i) {
    // Every triangle starts at the box centre and has its other two vertices on the rim, which is
    // what makes the colour fade outward.
    if (i % 3 == 0) {
      EXPECT_EQ(v[i].color, centre);
      EXPECT_FLOAT_EQ(v[i].x, 200);
      EXPECT_FLOAT_EQ(v[i].y, 90);
      continue;
    }
    EXPECT_EQ(v[i].color, rim);
    minX = std::min(minX, v[i].x), maxX = std::max(maxX, v[i].x);
    minY = std::min(minY, v[i].y), maxY = std::max(maxY, v[i].y);
    // No rim point lies in a cut-off corner: inside the corner squares, it is on the arc.
    float cx = v[i].x < 120 ? 120 : v[i].x > 280 ? 280 : v[i].x;
    float cy = v[i].y < 70 ? 70 : v[i].y > 110 ? 110 : v[i].y;
    // The nearest point of the inner rectangle, 120 to 280 by 70 to 110, is at most one radius
    // away. The rim point (200, 50) is measured from (200, 70), exactly 20; a square corner at
    // (100, 50) would be about 28 away and fail.
    EXPECT_LE(std::hypot(v[i].x - cx, v[i].y - cy), 20.01f);
  }
  EXPECT_NEAR(minX, 100, 1e-3);
  EXPECT_NEAR(maxX, 300, 1e-3);
  EXPECT_NEAR(minY, 50, 1e-3);
  EXPECT_NEAR(maxY, 130, 1e-3);
  // The area of a rounded rectangle: w*h - (4 - pi) r^2, a little less for the polygon arcs.
  EXPECT_NEAR(area(v), 200 * 80 - (4 - kPi) * 400, 20);

  std::vector<Vertex> outline;
  shapes::appendRoundBox(outline, 300, 130, 100, 50, centre, rim, true);  // corners given swapped
  ASSERT_FALSE(outline.empty());
  for (const Vertex& p : outline) EXPECT_EQ(p.color, rim);
  // Swapped corners must still give a thin frame, not an empty or filled box.
  EXPECT_LT(area(outline), 0.2f * area(v));
}

TEST(Shapes, PrimitiveAreasMatchTheirGeometry) {
  struct Case {
    const char* what;
    void (*make)(std::vector<Vertex>&);
    float expected, tolerance;
  };
  // The line runs 30 across and 40 down, so it is 50 long and 4 thick. The edge of the 10 x 20
  // rectangle is 1 thick: two rows of 10 and two columns of 18 make 56. The arrow has a shaft of
  // 80 x 2 and a head 20 long and 20 wide, 160 + 200 = 360. Round shapes get a looser tolerance
  // because they are polygons.
  const Case cases[] = {
      {"line", [](std::vector<Vertex>& v) { shapes::appendLine(v, 0, 0, 30, 40, 4, colors::white); }, 50 * 4, 0.01f},
      {"disc", [](std::vector<Vertex>& v) { shapes::appendCircle(v, 5, 5, 50, false, colors::white); },
       kPi * 2500, kPi * 2500 * 0.01f},
      {"ring", [](std::vector<Vertex>& v) { shapes::appendCircle(v, 5, 5, 50, true, colors::white); },
       2 * kPi * 50, 2 * kPi * 50 * 0.02f},
      {"rect", [](std::vector<Vertex>& v) { shapes::appendRect(v, 10, 10, 0, 0, false, colors::white); }, 100, 0.01f},
      {"rect edge", [](std::vector<Vertex>& v) { shapes::appendRect(v, 0, 0, 10, 20, true, colors::white); },
       2 * 10 + 2 * 18, 0.01f},
      {"arrow", [](std::vector<Vertex>& v) { shapes::appendArrow(v, 0, 0, 100, 0, 20, 2, colors::white); },
       80 * 2 + 0.5f * 20 * 20, 0.01f},
  };
  for (const Case& c : cases) {
    std::vector<Vertex> v;
    c.make(v);
    EXPECT_EQ(v.size() % 3, 0u) << c.what;
    EXPECT_NEAR(area(v), c.expected, c.tolerance) << c.what;
  }
  std::vector<Vertex> arrow;
  shapes::appendArrow(arrow, 0, 0, 100, 0, 20, 2, colors::white);
  float tip = 0;
  for (const Vertex& p : arrow) tip = std::max(tip, p.x);
  // The head ends at the given end point and does not reach past it.
  EXPECT_FLOAT_EQ(tip, 100);
}

TEST(Shapes, TransformedRectTurnsCounterClockwiseOnScreen) {
  Vec2 q[4];
  // A 10 x 4 rectangle with its origin at its left middle, turned 90 degrees: it points up.
  shapes::transformedRect(50, 50, 0, -2, 10, 4, 1, 1, 90, q);
  // Screen y grows downward, so pointing up means a smaller y: (-2, -10) added to the position
  // (50, 50) gives (48, 40).
  EXPECT_NEAR(q[1].x, 48, 1e-4);   // top-right corner (10, -2) -> (-2, -10)
  EXPECT_NEAR(q[1].y, 40, 1e-4);
  shapes::transformedRect(0, 0, 0, 0, 10, 4, 2, 3, 0, q);
  // Corner 2 is opposite corner 0, and each axis has its own scale: 10 x 2 = 20 and 4 x 3 = 12.
  EXPECT_FLOAT_EQ(q[2].x, 20);
  EXPECT_FLOAT_EQ(q[2].y, 12);
}

TEST(Letterbox, FitsTheDisplayIntoAnyWindow) {
  struct Case {
    int w, h;
    Rect expected;
  };
  // The smaller of w / 1600 and h / 900 sets the scale, and the space left over is shared equally
  // by two bars. For 400 x 180 that is 0.2, not 0.25: a picture of 320 x 180 with 40 on either
  // side.
  const Case cases[] = {
      {1600, 900, {0, 0, 1600, 900}},
      {800, 450, {0, 0, 800, 450}},
      {1920, 1080, {0, 0, 1920, 1080}},
      {1000, 1000, {0, 218.75f, 1000, 562.5f}},  // tall: bars above and below
      {3200, 900, {800, 0, 1600, 900}},          // wide: bars left and right
      {400, 180, {40, 0, 320, 180}},
  };
  for (const Case& c : cases) {
    Rect lb = letterbox(c.w, c.h);
    EXPECT_NEAR(lb.x, c.expected.x, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(lb.y, c.expected.y, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(lb.w, c.expected.w, 1e-3) << c.w << "x" << c.h;
    EXPECT_NEAR(lb.h, c.expected.h, 1e-3) << c.w << "x" << c.h;
    // With equal bars, the middle of the window is the middle of the display at each size.
    Vec2 centre = windowToLogical(c.w, c.h, float(c.w) / 2, float(c.h) / 2);
    EXPECT_NEAR(centre.x, 800, 1e-2);
    EXPECT_NEAR(centre.y, 450, 1e-2);
    // An arbitrary point taken to the window and back must return, so the two mappings stay
    // inverses.
    Vec2 back = logicalToWindow(c.w, c.h, 123, 456);
    Vec2 again = windowToLogical(c.w, c.h, back.x, back.y);
    EXPECT_NEAR(again.x, 123, 1e-2);
    EXPECT_NEAR(again.y, 456, 1e-2);
  }
  // A point on a bar maps outside the display; an empty window still maps.
  EXPECT_LT(windowToLogical(3200, 900, 100, 10).x, 0);
  // The width must stay above zero even here, so that dividing by it gives a finite result.
  Rect none = letterbox(0, 0);
  EXPECT_GT(none.w, 0);
}
