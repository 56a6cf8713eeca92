#pragma once
// logic_physics: the rigid-body world of the sandbox scene. It owns the PhysicsWorld, steps it
// once per frame after the end phase (as the game's frame stepper), moves every physics element
// to its body after the step, hands the step's contacts to the elements involved, steps the
// scene's liquid when one is attached, and adds the engine's debug drawing when `debug` is set.
#include <memory>

#include "core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

/// What the scene's liquid world offers the physics world and the controller. The liquid
/// world (an entity) implements it and attaches itself with logic_physics::attachLiquid.
class LiquidHost {
 public:
  virtual ~LiquidHost() = default;
  /// One liquid step after the rigid-body step.
  virtual void liquidStep(PhysicsWorld& physics) = 0;
  /// Deletes every particle inside the box from (x1, y1) to (x2, y2).
  virtual void liquid_deleteBox(float x1, float y1, float x2, float y2) = 0;
  /// Number of live particles.
  virtual int liquidCount() const { return 0; }
  /// Time of the last liquid step, ms.
  virtual float liquidStepMs() const { return 0; }
  /// Threads the liquid steps on.
  virtual int liquidThreads() const { return 1; }
};

/// The physics world singleton of the sandbox scene.
class logic_physics : public GameObject, public FrameStepper {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onDrawEnd(int camera) override;
  void dump(nlohmann::json& out) const override;

  // FrameStepper
  void stepPhysics() override;
  void stepLiquid() override;

  /// The world (exists from creation to destruction).
  PhysicsWorld& physicsWorld() { return *world_; }
  /// Attaches the scene's liquid (an entity that is a LiquidHost), by handle.
  void attachLiquid(Handle liquid) { liquid_ = liquid; }
  /// The attached liquid, or nullptr when none is attached or it is gone.
  LiquidHost* liquid() const;

 private:
  void deliverContacts();
  std::unique_ptr<PhysicsWorld> world_;
  Handle liquid_;
};

/// The physics world of the running scene, or nullptr when it has none.
PhysicsWorld* scenePhysics(World& world);

}  // namespace tess
