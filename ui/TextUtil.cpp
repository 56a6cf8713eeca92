#include "ui/TextUtil.h"

#include <cmath>
#include <cstdio>

namespace tess {

void text_center(Renderer& r) { r.setAlign(HAlign::Center, VAlign::Middle); }
void text_reset(Renderer& r) { r.setAlign(HAlign::Left, VAlign::Top); }

std::string numberToText(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "0" || s == "-0") {
    std::snprintf(buf, sizeof buf, "%.3g", v);
    s = buf;
  }
  return s;
}

double remap(double v, double a1, double b1, double a2, double b2) {
  // A degenerate source range has no slope; every value maps to the start of the target.
  if (b1 == a1) return a2;
  return a2 + (b2 - a2) * (v - a1) / (b1 - a1);
}

}  // namespace tess
