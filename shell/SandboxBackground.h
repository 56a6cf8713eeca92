#pragma once
// logic_sandboxBackground: the sandbox's animated backdrop. It hooks the background layer
// Background2 so that, while camera 0 draws it, the layer goes through the background shader: a
// slow drift of colour over the art, dimmer while editing and brighter while the simulation runs.
#include "core/GameObject.h"

namespace tess {

/// The name of the background layer the backdrop is drawn on.
inline constexpr const char* kBackgroundLayer = "Background2";

/// The sandbox's backdrop shader state.
class logic_sandboxBackground : public GameObject {
 public:
  float shd_time = 0;        ///< the backdrop's clock (0.0002 a frame while drawn)
  float shd_brightness = 0;  ///< 0.3 editing, 0.5 running (set each time it is drawn)
  ShaderId shd_smooth_rgb = kNone;

  void onCreate() override;
  void onDestroy() override;
  void dump(nlohmann::json& out) const override;

  /// Runs just before the background layer is drawn through a camera.
  void layer_bgSandbox_begin(int camera);
  /// Runs just after the background layer is drawn (every time).
  void layer_bgSandbox_end(int camera);
};

}  // namespace tess
