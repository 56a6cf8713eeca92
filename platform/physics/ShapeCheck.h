#pragma once
// Checks a shape before it reaches the engine. Box2D asserts (and so aborts) on polygons it cannot
// hull and on non-finite numbers, so every shape the game hands over is checked here first.
#include <span>

#include "platform/core/Types.h"

namespace tess {

/// Why a polygon cannot become a fixture; Ok when it can.
enum class PolygonProblem { Ok, VertexCount, NotFinite, TooClose, TooSmall, NotConvex };

/// Closest two vertices of a polygon may be, px (well above the engine's weld distance).
constexpr float kMinVertexSpacing = 0.5f;
/// Smallest polygon area, px².
constexpr float kMinPolygonArea = 0.25f;
/// Smallest circle radius and edge length, px.
constexpr float kMinShapeSize = 0.5f;
/// Largest coordinate accepted anywhere, px (keeps the broad phase's boxes finite).
constexpr float kMaxCoordinate = 1.0e7f;

/// True when v is finite and within kMaxCoordinate.
bool usableNumber(float v);
/// True when both coordinates are usable.
bool usablePoint(Vec2 p);

/// Checks a polygon in px: 3 to 8 usable vertices, no two closer than kMinVertexSpacing, area at
/// least kMinPolygonArea, and a simple convex outline in either winding (collinear points and a
/// hair of concavity pass: the engine's hull smooths them away).
PolygonProblem checkPolygon(std::span<const Vec2> points);

/// True for a circle the engine takes: radius at least kMinShapeSize, usable offset.
bool circleIsUsable(float radius, Vec2 offset);

/// True for an edge the engine takes: usable end points at least kMinShapeSize apart.
bool edgeIsUsable(Vec2 a, Vec2 b);

}  // namespace tess
