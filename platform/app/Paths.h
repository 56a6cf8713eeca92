#pragma once
// Where the running program lives, and writing a finished frame as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace tess {

/// The folder of the running executable, ending with a slash ("./" when unknown).
std::string executableDir();

/// Writes RGBA8 pixels (top row first) as a PNG file; false with a reason on failure.
bool savePng(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h, std::string& why);

}  // namespace tess
