#pragma once
// logic_cut: the terrain cut of cut mode. While the shared cutState is on, a stroke (press, drag,
// release) cuts every terrain element that the segment from the press point to the release point
// runs through; all cuts of one stroke are one undo entry. While the stroke is held, a thin line
// shows the segment.
#include <vector>

#include "core/GameObject.h"

namespace tess {

/// The cut controller (one in the sandbox scene).
class logic_cut : public GameObject {
 public:
  float XX = 0, YY = 0;         ///< world point where the current stroke was pressed
  int cutState = 0;             ///< 1 while a stroke is held (distinct from the shared cutState)
  std::vector<Handle> ids_new;  ///< terrain made by the current stroke
  std::vector<Handle> ids_old;  ///< terrain replaced by the current stroke

  void onMain() override;
  void onDrawEnd(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Cuts every live terrain along (x1, y1) -> (x2, y2) as one stroke; the number of terrains cut.
  int cutAlong(double x1, double y1, double x2, double y2);

 private:
  std::vector<Handle> terrains_;  // the terrains a stroke goes through, taken at its release
};

/// The colour of the stroke's line: it must read on the dark world.
inline constexpr Color kCutLineColour = Color::rgb(0xF2F5F7);

}  // namespace tess
