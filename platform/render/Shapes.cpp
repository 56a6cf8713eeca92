/*
 * Breaks lines, arrows, circles, boxes and textured quads into loose triangles, three vertices
 * each, appended to the caller's list without clearing it. Most shapes end in appendQuad, which
 * needs its corners in order around the edge. Smoothing is done with geometry: a feather above 0
 * adds strips along the edges whose alpha falls to 0. Degenerate input, such as a line of zero
 * length, mostly returns before anything is appended.
 */
#include "platform/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace tess::shapes {
namespace {

Vertex vert(float x, float y, Color c, float u = 0, float v = 0) {
  Vertex out;
  out.x = x;
  out.y = y;
  out.u = u;
  out.v = v;
  out.color = c;
  return out;
}

void tri(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color col) {
  out.push_back(vert(a.x, a.y, col));
  out.push_back(vert(b.x, b.y, col));
  out.push_back(vert(c.x, c.y, col));
}

// Six segments need seven points per corner, 28 for the whole rim; the array in appendRoundBox is
// sized from this.
constexpr int kCornerSegments = 6;

// Keeps red, green and blue, so a fringe varies in alpha alone.
Color clear(Color c) {
  c.a = 0;
  return c;
}

// A strip from the edge a-b outward by (nx, ny), fading from c to nothing.
void fringe(std::vector<Vertex>& out, Vec2 a, Vec2 b, float nx, float ny, Color c) {
  // The outer points go back from b to a, so the four corners run around the strip instead of
  // crossing.
  const Vec2 q[4] = {a, b, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
  const Color cols[4] = {c, c, clear(c), clear(c)};
  appendQuad(out, q, UvRect{}, cols);
}

// A filled triangle with faded edges: each edge gets a fringe pointing away from the centre.
void smoothTriangle(std::vector<Vertex>& out, Vec2 a, Vec2 b, Vec2 c, Color col, float feather) {
  tri(out, a, b, c, col);
  if (!(feather > 0)) return;
  const Vec2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
  const Vec2 pts[3] = {a, b, c};
  for (int i = 0; i < 3; ++i) {
    const Vec2 p = pts[i], q = pts[(i + 1) % 3];
    // Which side this normal points to depends on the order of the corners, so it is tested
    // against the centre below. For the edge (0,0)-(4,0) with centre (2,1) it is (0,1); the dot
    // product is -1, so it flips to (0,-1), away from the centre.
    float nx = -(q.y - p.y), ny = q.x - p.x;
    const float len = std::sqrt(nx * nx + ny * ny);
    // Two equal corners give an edge with no direction, and dividing by its length would give NaN.
    if (!(len > 0)) continue;
    nx /= len;
    ny /= len;
    if (nx * (p.x - centre.x) + ny * (p.y - centre.y) < 0) {
      nx = -nx;
      ny = -ny;
    }
    fringe(out, p, q, nx * feather, ny * feather, col);
  }
}

// Rim of a rounded rectangle, clockwise on screen starting at the top-left corner's arc.
int roundRim(float x1, float y1, float x2, float y2, Vec2* pts) {
  // A quarter of the shorter side: a 100 x 40 box gets a radius of 10.
  float r = std::min(x2 - x1, y2 - y1) * 0.25f;
  // Arc centres in the order top right, bottom right, bottom left, top left, matching start angles
  // of -90, 0, 90 and 180 degrees.
  const float cx[4] = {x2 - r, x2 - r, x1 + r, x1 + r};
  const float cy[4] = {y1 + r, y2 - r, y2 - r, y1 + r};
  int n = 0;
  for (int corner = 0; corner < 4; ++corner) {
    // Screen angles (y down): top-right arc from -90 to 0 degrees, then on clockwise.
    float start = -90.0f + 90.0f * float(corner);
    // Both ends of the arc are included; the straight sides come from joining the last point of
    // one corner to the first of the next.
    for (int i = 0; i <= kCornerSegments; ++i) {
      float a = degToRad(start + 90.0f * float(i) / float(kCornerSegments));
      pts[n++] = Vec2{cx[corner] + r * std::cos(a), cy[corner] + r * std::sin(a)};
    }
  }
  return n;
}

}  // namespace

// Grows with the radius between fixed bounds: radius 30 gives 22 segments, and from 348 on it
// stays at 128. Non-finite values are caught before the conversion to int, which is undefined for
// them.
int circleSegments(float r) {
  r = std::fabs(r);
  if (!std::isfinite(r)) return 12;
  return std::clamp(int(r / 3.0f) + 12, 12, 128);
}

// Corners come out in the order top left, top right, bottom right, bottom left of the unturned
// rectangle, as appendQuad expects. Each is scaled, then turned, then moved: at 90 degrees the
// local point (10, 0) ends at (x, y - 10), above the anchor.
void transformedRect(float x, float y, float left, float top, float w, float h, float xs, float ys,
                     float angle, Vec2 out[4]) {
  const float lx[4] = {left, left + w, left + w, left};
  const float ly[4] = {top, top, top + h, top + h};
  float a = degToRad(angle);
  float c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < 4; ++i) {
    float sx = lx[i] * xs, sy = ly[i] * ys;
    // Counter-clockwise as seen on a y-down screen.
    out[i] = Vec2{x + sx * c + sy * s, y - sx * s + sy * c};
  }
}

void appendQuad(std::vector<Vertex>& out, const Vec2 p[4], const UvRect& uv, const Color col[4]) {
  Vertex v0 = vert(p[0].x, p[0].y, col[0], uv.u0, uv.v0);
  Vertex v1 = vert(p[1].x, p[1].y, col[1], uv.u1, uv.v0);
  Vertex v2 = vert(p[2].x, p[2].y, col[2], uv.u1, uv.v1);
  Vertex v3 = vert(p[3].x, p[3].y, col[3], uv.u0, uv.v1);
  // Triangles 0-1-2 and 0-2-3 share the diagonal from corner 0 to corner 2, whose vertices are
  // repeated because the list has no indices.
  out.push_back(v0);
  out.push_back(v1);
  out.push_back(v2);
  out.push_back(v0);
  out.push_back(v2);
  out.push_back(v3);
}

void appendQuad(std::vector<Vertex>& out, const Vec2 corners[4], const UvRect& uv, Color c) {
  const Color cols[4] = {c, c, c, c};
  appendQuad(out, corners, uv, cols);
}

void appendLine(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, float width, Color c,
                float feather) {
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  // Without a length there is no direction to build the width from; the negated test also catches
  // NaN.
  if (!(len > 0) || !std::isfinite(len)) return;
  float hw = std::fabs(width) * 0.5f;
  if (feather > 0) {
    // The sharp core loses half the feather on each side, which the fringes give back faded;
    // a line thinner than the feather keeps its weight by fading as a whole.
    if (hw * 2 < feather) c.a = uint8_t(std::lround(float(c.a) * (hw * 2 / feather)));
    // Width 3 with feather 1 leaves a core 2 wide plus a fringe of 1 on each side. Width 0.5 with
    // feather 1 halves the alpha and leaves no core, just the two fringes.
    hw = std::max(hw - feather * 0.5f, 0.0f);
  }
  const float ux = dx / len, uy = dy / len;
  float nx = -uy * hw, ny = ux * hw;
  const Vec2 q[4] = {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}};
  if (hw > 0) appendQuad(out, q, UvRect{}, c);
  if (!(feather > 0)) return;
  // Only the long sides are feathered; the two ends stay sharp.
  fringe(out, q[0], q[1], -uy * feather, ux * feather, c);
  fringe(out, q[2], q[3], uy * feather, -ux * feather, c);
}

void appendArrow(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, float headSize, float width,
                 Color c, float feather) {
  float dx = x2 - x1, dy = y2 - y1;
  float len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0) || !std::isfinite(len)) return;
  float ux = dx / len, uy = dy / len;
  // The head is never longer than the arrow: length 10 with head size 30 gives a head of 10 and no
  // shaft.
  float head = std::min(std::fabs(headSize), len);
  // The shaft stops at the base of the head; running on to the tip, a translucent colour would
  // show twice there.
  float bx = x2 - ux * head, by = y2 - uy * head;
  appendLine(out, x1, y1, bx, by, width, c, feather);
  float hw = head * 0.5f;
  smoothTriangle(out, Vec2{x2, y2}, Vec2{bx - uy * hw, by + ux * hw}, Vec2{bx + uy * hw, by - ux * hw}, c, feather);
}

void appendCircle(std::vector<Vertex>& out, float x, float y, float r, bool outline, Color c, float feather) {
  r = std::fabs(r);
  if (!(r > 0) || !std::isfinite(r)) return;
  int n = circleSegments(r);
  const bool smooth = feather > 0;
  // An outline is a ring one unit wide centred on the radius: radius 10 spans 9.5 to 10.5.
  float inner = outline ? std::max(r - 0.5f, 0.0f) : 0.0f;
  float outer = outline ? r + 0.5f : r;
  if (smooth && outline) {
    // As a line one unit wide: a core narrowed by the feather, faded edges either side.
    if (feather > 1) c.a = uint8_t(std::lround(float(c.a) / feather));
    // Feather 0.5 leaves a core from 9.75 to 10.25 at radius 10. From feather 1 on the core
    // vanishes, inner equals outer, and the fringes alone form the ring.
    const float hw = std::max(0.5f - feather * 0.5f, 0.0f);
    inner = std::max(r - hw, 0.0f);
    outer = r + hw;
  }
  float step = 2.0f * kPi / float(n);
  for (int i = 0; i < n; ++i) {
    // Neighbouring segments compute their shared angle with the same expression, so their corners
    // coincide and leave no gap.
    float a0 = step * float(i), a1 = step * float(i + 1);
    const float c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    Vec2 o0{x + outer * c0, y + outer * s0};
    Vec2 o1{x + outer * c1, y + outer * s1};
    Vec2 i0{x + inner * c0, y + inner * s0};
    Vec2 i1{x + inner * c1, y + inner * s1};
    if (!outline) {
      tri(out, Vec2{x, y}, o0, o1, c);
    } else if (outer > inner) {
      tri(out, i0, o0, o1, c);
      tri(out, i0, o1, i1, c);
    }
    if (!smooth) continue;
    // Fringes: outward from the outer edge, and inward from a ring's inner edge.
    const Vec2 q[4] = {o0, o1, {x + (outer + feather) * c1, y + (outer + feather) * s1},
                       {x + (outer + feather) * c0, y + (outer + feather) * s0}};
    const Color cols[4] = {c, c, clear(c), clear(c)};
    appendQuad(out, q, UvRect{}, cols);
    if (outline && inner > 0) {
      // Stops at the centre; a negative radius would put the strip on the opposite side of the
      // circle.
      const float in2 = std::max(inner - feather, 0.0f);
      const Vec2 qi[4] = {i0, i1, {x + in2 * c1, y + in2 * s1}, {x + in2 * c0, y + in2 * s0}};
      appendQuad(out, qi, UvRect{}, cols);
    }
  }
}

void appendRect(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, bool outline, Color c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  auto box = [&](float a, float b, float cc, float d) {
    const Vec2 q[4] = {{a, b}, {cc, b}, {cc, d}, {a, d}};
    appendQuad(out, q, UvRect{}, c);
  };
  // A side of 2 or less has no interior left between two one-unit borders, so the box is filled
  // instead.
  if (!outline || x2 - x1 <= 2 || y2 - y1 <= 2) {
    box(x1, y1, x2, y2);
    return;
  }
  box(x1, y1, x2, y1 + 1);
  box(x1, y2 - 1, x2, y2);
  // The side strips leave out the top and bottom rows, so the corners are not covered twice when
  // the colour is translucent.
  box(x1, y1 + 1, x1 + 1, y2 - 1);
  box(x2 - 1, y1 + 1, x2, y2 - 1);
}

void appendRoundBox(std::vector<Vertex>& out, float x1, float y1, float x2, float y2, Color centre, Color rim,
                    bool outline) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (!(x2 > x1 && y2 > y1) || !std::isfinite(x2 - x1) || !std::isfinite(y2 - y1)) return;
  Vec2 pts[4 * (kCornerSegments + 1)];
  int n = roundRim(x1, y1, x2, y2, pts);
  if (outline) {
    for (int i = 0; i < n; ++i) {
      const Vec2& a = pts[i];
      // The modulo joins the last rim point back to the first and closes the loop.
      const Vec2& b = pts[(i + 1) % n];
      appendLine(out, a.x, a.y, b.x, b.y, 1.0f, rim);
    }
    return;
  }
  // The fill is a fan around the middle, which works because the shape is convex. Each triangle
  // has the centre colour at one corner and the rim colour at two, so the colour blends outward.
  Vertex mid = vert((x1 + x2) * 0.5f, (y1 + y2) * 0.5f, centre);
  for (int i = 0; i < n; ++i) {
    const Vec2& a = pts[i];
    const Vec2& b = pts[(i + 1) % n];
    out.push_back(mid);
    out.push_back(vert(a.x, a.y, rim));
    out.push_back(vert(b.x, b.y, rim));
  }
}

}  // namespace tess::shapes
