#pragma once
// gui_layer_element_worldsettings: the panel that adjusts the world itself rather than an
// element. Two sliders set the liquid's damping and density, applied by "Save Settings"; the
// gravity button awaits a vector that the user drags anywhere, whose direction and length (times
// 0.02) become the world gravity; the texture button steps through the six terrain textures that
// new terrain receives, and stores the choice in the settings file at once. A tap in the world
// places nothing. Damping, density and gravity last until the sandbox scene ends.
#include <array>

#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/Slider.h"

namespace tess {

/// The panel.
class gui_layer_element_worldsettings : public gui_layer {
 public:
  void onCreate() override;
};

/// "Water Damping: " 0.1 to 2, opening at the liquid's damping now.
class gui_layer_element_worldsettings_sDamping : public gui_slider {
 public:
  void onCreate() override;
};

/// "Water Density: " 0.01 to 2, opening at the liquid's density now.
class gui_layer_element_worldsettings_sDensity : public gui_slider {
 public:
  void onCreate() override;
};

/// "set Gravity": a tap arms it ("Cancel" then disarms it); the next press starts the vector,
/// its release ends it and sets the gravity.
class gui_layer_element_worldsettings_bGravity : public gui_button {
 public:
  int isChangingGrav = 0;  ///< 1: a vector is awaited
  int isPressed = 0;       ///< 1: the vector's drag is in progress
  float mouseStartX = 0, mouseStartY = 0;  ///< where the vector starts, world px

  void onCreate() override;
  void onClick() override;
  void onMain() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

 private:
  void setLabel(const char* text);
};

/// The button that shows the terrain texture new terrain gets; a tap moves to the next one.
class gui_layer_element_worldsettings_bTexture : public gui_button {
 public:
  std::array<int, 6> sprites{74, 76, 78, 77, 73, 72};  ///< the cycle of terrain texture ids
  int current_sprite = 0;                             ///< index of terrainTexture in it

  void onCreate() override;
  void onClick() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

 private:
  ImageId textureImage() const;
};

/// "Save Settings": gives the liquid the two sliders' values.
class gui_layer_element_worldsettings_bSave : public gui_button {
 public:
  void onCreate() override;
  void onClick() override;
};

/// The gravity that a vector from `start` to `end` (world px) sets: 0.02 times it.
Vec2 worldsettings_gravityOf(Vec2 start, Vec2 end);
/// The floating text that reports a gravity: "X: 0 g     Y: 1 g" (components over 10).
std::string worldsettings_gravityText(Vec2 gravity);

}  // namespace tess
