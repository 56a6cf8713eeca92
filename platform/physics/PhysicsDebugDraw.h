#pragma once
// The engine's own debug drawing (shapes, joints), drawn through the game's renderer in pixels.
// The renderer is lent for one draw() call and not kept.
#include <box2d/box2d.h>

namespace tess {

class Renderer;

/// Draws the engine's debug geometry as outlines in world pixels.
class PhysicsDebugDraw final : public b2Draw {
 public:
  PhysicsDebugDraw();

  /// Draws every body and joint of the world; leaves the drawing colour black.
  void draw(b2World& world, Renderer& renderer);

  /// Outline of a polygon.
  void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  /// Filled polygons are drawn as outlines too: the game's own drawing stays visible below.
  void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
  /// Outline of a circle.
  void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
  /// Outline of a circle with a radius line showing its turn.
  void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
  /// A line segment.
  void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
  /// The two axes of a transform, red x and green y.
  void DrawTransform(const b2Transform& xf) override;
  /// A dot of the given size in pixels.
  void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

 private:
  void line(const b2Vec2& a, const b2Vec2& b);
  void useColor(const b2Color& c);

  Renderer* renderer_ = nullptr;  // only inside draw()
};

}  // namespace tess
