#pragma once
// logic_applicationSurface: the screen effects over the finished frame. It keeps four shockwave
// slots (explosions start the rings, a slot clock ages and frees them) and does the final
// composite: the frame, drawn off-screen into the application target, goes to the screen through
// the shockwave shader while a wave runs and through the wave shader while that setting is on.
//
// The shockwave shader measures the ring in fractions of camera 0's view. Our world port covers
// only the left part of the application target (the panel column has a port of its own), so the
// composite first cuts the world port out into a target of its own, bends that, and lays it back
// over the frame; the panel column is never distorted.
#include <array>

#include "core/GameObject.h"

namespace tess {

/// The screen effects of a scene.
class logic_applicationSurface : public GameObject {
 public:
  static constexpr int SHOCKWAVE_COUNT = 4;

  std::array<int, SHOCKWAVE_COUNT> sWaveIndex{};     ///< 1 = the slot holds a running shockwave
  std::array<float, SHOCKWAVE_COUNT> sWaveX{};       ///< centre, world units from camera 0's view origin
  std::array<float, SHOCKWAVE_COUNT> sWaveY{};       ///< centre, world units from camera 0's view origin
  std::array<float, SHOCKWAVE_COUNT> time{};         ///< the wave's clock, fed to the shader
  std::array<int, SHOCKWAVE_COUNT> sWaveDeadTime{};  ///< the counter value after which the slot is freed
  int counter = 0;  ///< frames since the effects were created
  int amount = 0;   ///< running slots, counted in the last main phase
  int supportsShader = 0;   ///< the shockwave and wave shaders compiled
  float wave_time = 0;      ///< clock of the wave shader; runs only while the wave is on
  TargetId shockWaveSurf = kNone;  ///< the bent frame, of the application target's size
  TargetId worldSurf = kNone;      ///< camera 0's port cut out of the frame, to be bent
  ShaderId shd_shockwave = kNone;
  ShaderId shd_wave = kNone;

  void onCreate() override;
  void onDestroy() override;
  /// The slot clock.
  void onMain() override;
  void dump(nlohmann::json& out) const override;

  /// Starts a ring centred at (cx, cy), world units from camera 0's view origin, freed `deadTime`
  /// frames on: the slot taken, or -1 when all four are busy (nothing changes then).
  int shockwave_start(float cx, float cy, int deadTime);
  /// Puts the frame on the screen (logical display pixels) through the effects.
  void composite(Renderer& r);
};

}  // namespace tess
