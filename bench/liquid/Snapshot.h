#pragma once
// A picture of the dam break for looking at, written as a binary PPM (convert it to PNG with
// any image tool): particles as discs in their colours, fixtures in grey.
#include <string>

#include "platform/particles/ParticleSystem.h"

class b2World;

namespace tess::bench {

/// Writes the dam break (160 m wide, sceneHeight tall) to a PPM file 800 pixels wide; false
/// when the file cannot be written.
bool writeSnapshot(const std::string& path, const b2World& world, const ParticleSystem& ps,
                   float sceneHeight);

/// Writes the world rectangle (x0, y0) .. (x1, y1), m, to a PPM file `width` pixels wide.
bool writeSnapshot(const std::string& path, const b2World& world, const ParticleSystem& ps,
                   float x0, float y0, float x1, float y1, int width);

}  // namespace tess::bench
