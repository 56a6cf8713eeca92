#pragma once
// The collision shapes of the eight rigid items, in pixels about the body origin (x right,
// y down, convex pieces listed clockwise on screen). The item images are drawn from these,
// so what the player sees is exactly what collides.
#include <string>
#include <vector>

#include "assets/gen/Paint.h"

namespace tess::artgen {

/// One rigid item's outline: convex polygons, or a circle about the origin.
struct ItemShape {
  std::string suffix;                   ///< item class suffix, e.g. "box1" for map_item_box2D_box1
  std::vector<std::vector<Pt>> pieces;  ///< convex pieces, empty for the circle
  double radius = 0;                    ///< circle radius, 0 for polygon items
};

/// The eight rigid items in grid order: box1, box2, box3, triangle1, triangle2, circle, boat, bob.
const std::vector<ItemShape>& itemShapes();

}  // namespace tess::artgen
