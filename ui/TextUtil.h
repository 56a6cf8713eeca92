#pragma once
// Small drawing and text helpers shared by every widget and message.
#include <string>

#include "platform/render/Renderer.h"

namespace tess {

/// Text alignment: horizontal centre, vertical middle.
void text_center(Renderer& r);
/// Text alignment back to left and top.
void text_reset(Renderer& r);
/// A number as labels show it: whole values without a fraction (30), others with up to two
/// decimals (0.35), tiny non-zero values with three significant digits (0.001).
std::string numberToText(double v);
/// Linear remap without clamping: a2 + (b2 - a2) * (v - a1) / (b1 - a1); a2 when a1 == b1.
double remap(double v, double a1, double b1, double a2, double b2);

}  // namespace tess
