#pragma once
// gui_slider: a horizontal track with a draggable knob (misc_knob) and a value label above it.
// The knob moves in the main phase; the slider derives slider_value from it in the end phase.
// A concrete slider sets slider_min, slider_max, slider_default, slider_text (and roundValue)
// in its onCreate before calling the base.
#include <string>

#include "core/GameObject.h"

namespace tess {

class gui_slider;

/// misc_knob: the slider's handle; grabbed by a press near it, dragged along x, let go anywhere.
class misc_knob : public GameObject {
 public:
  Handle slider;
  int isActive = 0;
  float minX = 0, maxX = 0;

  void onCreate() override;
  void onMain() override;
  void onDrawEnd(int camera) override;
  void dump(nlohmann::json& out) const override;
};

class gui_slider : public GameObject {
 public:
  double slider_min = 0, slider_max = 1, slider_default = 0;
  std::string slider_text;
  int slider_textEnable = 1;
  int roundValue = 0;
  double slider_value = 0;
  Handle slider_knob;
  float minX = 0, maxX = 0;
  TargetId surfText = kNone;
  float surfWidth = 0, surfHeight = 0;
  int drawEnable = 0;
  int isActive = 1;
  int isActiveLastState = 1;
  int knobReleased = 0;

  void onCreate() override;
  void onEnd() override;
  void onDraw(int camera) override;
  void onDestroy() override;
  void dump(nlohmann::json& out) const override;

  /// Sets the range, default, label and rounding; a concrete slider calls it in its onCreate
  /// before the base creation.
  void defineSlider(double min, double max, double def, const char* text, int round = 0) {
    slider_min = min;
    slider_max = max;
    slider_default = def;
    slider_text = text;
    slider_textEnable = 1;
    roundValue = round;
  }
  /// Moves the knob to where slider_value sits on the track.
  void syncKnob();
  /// Renders slider_text followed by the value into the label target.
  void renderLabel();
  /// The label text for the current value.
  std::string labelText() const;
  misc_knob* knob() const;
  /// Width of the track sprite.
  float trackWidth() const;

 private:
  float lastKnobX_ = 0;
  float valueKnobX_ = 0;  ///< where the knob stood when slider_value was last set
};

}  // namespace tess
