#pragma once
// A line of a stopped-world preview (the connections, the mover's path), kept from the moment the
// preview was last rendered and drawn straight into the world every frame. Drawn directly, the
// preview covers the whole world wherever the camera looks, costs a handful of quads, and has no
// render target that the platform could drop.
#include "platform/core/Types.h"

namespace tess {

struct PreviewLine {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color = colors::black;
};

}  // namespace tess
