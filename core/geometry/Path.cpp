#include "core/geometry/Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tess {

void Path::append(double x, double y) { points_.push_back({x, y}); }

void Path::insert(int i, double x, double y) {
  const int at = std::clamp(i, 0, count());
  points_.insert(points_.begin() + at, PathPoint{x, y});
}

void Path::remove(int i) {
  if (i < 0 || i >= count()) return;
  points_.erase(points_.begin() + i);
}

PathPoint Path::point(int i) const {
  if (i < 0 || i >= count()) return {};
  return points_[size_t(i)];
}

void Path::assign(const Path& other) {
  if (&other != this) points_.assign(other.points_.begin(), other.points_.end());
}

void Path::translate(double dx, double dy) {
  for (PathPoint& p : points_) {
    p.x += dx;
    p.y += dy;
  }
}

void Path::rotate(double a, double px, double py) {
  // Quarter turns get exact sines so that an outline turned back and forth by them does not
  // drift, and a turn by 0 leaves every point bit-for-bit where it was.
  double turn = std::fmod(a, 360.0);
  if (turn < 0) turn += 360.0;
  double c, s;
  if (turn == 0) {
    return;
  } else if (turn == 90) {
    c = 0, s = 1;
  } else if (turn == 180) {
    c = -1, s = 0;
  } else if (turn == 270) {
    c = 0, s = -1;
  } else {
    const double r = a * std::numbers::pi / 180.0;
    c = std::cos(r);
    s = std::sin(r);
  }
  // Counterclockwise on screen with y downward: (1, 0) turned by 90 becomes (0, -1).
  for (PathPoint& p : points_) {
    const double dx = p.x - px, dy = p.y - py;
    p.x = px + dx * c + dy * s;
    p.y = py - dx * s + dy * c;
  }
}

}  // namespace tess
