#pragma once
// The main menu's two liquid buttons: the kind (Water, Oil, Glue, Sand, Glue + Oil) and the
// particle limit (2000 to 16000 in steps of 2000). Both write the settings file at once; a change
// takes effect at the next visit of the sandbox.
#include <array>

#include "ui/Button.h"

namespace tess {

class gui_general_bWaterFlag : public gui_button {
 public:
  int current_type = 0;
  std::array<int, 5> water_type{256, 288, 384, 320, 416};
  ImageId icons = kNone;  ///< one frame per kind

  void onCreate() override;
  void onClick() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

 private:
  void setLabelFromFlag();
};

/// The limit button: the number, under the words that say what it is.
class gui_general_bWaterMax : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
  void onDraw(int camera) override;
};

/// Shows the main menu's Alert_layer when the limit is above 6000, hides it otherwise.
void updateAlertLayer(Engine& engine, double waterCount);

}  // namespace tess
