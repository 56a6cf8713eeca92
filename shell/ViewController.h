#pragma once
// logic_viewController: the sandbox's two cameras. Two fingers on the world pan camera 0, a pinch
// (or the wheel while two fingers are down) zooms it, always inside the world; while such a
// gesture is in progress it holds the view lock, which suspends placement and delete mode. On a
// desktop the right or middle mouse button dragged over the world pans it too, the arrow keys pan,
// and Ctrl + wheel or the + and - keys zoom about the pointer by the pinch's step and within its
// limits. Zooming keeps the picture's proportions. It also sets the size of camera 1 and the
// ports of both cameras for the shown and the narrowed panel column (applyViewLayout).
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

/// Which gesture a zoom step comes from: it decides how far right the view may go.
enum class ZoomGesture { PinchIn, PinchOut, Wheel };

/// The sandbox's camera controller: view lock, two-finger pan, pinch and wheel zoom, layouts.
class logic_viewController : public GameObject {
 public:
  static constexpr double kZoomMin = 0.3;  ///< closest zoom factor
  static constexpr double kWheelStep = 0.1;  ///< zoom change of one wheel notch (or + / - key)
  static constexpr float kArrowPanSpeed = 12;  ///< display pixels a frame an arrow key pans

  double zoom_level = 1;          ///< camera 0's view size relative to its starting size
  double zoom_max = 1.5;          ///< largest zoom factor
  int canMove = 1;                ///< 0 while a pinch is in progress
  float startX = 0, startY = 0;   ///< pan anchor: the world point under the first touch
  float view_0W = 0, view_0H = 0; ///< camera 0's view size at zoom factor 1 (for its current port)
  float midX = 0, midY = 0;       ///< zoom centre: camera 0's view centre when the last pinch began
  int lastDelState = 0;           ///< deleteState when the view lock began

  void onCreate() override;
  /// View lock, then two-finger pan, then this frame's pinch notifications, then the wheel, then
  /// the desktop's mouse pan, arrow keys and zoom about the pointer.
  void onMain() override;
  void dump(nlohmann::json& out) const override;

  /// Applies the camera layout for the current viewHideState.
  void applyViewLayout();
  /// Clamps zoom_level and resizes and re-centres camera 0 on (midX, midY) for it.
  void zoomStep(ZoomGesture gesture);
  /// Zooms by `delta` (positive: out) keeping the world point under the display point `at` where
  /// it is on the screen; the limits are the pinch's.
  void zoomAbout(Vec2 at, double delta);
  /// The largest zoom factor at which camera 0's view still fits the scene.
  double zoomLimit() const;

 private:
  /// The pointer lies inside camera 0's view (mouse_get_camera gives 0).
  bool pointerOverWorld();
  /// The primary pointer in world coordinates, seen through camera 0.
  Vec2 pointer() const;
  void updateLock();
  void pan();
  void handlePinches();
  void handleWheel();
  void handleDesktop();
  /// Moves camera 0's view by (dx, dy) world units, kept inside the world as a pan is.
  void panBy(float dx, float dy);
  /// The view size at a zoom factor: both sides by the same factor.
  Vec2 viewSize(double z) const;

  float startViewW_ = 0;  ///< camera 0's view width when the scene started
  float startPortW_ = 0;  ///< camera 0's port width when the scene started
  bool mousePanning_ = false;  ///< the pan button's drag began over the world
  Vec2 mouseAnchor_;           ///< the world point that stays under the mouse while it pans
};

/// Runs applyViewLayout on the scene's view controller (nothing without one).
void applyViewLayout(World& world);

}  // namespace tess
