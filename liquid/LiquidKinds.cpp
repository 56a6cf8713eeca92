/*
 * Finds a liquid's kind by its flag value and supplies the palette that colour indices point into.
 */
#include "liquid/LiquidKinds.h"

namespace tess {

int liquidKindIndex(double flags) {
  for (size_t i = 0; i < kLiquidKinds.size(); ++i)
    if (double(kLiquidKinds[i].flags) == flags) return int(i);
  // No kind matched exactly; liquidKindLabel turns this into "water".
  return -1;
}

std::string liquidKindLabel(double flags) {
  int i = liquidKindIndex(flags);
  return i < 0 ? "water" : kLiquidKinds[size_t(i)].label;
}

std::array<Color, kWaterColorCount> waterColors() {
  // Scenes store a colour as its index, so reordering these entries would recolour saved spawners.
  return {Color::rgb(0x0000FF), Color::rgb(0x00FFFF), Color::rgb(0x000000), Color::rgb(0x404040),
          Color::rgb(0xFF00FF), Color::rgb(0x808080), Color::rgb(0x008000), Color::rgb(0x00FF00),
          Color::rgb(0xC0C0C0), Color::rgb(0x800000), Color::rgb(0x000080), Color::rgb(0x808000),
          Color::rgb(0xFFA040), Color::rgb(0x800080), Color::rgb(0xFF0000), Color::rgb(0xA0703C),
          Color::rgb(0x008080), Color::rgb(0xFFFFFF), Color::rgb(0xFFFF00)};
}

}  // namespace tess
