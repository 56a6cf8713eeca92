#include "core/geometry/PointList.h"

#include <utility>

namespace tess {

void pointList_reverse(PointList& list) {
  // Swap whole points from both ends; a stray odd entry at the end stays where it is.
  int lo = 0;
  int hi = pointList_count(list) - 1;
  while (lo < hi) {
    std::swap(list[2 * lo], list[2 * hi]);
    std::swap(list[2 * lo + 1], list[2 * hi + 1]);
    ++lo;
    --hi;
  }
}

}  // namespace tess
