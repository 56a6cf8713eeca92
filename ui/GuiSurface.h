#pragma once
// logic_guiSurface: the cached image of the panel column. Every button and slider track of the
// column is drawn once into one render target, which camera 1 shows each frame; it is rendered
// again only when a panel changes, a widget's active state changes, a top-bar toggle changes its
// frame, camera 1's view changes (the column narrowed or widened), or Space is released. Labels, check boxes and knobs draw themselves on top.
#include "core/GameObject.h"

namespace tess {

class logic_guiSurface : public GameObject {
 public:
  TargetId surfGUI = kNone;             ///< the cached image (kNone until first rendered)
  float surfWidth = 0, surfHeight = 0;  ///< camera 1's view size when the scene started

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onTimer(int index) override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Frees the cached image and renders it anew.
  void invalidate();
  /// Renders the cached image into its target (creating it if needed).
  void renderPanels();
  /// How many times the image was rendered (tests and the dump).
  int renders() const { return renders_; }

 private:
  int renders_ = 0;
  Rect drawnView_{};  ///< camera 1's view the image was rendered for (what the narrowed column shows)
};

/// Runs renderPanels on the scene's logic_guiSurface (nothing without one).
void guiSurface_renderPanels(World& world);
/// Runs invalidate on the scene's logic_guiSurface (nothing without one).
void guiSurface_invalidate(World& world);
/// Sets timer 0 of the scene's logic_guiSurface to one frame (a new panel's widgets show next frame).
void guiSurface_invalidateNextFrame(World& world);

}  // namespace tess
