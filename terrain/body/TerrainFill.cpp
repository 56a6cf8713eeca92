#include "terrain/body/TerrainFill.h"

#include <algorithm>
#include <cmath>

#include "core/geometry/Plane.h"

namespace tess {

void terrain_fillLongDistances(Path& path, int index, double maxDist, Random& random) {
  const int n = path.count();
  if (index < 0 || index >= n) return;
  if (!(maxDist > 0) || !std::isfinite(maxDist)) return;
  const PathPoint p1 = path.point(index);
  const PathPoint p2 = path.point(index + 1 < n ? index + 1 : 0);
  const double d = point_distance(p1.x, p1.y, p2.x, p2.y);
  if (!std::isfinite(d) || d <= maxDist) return;

  const int k = int(std::min(std::floor(d / maxDist), double(kTerrainFillMaxParts)));
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  for (int i = 1; i < k; ++i) {
    // The offsets keep the new points off the straight line, so no three outline points are
    // collinear for the ear clipping.
    const double ox = random.range(-1, 1);
    const double oy = random.range(-1, 1);
    path.insert(index + i, p1.x + dx * i / k + ox, p1.y + dy * i / k + oy);
  }
}

}  // namespace tess
