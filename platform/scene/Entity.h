#pragma once
// The base of every thing in a scene: position, sprite, timers and the phase hooks.
// An override of a hook calls its base first, then does its own (unless a class documents
// otherwise). Structural changes (create, destroy, activate) go through the World, which
// applies them so that phase iteration stays safe.
#include <array>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Types.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/Handle.h"

namespace tess {

class Engine;
class World;
struct DialogAnswer;

using LayerId = int32_t;

/// Camera index passed to draw hooks: 0, 1, or kNoCamera in a scene without cameras.
constexpr int kNoCamera = -1;
constexpr int kTimerCount = 12;

class Entity {
 public:
  virtual ~Entity() = default;

  // --- hooks ---------------------------------------------------------------------------
  /// Creation: runs once, right when the entity is made (its fields may be set by the creator after).
  virtual void onCreate() {}
  /// Destruction: runs once, when destroy() is called or its scene ends.
  virtual void onDestroy() {}
  virtual void onBegin() {}
  virtual void onMain() {}
  virtual void onEnd() {}
  /// A timer reached zero.
  virtual void onTimer(int /*index*/) {}
  /// World draw, once per camera.
  virtual void onDraw(int /*camera*/) {}
  /// Draw-end pass, once per camera after every entity's world draw.
  virtual void onDrawEnd(int /*camera*/) {}
  /// Screen overlay, in logical display pixels, after the composite.
  virtual void onOverlay() {}
  /// An asynchronous dialog was answered (every entity hears every answer).
  virtual void onDialog(const DialogAnswer& /*answer*/) {}
  /// A scene started (after its builder ran); persistent entities hear every start.
  virtual void onSceneStart() {}
  /// Deactivation and reactivation (bodies leave and rejoin the simulation here).
  virtual void onDeactivate() {}
  virtual void onActivate() {}
  /// Writes the class's own fields by their game names into a dump (base first).
  virtual void dump(nlohmann::json& out) const;

  // --- identity ---------------------------------------------------------------------
  Handle handle() const { return handle_; }
  ClassId classId() const { return class_; }
  const std::string& className() const;
  bool isA(ClassId ancestor) const;
  template <class T>
  bool is() const { return isA(ClassTag<T>::id); }
  /// Creation sequence number (creation order across the scene).
  uint64_t seq() const { return seq_; }
  bool active() const { return active_; }
  bool alive() const { return !destroyed_; }
  Engine& engine() const { return *engine_; }
  World& world() const;

  // --- common fields ----------------------------------------------------------------
  float x = 0, y = 0;
  float xstart = 0, ystart = 0;  ///< position at creation
  ImageId sprite = kNone;
  float frame = 0;
  /// Animation speed: frames the image advances each frame (negative runs it backwards, 0 holds
  /// it). The frame wraps within the sprite's frames after every end phase.
  float image_speed = 0;
  float xscale = 1, yscale = 1;
  float angle = 0;  ///< image angle, degrees counter-clockwise on screen
  float alpha = 1;
  Color tint = colors::white;
  bool visible = true;
  bool persistent = false;  ///< survives scene changes
  LayerId layer = 0;
  /// Entities with a lower order run earlier within each phase (input-owning widgets use -1).
  int phaseOrder = 0;
  std::array<int, kTimerCount> timer{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

  /// Width and height of the current sprite frame times the scale (0 without a sprite).
  float spriteWidth() const;
  float spriteHeight() const;
  /// Bounding box of the sprite as drawn (axis-aligned, scaled, unrotated).
  Rect bbox() const;
  /// Draws the entity's sprite as it stands (sprite, frame, scale, angle, tint, alpha).
  void drawSelf() const;
  /// Advances frame by image_speed, wrapping within the sprite's frames (the world calls it).
  void stepAnimation();

 private:
  friend class World;
  Handle handle_;
  ClassId class_ = kNoClass;
  uint64_t seq_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  Engine* engine_ = nullptr;
};

}  // namespace tess
