#pragma once
// Small helpers the Logic panels share: switching a widget row on or off, configuring a slider
// before the base slider is made, and re-opening a panel afresh after a save.
#include "platform/scene/Handle.h"

namespace tess {

class World;
class gui_button;
class gui_layer;
class gui_slider;

/// Makes a button, check box or slider active or inactive (nothing for a stale handle).
void panelRow_setActive(World& w, Handle widget, bool on);
/// Sets a button's label and fits the label image to it.
void panelRow_label(gui_button& b, const char* label);
/// Sets a slider's range, default and label prefix; the value is not rounded.
void panelRow_slider(gui_slider& s, double lo, double hi, double def, const char* text);
/// Replaces the panel by a new one of its own class: fresh widgets, no toast, no help image.
void panelRow_reopen(gui_layer& panel);

}  // namespace tess
