#pragma once
// Conversions between the game's units and the engine's, for the wrapper's own sources.
// Pixels and metres by kPixelsPerMeter; per step and per second by the frame rate R; angles keep
// their sense, since with y downward the engine's positive turn is clockwise on screen.
#include <box2d/box2d.h>

#include "platform/core/Types.h"
#include "platform/physics/Units.h"

namespace tess::physics_units {

/// Length, px to m.
inline float toMeters(float px) { return px * kMetersPerPixel; }
/// Length, m to px.
inline float toPixels(float m) { return m * kPixelsPerMeter; }
/// Point, px to m.
inline b2Vec2 toMeters(Vec2 p) { return {p.x * kMetersPerPixel, p.y * kMetersPerPixel}; }
/// Point, m to px.
inline Vec2 toPixels(b2Vec2 p) { return {p.x * kPixelsPerMeter, p.y * kPixelsPerMeter}; }

/// Velocity px/step, and impulse kg·px/step, to the engine's m/s and kg·m/s.
inline b2Vec2 perStepToEngine(Vec2 v) {
  const float k = float(R) * kMetersPerPixel;
  return {v.x * k, v.y * k};
}
/// Velocity m/s to px/step.
inline Vec2 perStepFromEngine(b2Vec2 v) {
  const float k = kPixelsPerMeter / float(R);
  return {v.x * k, v.y * k};
}

/// Angle, degrees to radians (same sense).
inline float toRadians(float deg) { return degToRad(deg); }
/// Angle, radians to degrees (same sense).
inline float toDegrees(float rad) { return radToDeg(rad); }
/// Angular velocity, degrees/step to rad/s.
inline float degPerStepToEngine(float d) { return degToRad(d) * float(R); }
/// Angular velocity, rad/s to degrees/step.
inline float degPerStepFromEngine(float w) { return radToDeg(w) / float(R); }

}  // namespace tess::physics_units
