/*
 * Turns finger events into Input calls. A landing finger takes a free slot, and once both are
 * filled their distance becomes the baseline. Moves are measured against it to begin a pinch and
 * then send scale steps; lifting either finger ends the pinch before its release is sent.
 */
#include "platform/input/PinchRecognizer.h"

#include <algorithm>
#include <cmath>

namespace tess {

float PinchRecognizer::distance() const {
  return std::hypot(second_.p.x - first_.p.x, second_.p.y - first_.p.y);
}

void PinchRecognizer::pairFormed() {
  startDist_ = lastDist_ = distance();
  pinching_ = false;
}

void PinchRecognizer::fingerDown(int64_t finger, Vec2 p, Input& in) {
  if (!first_.down) {
    first_ = Finger{true, finger, p};
    in.pointerPress(p.x, p.y);
    // A first finger put back beside a held second one starts a new pair.
    if (second_.down) pairFormed();
  } else if (!second_.down) {
    second_ = Finger{true, finger, p};
    in.touch2Press(p.x, p.y);
    pairFormed();
  }
}

void PinchRecognizer::fingerMove(int64_t finger, Vec2 p, Input& in) {
  if (first_.down && finger == first_.id) {
    first_.p = p;
    in.pointerMove(p.x, p.y);
  } else if (second_.down && finger == second_.id) {
    second_.p = p;
    in.touch2Move(p.x, p.y);
  } else {
    return;
  }
  if (!first_.down || !second_.down) return;
  const float d = distance();
  // Fingers that start 100 px apart must change by more than 20 px; at 400 px the share takes over
  // and asks for 32.
  if (!pinching_ && std::fabs(d - startDist_) > std::max(kBeginPixels, kBeginShare * startDist_)) {
    pinching_ = true;
    in.pinch(PinchKind::Begin);
    lastDist_ = startDist_;
  }
  // Smaller changes leave lastDist_ alone, so a slow drift adds up until it is reported. The tests
  // against 1 keep the ratio away from near-zero distances.
  if (pinching_ && lastDist_ > 1 && d > 1 && std::fabs(d - lastDist_) > kJitterPixels) {
    in.pinch(PinchKind::Scale, d / lastDist_);
    lastDist_ = d;
  }
}

void PinchRecognizer::fingerUp(int64_t finger, Vec2 p, Input& in) {
  const bool isFirst = first_.down && finger == first_.id;
  const bool isSecond = second_.down && finger == second_.id;
  if (pinching_ && (isFirst || isSecond)) {
    pinching_ = false;
    in.pinch(PinchKind::End);
  }
  if (isFirst) {
    first_.down = false;
    in.pointerRelease(p.x, p.y);
  } else if (isSecond) {
    second_.down = false;
    in.touch2Release();
  }
}

}  // namespace tess
