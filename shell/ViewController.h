#pragma once
// logic_viewController: the sandbox's two cameras. It sets the size of camera 1 and the ports of
// both cameras for the shown and the narrowed panel column (applyViewLayout) and holds the zoom
// factor of camera 0. The two-finger gestures (pan, pinch, wheel) come with the camera work.
#include "core/GameObject.h"

namespace tess {

/// One row of the view layout: camera 1's view size and the ports' x and widths (display pixels).
struct ViewLayout {
  float view1W, view1H;  ///< camera 1's view size (world units)
  float port1X, port1W;  ///< camera 1's port x and width
  float port0W;          ///< camera 0's port width
};

/// The layouts for the panel column shown (index 0) and narrowed (index 1). Camera 1 keeps the
/// view sizes 375 x 900 and 90 x 900 and the port widths 400 and 120; the ports are placed on our
/// 1600-pixel display so that the column always ends at the display's right edge and the world
/// port fills the rest.
inline constexpr ViewLayout kViewLayouts[2] = {
    {375, 900, 1200, 400, 1200},
    {90, 900, 1480, 120, 1480},
};

class logic_viewController : public GameObject {
 public:
  double zoom_level = 1;   ///< camera 0's view size relative to its starting size
  double zoom_max = 1.5;          ///< largest zoom factor
  int canMove = 1;                ///< 0 while a pinch is in progress
  float startX = 0, startY = 0;   ///< pan anchor: the world point under the first touch
  float view_0W = 0, view_0H = 0; ///< camera 0's view size at zoom factor 1
  float midX = 0, midY = 0;       ///< zoom centre: camera 0's view centre when the last pinch began
  int lastDelState = 0;           ///< deleteState when the view lock began

  void onCreate() override;
  void dump(nlohmann::json& out) const override;

  /// Applies the camera layout for the current viewHideState.
  void applyViewLayout();
};

/// Runs applyViewLayout on the scene's view controller (nothing without one).
void applyViewLayout(World& world);

}  // namespace tess
