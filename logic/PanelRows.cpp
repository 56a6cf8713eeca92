/*
 * Sets the state that the Logic panels' rows have in common, looking widgets up by handle where
 * they may be gone, and swaps a panel for a fresh one through its own class name.
 */
#include "logic/PanelRows.h"

#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

void panelRow_setActive(World& w, Handle widget, bool on) {
  if (auto* b = w.get<gui_button>(widget)) b->isActive = on ? 1 : 0;
  else if (auto* s = w.get<gui_slider>(widget)) s->isActive = on ? 1 : 0;
}

void panelRow_label(gui_button& b, const char* label) {
  b.text = label;
  b.text_enable = 1;
  // Fitted last, since the size depends on the new text.
  b.resizeLabel();
}

void panelRow_slider(gui_slider& s, double lo, double hi, double def, const char* text) {
  s.slider_min = lo;
  s.slider_max = hi;
  s.slider_default = def;
  s.slider_text = text;
  s.slider_textEnable = 1;
  s.roundValue = 0;
}

void panelRow_reopen(gui_layer& panel) {
  panel.nextLayer = panel.className();
  panel.changePanel();
}

}  // namespace tess
