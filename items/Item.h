#pragma once
// map_item: the element class every placeable item derives from (the rigid physics objects, the
// engine, the bomb). On top of the element framework it switches the item's body on when a run
// starts and off when it stops, carries the state of the three behaviours the Logic tools give
// an item (mover, rotator, destroyer) and runs them every frame, and while the item has focus it
// shows one icon per behaviour in the lower-left corner of the screen.
//
// The behaviours themselves belong to the Logic tools: map_item raises their notices (see
// items/ItemNotices.h), the mover and rotator step in its main phase and the destroyer's
// contact from its contact hook.
#include <array>
#include <optional>

#include "core/Element.h"
#include "core/SceneData.h"
#include "core/geometry/Path.h"

namespace tess {

/// The base of every placeable item.
class map_item : public map {
 public:
  float GUI_HEIGHT = 0;         ///< bottom edge of the state icons: the overlay height at creation
  float STATE_ICON_SIZE = 200;  ///< side of a state icon in overlay pixels

  // --- mover -------------------------------------------------------------------------
  int movinator_isActive = 0;          ///< the item has a mover
  std::optional<Path> movinator_path;  ///< the mover's path, owned by the item (none until saved)
  int movinator_pathN = 0;             ///< index of the point the item heads for
  float movinator_x = 0, movinator_y = 0;          ///< start point of the current segment
  float movinator_nextX = 0, movinator_nextY = 0;  ///< end point of the current segment
  float movinator_speed = 0;   ///< fraction of a segment covered per frame
  int movinator_type = 1;      ///< end-of-path mode: 0 none, 1 restart, 2 loop, 3 oscillate
  float movinator_lerpVal = 0; ///< progress along the current segment, 0 to 1
  int movinator_add = 1;       ///< direction of travel through the points, +1 or -1

  // --- rotator -----------------------------------------------------------------------
  int rotator_isActive = 0;                     ///< the item has a rotator
  float rotator_spd = 0;                        ///< angular velocity the rotator imposes
  float rotator_startX = 0, rotator_startY = 0; ///< where the rotator pins the item

  // --- destroyer ---------------------------------------------------------------------
  int destroyer_isActive = 0;  ///< the item removes the elements it touches during a run

  /// One state icon to draw: its image, the top-left corner and the side, in overlay pixels.
  struct StateIcon {
    ImageId image = kNone;
    float x = 0, y = 0;
    float size = 0;
  };

  void onCreate() override;
  void onMain() override;
  void onOverlay() override;
  void onContact(map& other) override;
  void dump(nlohmann::json& out) const override;
  /// The behaviours the item carries: the mover with its path, end mode and speed, the rotator
  /// with its speed, the destroyer.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;

  /// The state icons this frame's overlay draws, in drawing order (none unless onFocus is set):
  /// mover, rotator, destroyer, each active one stacked upward from GUI_HEIGHT without gaps.
  int stateIcons(std::array<StateIcon, 3>& out) const;

 private:
  std::array<ImageId, 3> stateImages_{kNone, kNone, kNone};
};

/// Speeds the mover and rotator panels set, fraction of a segment a frame and degrees per second.
inline constexpr Range kMoverSpeedRange{0.001, 0.4};
inline constexpr Range kRotatorSpeedRange{-600, 600};
/// Points a mover's path may have in a saved scene: two make a segment.
inline constexpr int kMoverMinPathPoints = 2, kMoverMaxPathPoints = 5000;

/// An item spin as the panels give it, degrees per second clockwise on screen, in the physics
/// world's unit (degrees per step).
inline float item_spinPerStep(float degreesPerSecond) { return degreesPerSecond / float(R); }

}  // namespace tess
