#pragma once
// The desktop driver's touch gestures: the first finger is the primary pointer, the second the
// second touch, and a change in their distance a pinch. Two fingers that move together pan (the
// game reads the second touch for that); a pinch begins only once their distance has changed
// clearly since both came down, so a pan is not taken for a zoom. Later fingers are ignored.
// It knows no SDL: the host hands it finger ids and points in logical display pixels.
#include <cstdint>

#include "platform/core/Types.h"
#include "platform/input/Input.h"

namespace tess {

/// Tracks the first two fingers and writes pointer, second-touch and pinch input.
class PinchRecognizer {
 public:
  /// A change of the finger distance below this many pixels (or kBeginShare of the distance,
  /// if larger) is not yet a pinch.
  static constexpr float kBeginPixels = 20.0f;
  static constexpr float kBeginShare = 0.08f;
  /// Distance changes below this many pixels report no scale (sensor jitter).
  static constexpr float kJitterPixels = 0.5f;

  /// A finger touched the screen at p.
  void fingerDown(int64_t finger, Vec2 p, Input& in);
  /// A finger moved to p.
  void fingerMove(int64_t finger, Vec2 p, Input& in);
  /// A finger left the screen at p.
  void fingerUp(int64_t finger, Vec2 p, Input& in);

  /// True between a pinch's Begin and its End.
  bool pinching() const { return pinching_; }

 private:
  struct Finger {
    bool down = false;
    int64_t id = 0;
    Vec2 p;
  };
  float distance() const;
  /// Both fingers are down now: distances count from here.
  void pairFormed();

  Finger first_, second_;
  float startDist_ = 0, lastDist_ = 0;
  bool pinching_ = false;
};

}  // namespace tess
