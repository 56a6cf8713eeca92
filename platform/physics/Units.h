#pragma once
// The game speaks pixels, degrees, y downward; Box2D speaks metres, radians, y upward is
// irrelevant to it (we keep y downward in Box2D too and flip only the angle's sense).
// 50 px a metre makes items of 60 to 400 px crates and planks of 1.2 to 8 m.

namespace tess {

constexpr float kPixelsPerMeter = 50.0f;
constexpr float kMetersPerPixel = 1.0f / kPixelsPerMeter;

}  // namespace tess
