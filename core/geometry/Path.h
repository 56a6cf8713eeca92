#pragma once
// The path: the ordered point container that outlines are drawn into and that terrain is
// built from. Like a polygon it is closed, its last point joining its first. A path owns its
// points; copying it makes an independent outline.
#include <vector>

namespace tess {

/// One point of a path, in world pixels.
struct PathPoint {
  double x = 0, y = 0;
  bool operator==(const PathPoint&) const = default;
};

/// An ordered, closed outline of points in world pixels.
class Path {
 public:
  /// Adds a point at the end.
  void append(double x, double y);
  /// Inserts a point that takes index i; later points move up by one. i is clamped to 0..count.
  void insert(int i, double x, double y);
  /// Removes point i; an index outside the path removes nothing.
  void remove(int i);
  /// Removes every point.
  void clear() { points_.clear(); }
  /// Number of points.
  int count() const { return int(points_.size()); }
  /// Point i, or (0, 0) for an index outside the path.
  PathPoint point(int i) const;
  /// A new path with the same points.
  Path duplicate() const { return *this; }
  /// Makes this path's points a copy of the other's, reusing this path's storage.
  void assign(const Path& other);
  /// Adds (dx, dy) to every point.
  void translate(double dx, double dy);
  /// Turns every point by a degrees counterclockwise on screen about the pivot (px, py).
  void rotate(double a, double px, double py);
  /// The points in order, for reading.
  const std::vector<PathPoint>& points() const { return points_; }

 private:
  std::vector<PathPoint> points_;
};

}  // namespace tess
