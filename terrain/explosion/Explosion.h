#pragma once
// misc_explosion: the short-lived blast a bomb or the developer's test bomb makes. Going off
// (detonate) it starts a shockwave on the screen, plays the explosion sound, binds a large
// sensor circle to a body of its own, pushes (or pulls) every rigid item within its radius and
// erases the line terrain near it. Then, one terrain element a frame for as long as it lives, it
// blows a crater into it or, without destruction, throws it when it is dynamic; meanwhile camera
// 0's view shakes, and at the end the view goes back to where it stood.
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"

namespace tess {

/// An explosion.
class misc_explosion : public GameObject {
 public:
  std::vector<Handle> terrainInst;  ///< the terrain elements alive at creation, processed in order
  int index = 0;                    ///< next entry of terrainInst
  double expRad = 0;                ///< blast radius, world pixels
  int killTerrain = 0;              ///< 1 carves craters; 0 throws dynamic terrain instead
  int pushPull = 1;                 ///< 1 pushes items away from the centre; 0 pulls them toward it
  double expShakeMultiplier = 0.02; ///< shake amplitude per pixel of radius
  double forceMultiplier = 0.1;     ///< impulse per pixel of penetration
  float viewXDefault = 0, viewYDefault = 0;  ///< camera 0's view position at creation
  int shockwave = -1;               ///< the screen slot the shockwave took (-1: none)
  BodyId body;                      ///< the explosion's own body, with the blast circle bound to it

  void onCreate() override;
  void onDestroy() override;
  void onMain() override;
  void onTimer(int which) override;
  void dump(nlohmann::json& out) const override;

  /// Goes off: shockwave, sound, blast circle, lifetime, the push on items, line terrain erased.
  void detonate();

  /// Frames an explosion lives: max(TERRAIN_MAX, 10).
  int lifetime() const;
};

/// Makes an explosion at (x, y) on the named layer with the given radius, destruction and push,
/// and sets it off (only this one; others alive are not touched).
misc_explosion* create_explosion(World& world, float x, float y, const std::string& layer, double radius,
                                 int killTerrain, int pushPull);

}  // namespace tess
