#include "assets/gen/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/gen/ArtRandom.h"
#include "assets/gen/Strip.h"

namespace tess::artgen {

namespace {

// A drop: round at the bottom (centre cx, cy, radius r), pointed at the top.
void dropPath(cairo_t* cr, double cx, double cy, double r) {
  const double top = cy - 2.1 * r;
  cairo_move_to(cr, cx, top);
  cairo_curve_to(cr, cx + 0.25 * r, top + 0.7 * r, cx + r, cy - 0.9 * r, cx + r, cy);
  cairo_arc(cr, cx, cy, r, 0, M_PI);
  cairo_curve_to(cr, cx - r, cy - 0.9 * r, cx - 0.25 * r, top + 0.7 * r, cx, top);
  cairo_close_path(cr);
}

void shine(cairo_t* cr, double cx, double cy, double r, double a) {
  cairo_save(cr);
  cairo_translate(cr, cx - 0.38 * r, cy - 0.3 * r);
  cairo_rotate(cr, -0.5);
  cairo_scale(cr, 0.18 * r, 0.34 * r);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, a);
  cairo_fill(cr);
}

const Rgb kWater = Rgb::hex(0x3C8FE8);
const Rgb kOil = Rgb::hex(0xD39A2C);
const Rgb kGlue = Rgb::hex(0xE6EEF0);
const Rgb kSand = Rgb::hex(0xE2C27A);

void waterIcons(ArtOutput& out) {
  const int n = 64;
  Strip s(n, n, 5);
  // Frame 0 water, 1 oil, 2 glue, 3 sand, 4 glue + oil: the order of the liquid kinds.
  s.draw(0, [](cairo_t* cr) {
    dropPath(cr, 32, 40, 17);
    setColor(cr, kWater);
    cairo_fill(cr);
  });
  s.draw(1, [](cairo_t* cr) {
    // Oil: a heavier, rounder drop over a small puddle.
    cairo_save(cr);
    cairo_translate(cr, 32, 56);
    cairo_scale(cr, 24, 5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    setColor(cr, kOil.scaled(0.8));
    cairo_fill(cr);
    dropPath(cr, 32, 36, 17);
    setColor(cr, kOil);
    cairo_fill(cr);
  });
  s.draw(2, [](cairo_t* cr) {
    // Glue: a drop still hanging from the nozzle by a sticky thread.
    cairo_move_to(cr, 26, 4);
    cairo_line_to(cr, 38, 4);
    cairo_curve_to(cr, 36, 14, 34, 18, 34.5, 26);
    cairo_line_to(cr, 29.5, 26);
    cairo_curve_to(cr, 30, 18, 28, 14, 26, 4);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 32, 42, 16, 0, 2 * M_PI);
    setColor(cr, kGlue);
    cairo_fill(cr);
  });
  s.draw(3, [](cairo_t* cr) {
    // Sand: a heap with grains still trickling on to it.
    cairo_move_to(cr, 4, 58);
    cairo_curve_to(cr, 14, 50, 22, 28, 32, 28);
    cairo_curve_to(cr, 42, 28, 50, 50, 60, 58);
    cairo_close_path(cr);
    setColor(cr, kSand);
    cairo_fill(cr);
    for (auto [x, y] : {std::pair{31.0, 8.0}, {34.0, 15.0}, {29.5, 20.0}})
      cairo_arc(cr, x, y, 2.6, 0, 2 * M_PI), cairo_close_path(cr);
    setColor(cr, kSand);
    cairo_fill(cr);
  });
  s.draw(4, [](cairo_t* cr) {
    dropPath(cr, 24, 38, 15);
    setColor(cr, kGlue);
    cairo_fill(cr);
    dropPath(cr, 44, 46, 12);
    setColor(cr, kOil);
    cairo_fill(cr);
  });
  for (int i = 0; i < 5; ++i) s.finish(i, {0.16, 2.5, 0.55});
  // Highlights and grains go on after the rim, so they stay crisp.
  s.draw(0, [](cairo_t* cr) { shine(cr, 32, 40, 17, 0.75); });
  s.draw(1, [](cairo_t* cr) { shine(cr, 32, 36, 17, 0.6); });
  s.draw(2, [](cairo_t* cr) { shine(cr, 32, 42, 16, 0.9); });
  s.draw(3, [](cairo_t* cr) {
    ArtRandom rng(7);
    for (int k = 0; k < 26; ++k) {
      const double x = rng.range(12, 52), y = rng.range(38, 55);
      if (std::abs(x - 32) > (y - 28) * 0.95) continue;
      cairo_arc(cr, x, y, 1.2, 0, 2 * M_PI);
      setColor(cr, kSand.scaled(0.7), 0.8);
      cairo_fill(cr);
    }
  });
  s.draw(4, [](cairo_t* cr) {
    shine(cr, 24, 38, 15, 0.9);
    shine(cr, 44, 46, 12, 0.6);
  });
  // Origin below the frame: drawn 10 px above a menu button's centre, the icon stands clear
  // above the label box in the middle of the button.
  s.save(out, "spr_water_icons", 32, 64);
}

void drop(ArtOutput& out) {
  // An opaque core and a long smooth rim: drawn at its own size over particles 9 px in radius,
  // neighbouring drops cover the space between them fully, so the body of the liquid shows
  // neither dots nor background, while its surface stays soft.
  const int n = 32;
  const double core = 0.25;  // share of the radius that is fully opaque
  Strip s(n, n);
  cairo_surface_t* surf = s.surface();
  cairo_surface_flush(surf);
  uint8_t* data = cairo_image_surface_get_data(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  const double R = n / 2.0 - 0.5;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double dx = x + 0.5 - n / 2.0, dy = y + 0.5 - n / 2.0;
      const double t = std::clamp((std::sqrt(dx * dx + dy * dy) / R - core) / (1.0 - core), 0.0, 1.0);
      const uint32_t a = uint32_t(std::lround(255.0 * (1.0 - t * t * (3.0 - 2.0 * t))));
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = (a << 24) | (a << 16) | (a << 8) | a;
    }
  cairo_surface_mark_dirty(surf);
  s.saveCentred(out, "spr_drop");
}

void warningSign(cairo_t* cr, double cx, double cy, double size) {
  const double h = size * 0.87;
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, cx, cy - h / 2);
  cairo_line_to(cr, cx + size / 2, cy + h / 2);
  cairo_line_to(cr, cx - size / 2, cy + h / 2);
  cairo_close_path(cr);
  setColor(cr, pal::amber);
  cairo_set_line_width(cr, 10);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  setColor(cr, Rgb::hex(0x2B2116));
  roundedRect(cr, cx - 5, cy - h * 0.22, 10, h * 0.42, 5);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy + h * 0.33, 6, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_restore(cr);
}

void alert(ArtOutput& out) {
  const int w = 520, h = 150;
  Strip s(w, h);
  s.draw(0, [&](cairo_t* cr) {
    roundedRect(cr, 2, 2, w - 4, h - 4, 24);
    setColor(cr, pal::panel, 0.92);
    cairo_fill_preserve(cr);
    setColor(cr, pal::danger);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    warningSign(cr, 78, 76, 92);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The message, broken after its colon: "High water limit: needs a fast device".
    const char* lines[2] = {"High water limit:", "needs a fast device"};
    const double x = 150, room = w - x - 22;
    double size = 32;
    for (const char* l : lines) {
      cairo_set_font_size(cr, size);
      cairo_text_extents_t e;
      cairo_text_extents(cr, l, &e);
      if (e.x_advance > room) size *= room / e.x_advance;
    }
    cairo_set_font_size(cr, size);
    const Rgb colours[2] = {pal::amber, pal::label};
    for (int i = 0; i < 2; ++i) {
      cairo_move_to(cr, x, 66 + i * (size * 1.3));
      setColor(cr, colours[i]);
      cairo_show_text(cr, lines[i]);
    }
  });
  s.saveCentred(out, "spr_alert");
}

// The world's blue-teal gradient with a few soft light patches. It is computed in floating
// point and dithered once, so the slow colour changes show no banding.
void calmGradient(Strip& s, uint64_t seed, int glowCount, double glowStrength) {
  const int w = s.frameW(), h = s.frameH();
  struct Glow {
    double x, y, r, a;
  };
  ArtRandom rng(seed);
  std::vector<Glow> glows;
  for (int k = 0; k < glowCount; ++k) {
    const double x = rng.range(0, w), y = rng.range(h * 0.09, h * 0.7);
    const double r = rng.range(h * 0.16, h * 0.42);
    glows.push_back({x, y, r, glowStrength * rng.range(0.6, 1.0)});
  }
  const Rgb glowColour{0.35, 0.75, 0.82};
  cairo_surface_t* surf = s.surface();
  cairo_surface_flush(surf);
  uint8_t* data = cairo_image_surface_get_data(surf);
  const int stride = cairo_image_surface_get_stride(surf);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgb c = pal::worldTop.mix(pal::worldBottom, (y + 0.5) / h);
      for (const Glow& g : glows) {
        const double d2 = ((x - g.x) * (x - g.x) + (y - g.y) * (y - g.y)) / (g.r * g.r);
        if (d2 >= 1) continue;
        const double d = std::sqrt(d2);
        c = c.mix(glowColour, g.a * (1 - d) * (1 - d));
      }
      const double v[3] = {c.r, c.g, c.b};
      uint32_t pixel = 0xFF000000u;
      for (int k = 0; k < 3; ++k) {
        const double noise = hash01(x, y, 99 + k) - hash01(x, y, 199 + k);
        pixel |= uint32_t(std::clamp(std::lround(v[k] * 255.0 + noise), 0L, 255L)) << (16 - 8 * k);
      }
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = pixel;
    }
  cairo_surface_mark_dirty(surf);
}

// Behind the sandbox world: only the calm gradient, since terrain and liquid must stand out.
void worldBackground(ArtOutput& out) {
  Strip s(1600, 900);
  calmGradient(s, 41, 5, 0.05);
  s.save(out, "spr_world_bg", 0, 0);
}

// Soft light patches and a low horizon of hills; the title and buttons sit on calm colour.
void menuBackground(ArtOutput& out) {
  const int w = 1600, h = 900;
  Strip s(w, h);
  calmGradient(s, 42, 9, 0.09);
  s.draw(0, [&](cairo_t* cr) {
    ArtRandom rng(43);
    // Rising bubbles, very faint.
    for (int k = 0; k < 40; ++k) {
      const double x = rng.range(0, w), y = rng.range(120, h - 160), r = rng.range(3, 12);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.8, 0.95, 1.0, 0.05);
      cairo_fill_preserve(cr);
      cairo_set_source_rgba(cr, 0.8, 0.95, 1.0, 0.09);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    // Two layers of rolling hills: a hazy far ridge and a dark near one, with liquid resting
    // in the deepest valley of the near ridge.
    struct Ridge {
      double base, amp, phase, k1, k2;
      Rgb c;
      double a;
    };
    const Ridge ridges[2] = {{h - 150.0, 34, 0.7, 2.1, 5.3, Rgb::hex(0x174452), 0.9},
                             {h - 78.0, 30, 2.3, 3.4, 7.9, Rgb::hex(0x0B1E28), 1.0}};
    auto ridgeY = [&](const Ridge& r, double x) {
      const double t = x / w * 2 * M_PI;
      return r.base - r.amp * (std::sin(t * r.k1 / 2 + r.phase) +
                               0.4 * std::sin(t * r.k2 / 2 + 2 * r.phase));
    };
    for (int i = 0; i < 2; ++i) {
      const Ridge& r = ridges[i];
      if (i == 1) {
        int deepest = 0;
        for (int x = 0; x <= w; ++x)
          if (ridgeY(r, x) > ridgeY(r, deepest)) deepest = x;
        const double level = ridgeY(r, deepest) - 24;
        int a = deepest, b = deepest;
        while (a > 0 && ridgeY(r, a) > level) --a;
        while (b < w && ridgeY(r, b) > level) ++b;
        cairo_rectangle(cr, a, level, b - a, h - level);
        cairo_set_source_rgba(cr, 0.24, 0.56, 0.91, 0.55);
        cairo_fill(cr);
        cairo_move_to(cr, a + 4, level + 1);
        cairo_line_to(cr, b - 4, level + 1);
        cairo_set_source_rgba(cr, 0.75, 0.9, 1.0, 0.35);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
      cairo_move_to(cr, 0, h);
      for (int x = 0; x <= w; x += 4) cairo_line_to(cr, x, ridgeY(r, x));
      cairo_line_to(cr, w, h);
      cairo_close_path(cr);
      setColor(cr, r.c, r.a);
      cairo_fill(cr);
    }
  });
  s.save(out, "spr_menu_bg", 0, 0);
}

}  // namespace

void drawMenuArt(ArtOutput& out) {
  menuBackground(out);
  worldBackground(out);
  alert(out);
  waterIcons(out);
  drop(out);
}

}  // namespace tess::artgen
