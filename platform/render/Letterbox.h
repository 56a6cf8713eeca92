#pragma once
// The logical display (1600 x 900) fitted into a window of any size, keeping its aspect and
// centring it with bars on the sides that are too long. The renderer draws through this
// mapping and the input code maps pointer positions back through it.
#include "platform/core/Types.h"

namespace tess {

/// Rectangle of the window, in window pixels, that shows the logical display.
Rect letterbox(int winW, int winH);

/// A window position in pixels mapped to logical display pixels (may lie outside the display).
Vec2 windowToLogical(int winW, int winH, float wx, float wy);

/// A logical display position mapped to window pixels.
Vec2 logicalToWindow(int winW, int winH, float lx, float ly);

}  // namespace tess
