#pragma once
// The game speaks pixels, degrees, y downward; Box2D speaks metres and radians. We keep y
// downward in Box2D too, so its positive turn is clockwise on screen: that is the game's body
// angle, and an image angle (counter-clockwise) is its negative.
// 50 px a metre makes items of 60 to 400 px crates and planks of 1.2 to 8 m.

namespace tess {

constexpr float kPixelsPerMeter = 50.0f;
constexpr float kMetersPerPixel = 1.0f / kPixelsPerMeter;

}  // namespace tess
