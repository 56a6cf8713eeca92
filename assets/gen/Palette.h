#pragma once
// The colours every generated image shares, so buttons, items and icons read as one game.
#include <algorithm>
#include <cstdint>

namespace tess::artgen {

/// A colour with channels in 0..1.
struct Rgb {
  double r = 0, g = 0, b = 0;

  /// Colour from a 0xRRGGBB literal.
  static constexpr Rgb hex(uint32_t v) {
    return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
  }
  /// Brightness scaled by `k` (below 1 darker), clamped to 0..1.
  constexpr Rgb scaled(double k) const {
    return {std::clamp(r * k, 0.0, 1.0), std::clamp(g * k, 0.0, 1.0), std::clamp(b * k, 0.0, 1.0)};
  }
  /// Linear blend towards `o` by `t` (0 = this colour, 1 = `o`).
  constexpr Rgb mix(const Rgb& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
  }
};

namespace pal {
inline constexpr Rgb worldTop = Rgb::hex(0x0F2A3A);     ///< background gradient, top
inline constexpr Rgb worldBottom = Rgb::hex(0x1D4E5F);  ///< background gradient, bottom
inline constexpr Rgb panel = Rgb::hex(0x1E242B);        ///< panel column slate
inline constexpr Rgb panelEdge = Rgb::hex(0x3A4550);    ///< panel edge line
inline constexpr Rgb face = Rgb::hex(0x4B5A69);         ///< widget face when off
inline constexpr Rgb label = Rgb::hex(0xF2F5F7);        ///< near-white labels and pictograms
inline constexpr Rgb amber = Rgb::hex(0xFFB23F);        ///< active and "on"
inline constexpr Rgb danger = Rgb::hex(0xE5484D);       ///< delete mode and limits
inline constexpr Rgb crate = Rgb::hex(0xB07A45);        ///< crate wood
inline constexpr Rgb plank = Rgb::hex(0x7A5230);        ///< crate planks
inline constexpr Rgb metal = Rgb::hex(0x8A96A3);        ///< painted metal
inline constexpr Rgb hull = Rgb::hex(0xC8423B);         ///< boat hull
inline constexpr Rgb skin = Rgb::hex(0xF0C27A);         ///< the figure's skin
inline constexpr Rgb clothes = Rgb::hex(0x3C6DB4);      ///< the figure's clothes
}  // namespace pal

}  // namespace tess::artgen
