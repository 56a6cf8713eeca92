#include "assets/gen/Items.h"

#include <algorithm>
#include <cmath>

#include "assets/gen/ItemShapes.h"
#include "assets/gen/Strip.h"

namespace tess::artgen {

namespace {

constexpr double kMargin = 2;  // transparent pixels round each item, room for antialiasing

// The union of pieces as one path: one fill, so shared inner edges leave no seams.
void shapePath(cairo_t* cr, const ItemShape& it) {
  if (it.radius > 0) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, it.radius, 0, 2 * M_PI);
  }
  for (const auto& p : it.pieces) polygonPath(cr, p);
}

void piecesPath(cairo_t* cr, const ItemShape& it, std::initializer_list<int> which) {
  for (int i : which) polygonPath(cr, it.pieces[size_t(i)]);
}

// The convex polygon moved inward by `d` along each edge's normal.
std::vector<Pt> inset(const std::vector<Pt>& p, double d) {
  const size_t n = p.size();
  double cx = 0, cy = 0;
  for (auto [x, y] : p) cx += x, cy += y;
  cx /= double(n), cy /= double(n);
  // An edge line nx*x + ny*y = c, its normal pointing inward.
  struct Line {
    double nx, ny, c;
  };
  std::vector<Line> lines;
  for (size_t i = 0; i < n; ++i) {
    auto [x0, y0] = p[i];
    auto [x1, y1] = p[(i + 1) % n];
    double nx = -(y1 - y0), ny = x1 - x0;
    const double len = std::hypot(nx, ny);
    nx /= len, ny /= len;
    if (nx * (cx - x0) + ny * (cy - y0) < 0) nx = -nx, ny = -ny;
    lines.push_back({nx, ny, nx * x0 + ny * y0 + d});
  }
  std::vector<Pt> out;
  for (size_t i = 0; i < n; ++i) {
    const Line& a = lines[(i + n - 1) % n];
    const Line& b = lines[i];
    const double det = a.nx * b.ny - a.ny * b.nx;
    out.push_back({(a.c * b.ny - a.ny * b.c) / det, (a.nx * b.c - a.c * b.nx) / det});
  }
  return out;
}

void rivet(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.62));
  cairo_fill(cr);
  cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.45, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(1.25));
  cairo_fill(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& c, double w,
          double a = 1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  setColor(cr, c, a);
  cairo_set_line_width(cr, w);
  cairo_stroke(cr);
}

void paintCrate(cairo_t* cr) {
  // Boards behind a frame with a diagonal brace, the way shipping crates are nailed up.
  for (double y : {-20.0, 20.0}) line(cr, -60, y, 60, y, pal::plank, 2.5, 0.7);
  cairo_rectangle(cr, -51, -51, 102, 102);
  setColor(cr, pal::plank);
  cairo_set_line_width(cr, 18);
  cairo_stroke(cr);
  line(cr, -46, 46, 46, -46, pal::plank, 18);
  for (double x : {-51.0, 51.0})
    for (double y : {-51.0, 51.0}) {
      cairo_arc(cr, x, y, 2.6, 0, 2 * M_PI);
      setColor(cr, Rgb::hex(0x3B2A1C));
      cairo_fill(cr);
    }
}

void paintPlank(cairo_t* cr) {
  // Two boards side by side with a grain, a knot and nails at both ends.
  line(cr, -192, -1.5, 190, -1.5, pal::plank, 3);
  for (int k = 0; k < 6; ++k) {
    const double y = -38 + k * 15 + (k >= 3 ? 6 : 0);
    cairo_move_to(cr, -192, y);
    for (double x = -192; x <= 192; x += 16)
      cairo_line_to(cr, x, y + 2.2 * std::sin(x * 0.021 + k * 1.7));
    setColor(cr, pal::plank, 0.45);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, 70, -24);
  cairo_scale(cr, 1.8, 1);
  cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, pal::plank);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (double x : {-172.0, 172.0})
    for (double y : {-24.0, 22.0}) {
      cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
      setColor(cr, Rgb::hex(0x3B2A1C));
      cairo_fill(cr);
    }
}

void paintMetalPolygon(cairo_t* cr, const std::vector<Pt>& poly, double rimInset) {
  // A raised plate: an inner bevel line and a rivet near every corner.
  polygonPath(cr, inset(poly, rimInset));
  setColor(cr, pal::metal.scaled(1.18), 0.8);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  polygonPath(cr, inset(poly, rimInset + 3));
  setColor(cr, pal::metal.scaled(0.8), 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (const Pt& q : inset(poly, rimInset + 10)) rivet(cr, q.first, q.second, 4);
}

void paintTriangleWood(cairo_t* cr) {
  for (double y = -35; y < 60; y += 24) line(cr, -130, y, 130, y, pal::plank, 2.5, 0.7);
  polygonPath(cr, inset({{-1, -62}, {121, 60}, {-124, 61}}, 9));
  setColor(cr, pal::plank);
  cairo_set_line_width(cr, 10);
  cairo_stroke(cr);
}

void paintWheel(cairo_t* cr) {
  cairo_arc(cr, 0, 0, 46, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.82));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0, 20, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(1.15));
  cairo_fill_preserve(cr);
  setColor(cr, pal::metal.scaled(0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Spokes and bolts make the spin of the ball visible.
  for (int k = 0; k < 4; ++k) {
    const double a = k * M_PI / 2 + M_PI / 4;
    line(cr, 22 * std::cos(a), 22 * std::sin(a), 44 * std::cos(a), 44 * std::sin(a),
         pal::metal.scaled(0.82), 5);
    rivet(cr, 33 * std::cos(a + M_PI / 4), 33 * std::sin(a + M_PI / 4), 4);
  }
  cairo_arc(cr, 0, 0, 6, 0, 2 * M_PI);
  setColor(cr, pal::metal.scaled(0.6));
  cairo_fill(cr);
}

void porthole(cairo_t* cr, double x, double y, double r) {
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  setColor(cr, Rgb::hex(0x1D4E5F));
  cairo_fill_preserve(cr);
  setColor(cr, pal::metal.scaled(0.7));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_arc(cr, x - r * 0.3, y - r * 0.3, r * 0.35, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
}

void paintBoat(cairo_t* cr, const ItemShape& it) {
  // The base fill is the red hull. The cabins are cream with a slate roof; the hull carries a
  // white stripe along the deck line and a dark keel below the waterline.
  const Rgb cream = Rgb::hex(0xEEE8DC);
  piecesPath(cr, it, {1, 2, 3});
  setColor(cr, cream);
  cairo_fill(cr);
  piecesPath(cr, it, {0});
  setColor(cr, pal::face);
  cairo_fill(cr);
  // Deck line from (-166, 8) to (155, 39): stripe and waterline run parallel below it.
  auto deckY = [](double x) { return 8 + (x + 166) * (31.0 / 321.0); };
  cairo_save(cr);
  piecesPath(cr, it, {4, 5, 6, 7, 8, 9, 10, 11, 12});
  cairo_clip(cr);
  cairo_move_to(cr, -180, deckY(-180) + 80);
  cairo_line_to(cr, 170, deckY(170) + 58);
  cairo_line_to(cr, 170, 160);
  cairo_line_to(cr, -180, 160);
  cairo_close_path(cr);
  setColor(cr, pal::hull.scaled(0.72));
  cairo_fill(cr);
  cairo_move_to(cr, -180, deckY(-180) + 26);
  cairo_line_to(cr, 170, deckY(170) + 20);
  cairo_line_to(cr, 170, deckY(170) + 32);
  cairo_line_to(cr, -180, deckY(-180) + 40);
  cairo_close_path(cr);
  setColor(cr, pal::label);
  cairo_fill(cr);
  cairo_restore(cr);
  porthole(cr, -84, -30, 11);
  porthole(cr, 58, 8, 7.5);
  porthole(cr, 88, 7, 7.5);
}

void paintFigure(cairo_t* cr, const ItemShape& it) {
  // Clothes are the base fill: shirt on top, trousers and shoes below, a round head with hair.
  piecesPath(cr, it, {0, 1, 2});
  setColor(cr, Rgb::hex(0x2B4E86));
  cairo_fill(cr);
  piecesPath(cr, it, {4, 5});
  setColor(cr, pal::skin);
  cairo_fill(cr);
  piecesPath(cr, it, {6});
  setColor(cr, Rgb::hex(0x5A3A22));
  cairo_fill(cr);
  cairo_rectangle(cr, -40, 52, 80, 10);
  setColor(cr, Rgb::hex(0x2E2A27));
  cairo_fill(cr);
  // Belt along the seam between shirt and trousers, a collar at the neck.
  line(cr, -25, 19.5, 31, 4.5, Rgb::hex(0x23324A), 3.5);
  cairo_move_to(cr, -10, -18);
  cairo_line_to(cr, 2, -10);
  cairo_line_to(cr, 13, -18);
  setColor(cr, pal::label);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // Arms hang at the sides of the shirt.
  for (int s : {-1, 1}) {
    cairo_move_to(cr, s * 14 + 3, -12);
    cairo_curve_to(cr, s * 20 + 3, -2, s * 20 + 3, 8, s * 17 + 3, 16);
    setColor(cr, pal::clothes.scaled(0.72));
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // A friendly face.
  for (double ex : {-7.0, 11.0}) {
    cairo_arc(cr, ex, -48, 3.3, 0, 2 * M_PI);
    setColor(cr, Rgb::hex(0x2E2A27));
    cairo_fill(cr);
    cairo_arc(cr, ex + 1, -49.2, 1.1, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  }
  for (double cx : {-13.0, 17.0}) {
    cairo_arc(cr, cx, -40, 3.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.9, 0.45, 0.4, 0.45);
    cairo_fill(cr);
  }
  cairo_arc(cr, 2, -42, 7, 0.15 * M_PI, 0.85 * M_PI);
  setColor(cr, Rgb::hex(0x7A3E2A));
  cairo_set_line_width(cr, 2.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

Rgb baseColour(const ItemShape& it) {
  if (it.suffix == "box1" || it.suffix == "box2" || it.suffix == "triangle2") return pal::crate;
  if (it.suffix == "boat") return pal::hull;
  if (it.suffix == "bob") return pal::clothes;
  return pal::metal;
}

void paintDetails(cairo_t* cr, const ItemShape& it) {
  if (it.suffix == "box1")
    paintCrate(cr);
  else if (it.suffix == "box2")
    paintPlank(cr);
  else if (it.suffix == "box3")
    paintMetalPolygon(cr, it.pieces[0], 10);
  else if (it.suffix == "triangle1")
    paintMetalPolygon(cr, it.pieces[0], 14);
  else if (it.suffix == "triangle2")
    paintTriangleWood(cr);
  else if (it.suffix == "circle")
    paintWheel(cr);
  else if (it.suffix == "boat")
    paintBoat(cr, it);
  else if (it.suffix == "bob")
    paintFigure(cr, it);
}

void drawItem(ArtOutput& out, const ItemShape& it) {
  double x0 = -it.radius, y0 = -it.radius, x1 = it.radius, y1 = it.radius;
  for (const auto& p : it.pieces)
    for (auto [x, y] : p)
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  const double left = std::floor(x0) - kMargin, top = std::floor(y0) - kMargin;
  const int w = int(std::ceil(x1) + kMargin - left), h = int(std::ceil(y1) + kMargin - top);
  Strip s(w, h, 1, kWorldDensity);
  s.draw(0, [&](cairo_t* cr) {
    cairo_translate(cr, -left, -top);
    shapePath(cr, it);
    setColor(cr, baseColour(it));
    cairo_fill_preserve(cr);
    // Details stay inside the outline: the alpha must remain the collision shape.
    cairo_clip(cr);
    paintDetails(cr, it);
  });
  s.finish(0, {0.14, 2.5, 0.58});
  s.save(out, "spr_item_" + it.suffix, -left, -top);
}

}  // namespace

void drawItems(ArtOutput& out) {
  for (const ItemShape& it : itemShapes()) drawItem(out, it);
}

}  // namespace tess::artgen
