#pragma once
// What the liquid panels and elements share: reaching the panel that is shown when it is of a
// given class, setting a slider up before its base creation, and the frame counter that paces
// sources, rain and despawners.
#include "core/SceneData.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The current panel when it is of class P (or derives from it), else nullptr.
template <class P>
P* shownPanel(World& world) {
  gui_layer* p = currentPanel(world);
  return p && p->is<P>() ? static_cast<P*>(p) : nullptr;
}

/// Gives a slider its range, default and label prefix; a concrete slider calls it in its
/// creation before gui_slider::onCreate. None of the liquid sliders rounds its value.
void setUpSlider(gui_slider& s, double min, double max, double def, const char* text);

/// A liquid slider's settings: its range, default and label prefix. The panel sets its slider up
/// from them and the element checks a saved value against the same range.
struct SliderSpec {
  Range range;
  double def;
  const char* text;
};
void setUpSlider(gui_slider& s, const SliderSpec& spec);

/// One frame of a periodic action: the counter's old value is compared with `k`, then the
/// counter goes up by one; when the old value was above `k` the counter starts over and the
/// action is due (true). The action so comes every floor(k) + 2 frames.
bool frameCounter_step(double& counter, double k);

}  // namespace tess
