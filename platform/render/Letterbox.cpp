/*
 * Fits the logical display into a window at one uniform scale, and converts points both ways with
 * the rectangle that letterbox computes.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>

namespace tess {

Rect letterbox(int winW, int winH) {
  // A minimised or not-yet-sized window still gets a usable, non-zero mapping.
  float w = float(std::max(winW, 1));
  float h = float(std::max(winH, 1));
  // The tighter axis decides: a 1600 x 1000 window gives min(1, 1.11) = 1, leaving bars of 50
  // pixels above and below.
  float scale = std::min(w / float(kDisplayW), h / float(kDisplayH));
  float lw = float(kDisplayW) * scale;
  float lh = float(kDisplayH) * scale;
  return Rect{(w - lw) * 0.5f, (h - lh) * 0.5f, lw, lh};
}

Vec2 windowToLogical(int winW, int winH, float wx, float wy) {
  Rect lb = letterbox(winW, winH);
  float scale = lb.w / float(kDisplayW);
  return Vec2{(wx - lb.x) / scale, (wy - lb.y) / scale};
}

Vec2 logicalToWindow(int winW, int winH, float lx, float ly) {
  Rect lb = letterbox(winW, winH);
  float scale = lb.w / float(kDisplayW);
  return Vec2{lb.x + lx * scale, lb.y + ly * scale};
}

}  // namespace tess
