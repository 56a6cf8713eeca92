#pragma once
// One generated image: a strip of equal frames side by side on a transparent ARGB surface.
#include <cairo.h>

#include <string>

#include "assets/gen/ArtOutput.h"
#include "assets/gen/Paint.h"

namespace tess::artgen {

/// Pixels a unit of the sprites the world camera shows: it zooms in to about three times, so
/// they are drawn at two pixels a unit to stay sharp.
inline constexpr int kWorldDensity = 2;

/// A strip of `frames` frames of frameW x frameH units, drawn with Cairo and saved as PNG. At a
/// density above 1 each unit is density x density pixels (sprites the world camera magnifies);
/// the painting code draws in units all the same.
class Strip {
 public:
  /// A transparent strip.
  Strip(int frameW, int frameH, int frames = 1, int density = 1);
  /// Frees the surface.
  ~Strip();
  Strip(const Strip&) = delete;
  Strip& operator=(const Strip&) = delete;

  /// Runs `paint(cr)` with the origin at frame `i`'s top-left and drawing clipped to it.
  template <class PaintFn>
  void draw(int i, PaintFn&& paint) {
    cairo_t* cr = cairo_create(surface_);
    cairo_translate(cr, double(i) * frameW_ * density_, 0);
    cairo_scale(cr, density_, density_);
    cairo_rectangle(cr, 0, 0, frameW_, frameH_);
    cairo_clip(cr);
    paint(cr);
    cairo_destroy(cr);
  }
  /// Applies the shared shade and outline to what frame `i` holds so far.
  void finish(int i, const ShadeStyle& st = {});
  /// Writes `<name>.png` and records it in the manifest with the origin of one frame.
  void save(ArtOutput& out, const std::string& name, double xorigin, double yorigin);
  /// Writes it with the origin at the centre of a frame.
  void saveCentred(ArtOutput& out, const std::string& name) {
    save(out, name, frameW_ / 2.0, frameH_ / 2.0);
  }

  /// The underlying surface (ARGB32, premultiplied), density pixels a unit.
  cairo_surface_t* surface() { return surface_; }
  /// Pixels a unit, each way.
  int density() const { return density_; }
  /// Width of one frame, in units.
  int frameW() const { return frameW_; }
  /// Height of a frame.
  int frameH() const { return frameH_; }
  /// Number of frames.
  int frames() const { return frames_; }

 private:
  int frameW_, frameH_, frames_, density_;
  cairo_surface_t* surface_;
};

}  // namespace tess::artgen
