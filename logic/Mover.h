#pragma once
// logic_createMovinator: the mover's path drawing tool. While the mover panel is open and a path
// has been begun, the finger held down in the world leaves a point every time it has travelled
// more than MIN_DIST from the last one; the path shows as a dashed black line on an opaque white
// sheet over the whole world, under the elements so that the picked item stays in sight.
// "Save Mover" copies the path and the panel's options into the picked item.
#include <optional>
#include <vector>

#include "core/GameObject.h"
#include "core/geometry/Path.h"
#include "logic/PreviewLine.h"

namespace tess {

class logic_createMovinator : public GameObject {
 public:
  float MIN_DIST = 50;                  ///< a point is taken only farther than this from the last
  std::optional<Path> path;             ///< the working path, or none
  std::vector<PreviewLine> dashes;      ///< the preview: segments 0–1, 2–3, 4–5 ... of the path
  float lastX = -1000, lastY = -1000;   ///< the last point taken
  int active = 0;                       ///< drawing is on

  void onCreate() override;
  void onMain() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Renders the path preview from the working path.
  void renderPath();
  /// Starts a new, empty working path and turns drawing on (the last point is kept).
  void beginPath();
  /// Drops the working path and turns drawing off.
  void discardPath();
  /// Gives the picked item of the mover panel the working path and the panel's options, then
  /// discards the path.
  void saveMover();

  /// Number of points of the working path (0 without one).
  int pointCount() const { return path ? path->count() : 0; }

 private:
  bool panelOpen() const;
};

/// The scene's mover tool, or nullptr.
logic_createMovinator* createMovinator(World& world);

}  // namespace tess
