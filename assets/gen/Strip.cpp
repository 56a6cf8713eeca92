/*
 * Owns one Cairo surface that holds the frames of an image side by side, shades them one by one
 * and writes them together as a PNG.
 */
#include "assets/gen/Strip.h"

namespace tess::artgen {

Strip::Strip(int frameW, int frameH, int frames, int density)
    : frameW_(frameW),
      frameH_(frameH),
      frames_(frames),
      density_(density < 1 ? 1 : density),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frameW * frames * density_, frameH * density_)) {}

Strip::~Strip() { cairo_surface_destroy(surface_); }

void Strip::finish(int i, const ShadeStyle& st) {
  // The rim is as wide in units at any density.
  ShadeStyle px = st;
  // A rim of 2.5 units becomes 5 pixels at density 2.
  px.outlineWidth *= density_;
  shadeAndOutline(surface_, i * frameW_ * density_, 0, frameW_ * density_, frameH_ * density_, px);
}

void Strip::save(ArtOutput& out, const std::string& name, double xorigin, double yorigin) {
  const std::string file = name + ".png";
  cairo_surface_flush(surface_);
  // A surface that could not be created shows up in its status, and no sprite is recorded unless
  // its file was written.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_write_to_png(surface_, out.path(file).c_str()) != CAIRO_STATUS_SUCCESS) {
    out.fail(out.path(file));
    return;
  }
  out.addSprite(name, file, frames_, xorigin, yorigin, density_);
}

}  // namespace tess::artgen
