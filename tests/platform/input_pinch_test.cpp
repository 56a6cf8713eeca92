// The touch recogniser without SDL: finger events in, pointer, second touch and pinch
// notifications out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/PinchRecognizer.h"

namespace tess {
namespace {

struct Fingers {
  Input in;
  PinchRecognizer rec;
  std::vector<PinchEvent> seen;  ///< every notification since the start

  void down(int64_t f, float x, float y) { rec.fingerDown(f, {x, y}, in); }
  void move(int64_t f, float x, float y) { rec.fingerMove(f, {x, y}, in); }
  void up(int64_t f, float x, float y) { rec.fingerUp(f, {x, y}, in); }
  /// Ends the frame: keeps its pinch notifications and clears the frame's flags.
  void frame() {
    seen.insert(seen.end(), in.pinches().begin(), in.pinches().end());
    in.newFrame();
  }
  int count(PinchKind k) const {
    int n = 0;
    for (const PinchEvent& e : seen) n += e.kind == k;
    return n;
  }
  /// Product of every reported scale.
  float scale() const {
    float s = 1;
    for (const PinchEvent& e : seen)
      if (e.kind == PinchKind::Scale) s *= e.scale;
    return s;
  }
};

TEST(PinchRecognizer, FingersSpreadingApartPinchFromBeginToEnd) {
  Fingers t;
  t.down(10, 700, 450);
  EXPECT_TRUE(t.in.pointer().pressed);
  t.frame();
  t.down(11, 900, 450);  // 200 px apart
  EXPECT_TRUE(t.in.touch2().pressed);
  EXPECT_TRUE(t.in.pointer().down);
  t.frame();
  // The second finger wanders outward over several frames, a little up and down.
  for (int i = 1; i <= 10; ++i) {
    t.move(11, 900 + 20.0f * float(i), 450 + (i % 2 ? 3.0f : -3.0f));
    t.frame();
  }
  EXPECT_TRUE(t.rec.pinching());
  EXPECT_EQ(t.count(PinchKind::Begin), 1);
  EXPECT_FLOAT_EQ(t.in.touch2().x, 1100);
  // The scales multiply up to the change of distance since both fingers came down.
  EXPECT_NEAR(t.scale(), std::hypot(400.0f, 3.0f) / 200.0f, 1e-4);
  EXPECT_GT(t.count(PinchKind::Scale), 5);

  t.up(10, 700, 450);
  EXPECT_TRUE(t.in.pointer().released);
  t.frame();
  EXPECT_FALSE(t.rec.pinching());
  EXPECT_EQ(t.count(PinchKind::End), 1);
  t.up(11, 1100, 450);
  EXPECT_TRUE(t.in.touch2().released);
  t.frame();
  EXPECT_EQ(t.count(PinchKind::End), 1);  // one end only
}

TEST(PinchRecognizer, ThePinchBeginsOnlyPastAThresholdThatGrowsWithTheDistance) {
  struct Case {
    float start;  ///< finger distance when both are down, px
    float moved;  ///< how far the second finger moves outward, px
    bool pinch;
  };
  const Case cases[] = {
      {100, 19, false}, {100, 21, true},    // near fingers: 20 px
      {500, 39, false}, {500, 41, true},    // far fingers: 8 % of the distance
      {500, -39, false}, {500, -41, true},  // closing in counts the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << ", moved " << c.moved);
    Fingers t;
    t.down(1, 100, 300);
    t.down(2, 100 + c.start, 300);
    t.move(2, 100 + c.start + c.moved, 300);
    t.frame();
    EXPECT_EQ(t.count(PinchKind::Begin), c.pinch ? 1 : 0);
    EXPECT_EQ(t.rec.pinching(), c.pinch);
  }
}

TEST(PinchRecognizer, TwoFingersPanningTogetherAreNoPinch) {
  Fingers t;
  t.down(1, 400, 400);
  t.down(2, 600, 400);
  for (int i = 1; i <= 30; ++i) {
    const float dx = 9.0f * float(i), dy = 4.0f * float(i);
    t.move(1, 400 + dx, 400 + dy);
    t.move(2, 600 + dx, 400 + dy + (i % 3 == 0 ? 6.0f : 0.0f));  // a little uneven
    t.frame();
  }
  EXPECT_TRUE(t.seen.empty());
  EXPECT_FLOAT_EQ(t.in.pointer().x, 670);
  EXPECT_FLOAT_EQ(t.in.touch2().y, 526);
}

TEST(PinchRecognizer, JitterReportsNoScaleAndAThirdFingerIsIgnored) {
  Fingers t;
  t.down(1, 100, 100);
  t.down(2, 300, 100);
  t.move(2, 340, 100);  // begin, and a scale of 340 / 200
  t.frame();
  ASSERT_EQ(t.count(PinchKind::Scale), 1);
  t.move(2, 340.3f, 100);  // below the jitter
  t.frame();
  EXPECT_EQ(t.count(PinchKind::Scale), 1);

  t.down(3, 800, 800);  // a third finger: no input at all
  t.move(3, 900, 900);
  EXPECT_FLOAT_EQ(t.in.pointer().x, 100);
  EXPECT_FLOAT_EQ(t.in.touch2().x, 340.3f);
  t.up(3, 900, 900);
  EXPECT_FALSE(t.in.pointer().released);
  EXPECT_TRUE(t.rec.pinching());
  t.frame();
  EXPECT_EQ(t.count(PinchKind::End), 0);
}

TEST(PinchRecognizer, AFingerPutBackStartsANewPairInsteadOfJumping) {
  Fingers t;
  t.down(1, 100, 100);
  t.down(2, 300, 100);
  t.up(1, 100, 100);
  t.frame();
  // The first finger comes down again far away: the distance counts from here, so holding both
  // still is no pinch.
  t.down(4, 1000, 100);
  EXPECT_TRUE(t.in.pointer().pressed);
  t.move(4, 1005, 100);
  t.move(2, 298, 100);
  t.frame();
  EXPECT_TRUE(t.seen.empty());
  t.move(4, 1100, 100);  // 700 -> 802 px: a pinch, scaled from 700
  t.frame();
  EXPECT_EQ(t.count(PinchKind::Begin), 1);
  EXPECT_NEAR(t.scale(), 802.0f / 700.0f, 1e-4);
}

}  // namespace
}  // namespace tess
