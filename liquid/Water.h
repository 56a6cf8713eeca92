#pragma once
// logic_water: the liquid world of the sandbox scene, one for as long as the scene runs. It sets
// the liquid up when the scene starts (radius 9, density 0.5, gravity scale 0.5, damping 1 and
// the particle limit water_count chosen in the main menu), steps it after the rigid bodies as the
// physics world's attached liquid, deletes liquid that has left the scene and what the delete
// brush wipes at the end of every frame, draws it in the world view, and shows the particle
// counter, which turns into a swaying red warning near the limit. The liquid of the world view is
// drawn after the elements (see water_drawSurface), so a floating hull lies under its surface.
#include <memory>

#include "core/GameObject.h"
#include "core/Physics.h"
#include "liquid/LiquidSurface.h"
#include "platform/liquid/LiquidWorld.h"

namespace tess {

/// The liquid world singleton of the sandbox scene.
class logic_water : public GameObject, public LiquidHost {
 public:
  double sin_i = 0;  ///< phase of the limit warning's sway, radians
  /// Off: the drops go straight into the world view as one batch, the soft drops with no surface
  /// (what the frame benchmark compares the surface pass with).
  bool surfacePass = true;

  void onCreate() override;
  void onDestroy() override;
  void onEnd() override;
  void onOverlay() override;
  void dump(nlohmann::json& out) const override;

  // LiquidHost
  void liquidStep(PhysicsWorld& physics) override;
  void liquid_deleteBox(float x1, float y1, float x2, float y2) override;
  int liquidCount() const override;
  float liquidStepMs() const override;
  int liquidThreads() const override;

  /// The liquid itself (exists from creation on).
  LiquidWorld& liquid() { return *liquid_; }
  /// Draws the liquid matching `mask` in the current camera with an image frame; how many drawn.
  int drawLiquid(uint32_t mask, ImageId image, int imageFrame);
  /// Draws the liquid of the world view (camera 0; nothing for another camera): the drops of
  /// the current kind into the liquid target, then its surface over what the view shows so far.
  void drawSurface(int camera);
  /// The liquid target and surface pass.
  const LiquidSurface& surface() const { return surface_; }
  /// The eight deletions of liquid outside the scene (above it a 600-pixel band stays open).
  void deleteOutsideScene();

 private:
  /// Where the drops of camera 0 reach into its view from outside it.
  Rect dropCull(ImageId image) const;

  std::unique_ptr<LiquidWorld> liquid_;
  LiquidSurface surface_;
  ImageId drop_ = kNone;
};

/// Draws the scene's liquid for a camera (nothing without a liquid world); the sandbox's builder
/// calls it after the elements of its world layer.
void water_drawSurface(World& world, int camera);

/// Scale at which the drop image is drawn over each particle.
inline constexpr float kDropScale = 1.5f;

}  // namespace tess
