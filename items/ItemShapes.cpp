/*
 * Holds the outlines of the items as constant tables and hands out views of them. Corner arrays
 * are grouped into lists of convex pieces, and the kind table joins these lists to class and image
 * names. Concave figures are cut into pieces that share corners, so moving a shared corner means
 * changing it in each piece that uses it. The views point at static data: callers may keep them
 * and must not free them.
 */
#include "items/ItemShapes.h"

#include <array>

namespace tess {

namespace {

// clang-format off
constexpr Vec2 kBox1[] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}};
constexpr Vec2 kBox2[] = {{-190, -46}, {189, -47}, {189, 44}, {-191, 44}};
// Upright, 122 wide and 249 high; the item pile turns it by 90 degrees and takes the 122 as its
// height.
constexpr Vec2 kBox3[] = {{60, -125}, {60, 124}, {-62, 123}, {-61, -125}};
constexpr Vec2 kTriangle1[] = {{117, -2}, {-123, 93}, {-123, -92}};
constexpr Vec2 kTriangle2[] = {{-1, -62}, {121, 60}, {-124, 61}};

// The boat: cabins on top, the hull below them, the keel at the stern (bottom right).
constexpr Vec2 kBoat0[] = {{-35, -69}, {-30, -54}, {-52, -35}, {-111, -72}};
constexpr Vec2 kBoat1[] = {{-111, -72}, {-52, -35}, {-54, 9}, {-113, -16}, {-124, -58}};
constexpr Vec2 kBoat2[] = {{33, 22}, {35, -4}, {95, -9}, {118, 3}, {119, 24}};
constexpr Vec2 kBoat3[] = {{-150, -21}, {-113, -16}, {-54, 9}, {-166, 8}};
constexpr Vec2 kBoat4[] = {{-173, -30}, {-152, -49}, {-150, -21}, {-166, 8}};
constexpr Vec2 kBoat5[] = {{119, 24}, {148, 22}, {155, 39}};
constexpr Vec2 kBoat6[] = {{33, 22}, {119, 24}, {155, 39}};
// A thin wedge that closes the gap between the upper pieces and the long top edge of the next
// piece, from (-166, 8) to (33, 22).
constexpr Vec2 kBoat7[] = {{-166, 8}, {-54, 9}, {33, 22}};
constexpr Vec2 kBoat8[] = {{-166, 8}, {33, 22}, {155, 39}, {142, 44}, {-152, 53}};
constexpr Vec2 kBoat9[] = {{-152, 53}, {142, 44}, {142, 58}, {113, 74}, {-62, 139}, {-108, 121}, {-139, 86}};
// This piece and the next two fan out from (-62, 139) to follow the notch at the stern, whose
// inner corner is (92, 101); one convex piece would fill the notch.
constexpr Vec2 kBoat10[] = {{-62, 139}, {113, 74}, {100, 88}};
constexpr Vec2 kBoat11[] = {{-62, 139}, {100, 88}, {92, 101}};
constexpr Vec2 kBoat12[] = {{116, 141}, {-62, 139}, {92, 101}, {116, 105}};

// The figure: feet, trousers, shirt, neck, head and hair, bottom to top.
constexpr Vec2 kBob0[] = {{-4, 38}, {-9, 60}, {-30, 60}, {-16, 30}};
constexpr Vec2 kBob1[] = {{31, 60}, {10, 60}, {6, 40}, {19, 40}};
// Joins both legs: it shares the edge (-16, 30) to (-4, 38) with the left one and (6, 40) to (19,
// 40) with the right, leaving the space between them open.
constexpr Vec2 kBob2[] = {{6, 40}, {-4, 38}, {-16, 30}, {-24, 20}, {30, 5}, {28, 21}, {19, 40}};
constexpr Vec2 kBob3[] = {{30, 5}, {-24, 20}, {-27, 6}, {-22, -5}, {-6, -18}, {10, -18}, {20, -10}};
constexpr Vec2 kBob4[] = {{17, -28}, {10, -18}, {-6, -18}, {-18, -31}};
constexpr Vec2 kBob5[] = {{22, -35}, {17, -28}, {-18, -31}, {-23, -45}, {-18, -65}, {23, -54}, {24, -42}};
constexpr Vec2 kBob6[] = {{21, -65}, {23, -54}, {-18, -65}, {-11, -79}, {12, -76}};

// The engine, nose to the right: the body and, behind it, the nozzle.
constexpr Vec2 kEngineBody[] = {{-64, -30}, {78, -30}, {92, -16}, {92, 16}, {78, 30}, {-64, 30}};
// Narrows from 64 high at the rear to 36 where it meets the 60 high body.
constexpr Vec2 kEngineNozzle[] = {{-94, -32}, {-64, -18}, {-64, 18}, {-94, 32}};
// The bomb's fuse cap: a short block on the ball's upper right, along the 45-degree diagonal.
constexpr Vec2 kBombCap[] = {{33.9f, -21.2f}, {25.5f, -12.7f}, {12.7f, -25.5f}, {21.2f, -33.9f}};
// clang-format on

constexpr std::span<const Vec2> kEnginePieces[] = {kEngineBody, kEngineNozzle};

constexpr std::span<const Vec2> kBox1Pieces[] = {kBox1};
constexpr std::span<const Vec2> kBox2Pieces[] = {kBox2};
constexpr std::span<const Vec2> kBox3Pieces[] = {kBox3};
constexpr std::span<const Vec2> kTriangle1Pieces[] = {kTriangle1};
constexpr std::span<const Vec2> kTriangle2Pieces[] = {kTriangle2};
constexpr std::span<const Vec2> kBoatPieces[] = {kBoat0, kBoat1, kBoat2, kBoat3,  kBoat4,  kBoat5, kBoat6,
                                                 kBoat7, kBoat8, kBoat9, kBoat10, kBoat11, kBoat12};
constexpr std::span<const Vec2> kBobPieces[] = {kBob0, kBob1, kBob2, kBob3, kBob4, kBob5, kBob6};

// Must stay in ItemKindIndex order, since the pile looks kinds up by that index. A radius above 0
// selects the circle, whatever the pieces say.
constexpr std::array<ItemKind, kItemKindCount> kKinds = {{
    {"map_item_box2D_box1", "spr_item_box1", kBox1Pieces, 0},
    {"map_item_box2D_box2", "spr_item_box2", kBox2Pieces, 0},
    {"map_item_box2D_box3", "spr_item_box3", kBox3Pieces, 0},
    {"map_item_box2D_triangle1", "spr_item_triangle1", kTriangle1Pieces, 0},
    {"map_item_box2D_triangle2", "spr_item_triangle2", kTriangle2Pieces, 0},
    {"map_item_box2D_circle", "spr_item_circle", {}, 64},
    {"map_item_box2D_boat", "spr_item_boat", kBoatPieces, 0},
    {"map_item_box2D_bob", "spr_item_bob", kBobPieces, 0},
}};

}  // namespace

std::span<const ItemKind> itemKinds() { return kKinds; }

std::span<const std::span<const Vec2>> engineShape() { return kEnginePieces; }

// The cap's inner corners lie about 28.5 from the origin, inside the ball's 32, and its outer ones
// about 40, so it overlaps the ball and sticks out by 8.
BombShape bombShape() { return BombShape{32, kBombCap}; }

const ItemKind* itemKind(std::string_view cls) {
  for (const ItemKind& k : kKinds)
    if (k.cls == cls) return &k;
  return nullptr;
}

}  // namespace tess
