#pragma once
// The liquid kinds the main menu cycles through, their flag bits, and the 19 colours liquid
// elements index.
#include <array>
#include <string>

#include "platform/core/Types.h"

namespace tess {

/// Kind flag bits of liquid particles.
enum LiquidFlag : int { kViscous = 32, kPowder = 64, kTensile = 128, kColorMixing = 256 };

struct LiquidKind {
  const char* label;
  int flags;
};

/// In cycling order: Water, Oil, Glue, Sand, Glue + Oil.
inline constexpr std::array<LiquidKind, 5> kLiquidKinds{{
    {"Water", 256},
    {"Oil", 288},
    {"Glue", 384},
    {"Sand", 320},
    {"Glue + Oil", 416},
}};

/// Index of a flag value in the kinds table, or -1 for a value not in it.
int liquidKindIndex(double flags);
/// The label a flag value shows: its kind's label, or "water" for a value not in the table.
std::string liquidKindLabel(double flags);

/// Number of colours liquid elements index.
inline constexpr size_t kWaterColorCount = 19;

/// The colour table `water_colors`, in index order: 19 distinct colours (entry 15 is a sandy
/// brown; it was a second light grey, indistinguishable from entry 8 in the picker).
std::array<Color, kWaterColorCount> waterColors();

}  // namespace tess
