#pragma once
// The grid button: a button that owns one pick grid. It creates the grid with itself, destroys
// it with itself, and a tap toggles every grid of the scene (only one exists at a time).
// gui_colorButton is the colour picker's button: its grid shows colours with the chosen one
// framed, and it shows the chosen colour as a 50 x 50 swatch.
#include "ui/Button.h"
#include "ui/Grid.h"

namespace tess {

class gui_gridButton : public gui_button {
 public:
  Handle grid;

  void onCreate() override;
  void onDestroy() override;
  void onClick() override;
  void dump(nlohmann::json& out) const override;
  /// The class of the grid this button owns (a gui_grid subclass).
  virtual ClassId gridClass() const { return ClassTag<gui_grid>::id; }
  gui_grid* gridEntity() const { return world().get<gui_grid>(grid); }

 protected:
  /// Runs right after the grid was created.
  virtual void onGridCreated(gui_grid& /*g*/) {}
};

class gui_colorButton : public gui_gridButton {
 public:
  int color_index = 0;

  void onClick() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

 protected:
  void onGridCreated(gui_grid& g) override;
};

}  // namespace tess
