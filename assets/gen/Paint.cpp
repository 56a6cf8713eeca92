/*
 * Builds Cairo paths, paints pictograms and retouches drawn pixels. The path helpers just add to
 * the current path; strokeGlyph and fillGlyph then paint it, dark halo first and label colour on
 * top, and use it up. shadeAndOutline changes the surface memory itself, so it has to run after
 * the shape is drawn and affects only what is there by then.
 */
#include "assets/gen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tess::artgen {

void setColor(cairo_t* cr, const Rgb& c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, Cairo would draw a line from the current point to the first arc. The
  // arcs run clockwise from the top right corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Pt>& pts) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].first, pts[0].second);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first, pts[i].second);
  cairo_close_path(cr);
}

// Multiplies the colours in place, so a second run over the same pixels shades and darkens them
// again.
void shadeAndOutline(cairo_surface_t* s, int x0, int y0, int w, int h, const ShadeStyle& st) {
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  if (!data || w <= 0 || h <= 0) return;
  auto px = [&](int x, int y) {
    return reinterpret_cast<uint32_t*>(data + (y0 + y) * stride) + x0 + x;
  };

  // Alpha plane of the region, and the rows the shape covers (the shade spans those rows).
  std::vector<float> alpha(size_t(w) * h);
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float a = float(*px(x, y) >> 24) / 255.f;
      alpha[size_t(y) * w + x] = a;
      if (a > 0) top = std::min(top, y), bottom = std::max(bottom, y);
    }
  if (bottom < top) return;

  // The rim: a pixel is as "inner" as the least covered pixel within the outline radius.
  const int r = int(std::ceil(st.outlineWidth));
  std::vector<std::pair<int, int>> disc;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (dx * dx + dy * dy <= st.outlineWidth * st.outlineWidth) disc.push_back({dx, dy});

  const double span = std::max(1, bottom - top);
  for (int y = top; y <= bottom; ++y) {
    // With a shade of 0.12 the factor falls from 1.06 in the top row to 0.94 in the bottom row.
    const double shade = 1.0 + st.shade * (0.5 - (y - top) / span);
    for (int x = 0; x < w; ++x) {
      if (alpha[size_t(y) * w + x] <= 0) continue;
      float inner = 1.f;
      for (auto [dx, dy] : disc) {
        const int sx = x + dx, sy = y + dy;
        // Pixels outside the rectangle count as transparent, so a shape that touches its edge gets
        // a rim there, and neighbouring frames have no influence.
        const float a = (sx < 0 || sy < 0 || sx >= w || sy >= h) ? 0.f : alpha[size_t(sy) * w + sx];
        inner = std::min(inner, a);
        if (inner <= 0) break;
      }
      const double k = shade * (st.outlineDarken + (1.0 - st.outlineDarken) * inner);
      uint32_t& p = *px(x, y);
      const uint32_t a = p >> 24;
      auto ch = [&](int shift) {
        // The colours are premultiplied, so a channel may not rise above its alpha.
        const double v = std::min(double(a), std::round(((p >> shift) & 0xFF) * k));
        return uint32_t(std::max(0.0, v)) << shift;
      };
      p = (a << 24) | ch(16) | ch(8) | ch(0);
    }
  }
  cairo_surface_mark_dirty(s);
}

void strokeGlyph(cairo_t* cr, double width) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.12, 0.35);
  // Half of the extra 3.5 shows on each side, a halo 1.75 wide.
  cairo_set_line_width(cr, width + 3.5);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::label);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void fillGlyph(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.05, 0.08, 0.12, 0.35);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::label);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace tess::artgen
