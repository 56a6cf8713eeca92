#pragma once
// Small value types shared by the platform and the game: vectors, rectangles, colours,
// and the frame rate every timing in frames is measured against.
#include <cstdint>
#include <cmath>

namespace tess {

/// Frames per second of the game loop; every time given in frames counts against it.
constexpr int R = 60;

/// Width and height of the logical display that scenes and cameras are laid out on.
constexpr int kDisplayW = 1600;
constexpr int kDisplayH = 900;

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vec2&) const = default;
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px <= x + w && py <= y + h; }
  bool operator==(const Rect&) const = default;
};

/// An RGBA colour with 8 bits a channel.
struct Color {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  static constexpr Color rgb(uint32_t hex, uint8_t alpha = 255) {
    return Color{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex), alpha};
  }
  constexpr uint32_t hex() const { return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b; }
  bool operator==(const Color&) const = default;
};

namespace colors {
constexpr Color black = Color::rgb(0x000000);
constexpr Color white = Color::rgb(0xFFFFFF);
constexpr Color red = Color::rgb(0xFF0000);
constexpr Color cyan = Color::rgb(0x00FFFF);
}  // namespace colors

constexpr float kPi = 3.14159265358979323846f;
inline float degToRad(float d) { return d * kPi / 180.0f; }
inline float radToDeg(float r) { return r * 180.0f / kPi; }

}  // namespace tess
