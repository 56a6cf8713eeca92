#pragma once
// logic_benchmark: the developers' frame-rate benchmark. A measurement averages the frame rate
// achieved (at most R) and the rate the work alone would allow over 6·R + 2 frames; one runs
// when the entity is made and another on each F7 released while none runs. The two figures are
// drawn in the corner of the screen from the first F7 on (running sums while measuring, the
// averages after); until then the benchmark stays out of the player's sight.
#include <string>

#include "core/GameObject.h"

namespace tess {

/// The benchmark singleton.
class logic_benchmark : public GameObject {
 public:
  int benchmarkState = 1;  ///< 1: measuring
  int steps = 0;           ///< frames measured
  double fpsSum = 0;       ///< sum of the achieved frame rates, then their average
  double fpsRealSum = 0;   ///< sum of the unthrottled frame rates, then their average

  void onCreate() override;
  void onMain() override;
  void onOverlay() override;
  void dump(nlohmann::json& out) const override;

  /// One measured frame with the two rates of this frame.
  void measure(double fps, double fpsReal);

 private:
  std::string realText_, fpsText_;
};

}  // namespace tess
