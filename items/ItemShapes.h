#pragma once
// The eight rigid items as data: their classes, images and collision shapes, in the order the
// item grids show them. Shapes are pixels about the body origin (x right, y down); every
// polygon is convex, listed clockwise on screen, at most 7 points. The art generator draws each
// item image from the same outlines, so what the player sees is what collides.
#include <span>
#include <string_view>

#include "platform/core/Types.h"

namespace tess {

/// One rigid item kind: its class, its image and its convex pieces (or a circle).
struct ItemKind {
  std::string_view cls;                          ///< element class, e.g. "map_item_box2D_boat"
  std::string_view image;                        ///< image name, e.g. "spr_item_boat"
  std::span<const std::span<const Vec2>> pieces;  ///< convex pieces in order; empty for the circle
  float radius = 0;                              ///< circle radius about the origin; 0 for polygon items
};

/// Index of each kind in itemKinds(), which is also the grid order.
enum ItemKindIndex : int {
  kItemBox1 = 0,
  kItemBox2,
  kItemBox3,
  kItemTriangle1,
  kItemTriangle2,
  kItemCircle,
  kItemBoat,
  kItemBob,
  kItemKindCount
};

/// The engine's collision shape, convex pieces about its body origin: a round-nosed body facing
/// right (the way it pushes) and the nozzle flaring out behind it. Its image is drawn from it.
std::span<const std::span<const Vec2>> engineShape();

/// The bomb's collision shape about its body origin: a ball and, at its upper right, the cap its
/// fuse comes out of (a convex polygon). Its image is drawn from it.
struct BombShape {
  float radius;                ///< the ball
  std::span<const Vec2> cap;   ///< the fuse cap
};
BombShape bombShape();

/// The eight rigid item kinds in grid order.
std::span<const ItemKind> itemKinds();
/// The kind of an item class, or nullptr for any other class name.
const ItemKind* itemKind(std::string_view cls);

}  // namespace tess
