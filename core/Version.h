#pragma once
// The version the main menu shows.

namespace tess {
/// The game's version, without the leading "v".
inline constexpr const char* kGameVersion = "1.0.0";
}  // namespace tess
