/*
 * Fills in slider settings and counts frames for periodic liquid actions, keeping all state in the
 * caller's objects.
 */
#include "liquid/LiquidPanel.h"

namespace tess {

void setUpSlider(gui_slider& s, double min, double max, double def, const char* text) {
  s.slider_min = min;
  s.slider_max = max;
  s.slider_default = def;
  s.slider_text = text;
  s.roundValue = 0;
}

void setUpSlider(gui_slider& s, const SliderSpec& spec) {
  setUpSlider(s, spec.range.lo, spec.range.hi, spec.def, spec.text);
}

bool frameCounter_step(double& counter, double k) {
  const double old = counter;
  counter += 1;
  // With k = 3 the old values 0 to 3 pass and 4 fires, so the fifth call returns true.
  if (!(old > k)) return false;
  counter = 0;
  return true;
}

}  // namespace tess
