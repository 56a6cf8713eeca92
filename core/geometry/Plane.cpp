#include "core/geometry/Plane.h"

#include <cmath>
#include <numbers>

namespace tess {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
}

double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

double point_direction(double x1, double y1, double x2, double y2) {
  // Screen y grows downward, so "up" is negative dy.
  double d = std::atan2(-(y2 - y1), x2 - x1) / kDegToRad;
  if (d < 0) d += 360.0;
  // A tiny negative angle rounds up to exactly 360 above; fold it back into range.
  return d >= 360.0 ? 0.0 : d;
}

PathPoint point_offset(double l, double a) { return {l * std::cos(a * kDegToRad), -l * std::sin(a * kDegToRad)}; }

}  // namespace tess
