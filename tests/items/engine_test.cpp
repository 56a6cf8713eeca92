// The engine and its panel: the body fitted to the image, thrust along the facing, the three locks
// and their rule, panel edits before and during a run, and the flame that burns only while running.
#include <cmath>

#include "items/ItemEngine.h"
#include "items/ItemEnginePanel.h"
#include "items/ItemShapes.h"
#include "platform/physics/Units.h"
#include "support/HandsFixture.h"

namespace tess::test {
namespace {

class Engines : public HandsTest {
 protected:
  void SetUp() override {
    HandsTest::SetUp();
    openByMenu({"gui_layer_main_bItem", "gui_layer_category_item_bUtils", "gui_layer_category_item_utils_bEngine"});
    ASSERT_NE(panel(), nullptr);
  }
  gui_layer_element_item_utils_engine* panel() { return enginePanel(world()); }
  gui_layer_element_item_utils_engine& p() { return must(panel()); }
  gui_checkBox& box(Handle h) { return must(p().box(h)); }
  gui_slider& slider(Handle h) { return must(p().slider(h)); }
  map_item_utils_engine* placeEngine(float wx, float wy) { return placeByHold<map_item_utils_engine>(wx, wy); }
  float mass(const map_item_utils_engine& e) { return physics().mass(e.body); }
  Vec2 velocity(const map_item_utils_engine& e) { return physics().linearVelocity(e.body); }
  /// Velocity gained in `steps` frames under an acceleration of `a` m/s², in px per step.
  static float gained(float a, int steps) { return float(steps) * a * kPixelsPerMeter / float(R * R); }
};

/// Area of a convex polygon, px².
float area(std::span<const Vec2> p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return std::fabs(a) / 2;
}

TEST_F(Engines, TheBodyIsTheImagesShapeWithItsMassAtTheOrigin) {
  map_item_utils_engine* e = placeEngine(500, 900);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->par_gui_id, "gui_layer_element_item_utils_engine");
  EXPECT_EQ(physics().fixtureCount(e->body), int(engineShape().size()));
  float a = 0;
  for (auto piece : engineShape()) a += area(piece);
  EXPECT_NEAR(mass(*e), kEngineDensity * a / (kPixelsPerMeter * kPixelsPerMeter), 1e-4);
  // Balanced about its origin: the centroid of its pieces lies within a pixel of it.
  float cx = 0, cy = 0, twiceArea = 0;
  for (auto piece : engineShape())
    for (size_t i = 0; i < piece.size(); ++i) {
      const Vec2 u = piece[i], v = piece[(i + 1) % piece.size()];
      const float c = u.x * v.y - v.x * u.y;
      twiceArea += c;
      cx += (u.x + v.x) * c;
      cy += (u.y + v.y) * c;
    }
  EXPECT_NEAR(cx / (3 * twiceArea), 0, 1.0);
  EXPECT_NEAR(cy / (3 * twiceArea), 0, 1e-3);

  // What collides is what shows: the cold image covers the shape and nothing round it, the
  // burning frames add the flame behind the nozzle.
  const ImageStore& img = runner->engine().images();
  struct Probe {
    float x, y;
    bool opaque;
  } probes[] = {{0, 0, true},     {88, 0, true},    {-90, 0, true},    {-90, 27, true}, {0, -36, false},
                {91, -28, false}, {-70, -31, false}, {-110, 0, false}, {30, 34, false}};
  for (const Probe& p : probes)
    EXPECT_EQ(img.hitTest(e->sprite, 0, p.x, p.y, 1, 1, 0), p.opaque) << p.x << ", " << p.y;
  for (int f = 1; f < img.get(e->sprite)->frames; ++f) EXPECT_TRUE(img.hitTest(e->sprite, f, -110, 0, 1, 1, 0)) << f;
}

TEST_F(Engines, ThrustPushesAlongTheFacingAndTurnsWithTheAngleSlider) {
  map_item_utils_engine* right = placeEngine(300, 700);
  ASSERT_NE(right, nullptr);
  EXPECT_FLOAT_EQ(right->engine_force, 1);  // the panel's default
  map_item_utils_engine* down = placeEngine(900, 700);
  ASSERT_NE(down, nullptr);
  dragKnob(slider(p().angle), 90);
  run("frames 1");
  const float rot = float(slider(p().angle).slider_value);
  ASSERT_NEAR(rot, 90, 1.5);
  EXPECT_FLOAT_EQ(down->engine_rot, rot);
  EXPECT_NEAR(physics().angle(down->body), rot, 1e-3);  // stopped: the slider turns it at once
  EXPECT_NEAR(physics().angle(right->body), 0, 1e-3);

  startStop();
  run("frames 59");
  const float a = 1 / mass(*right);  // m/s² from one newton
  const float g = 10;
  EXPECT_NEAR(velocity(*right).x, gained(a, 60), 0.01f * gained(a, 60));
  EXPECT_NEAR(velocity(*right).y, gained(g, 60), 0.01f * gained(g, 60));
  // Angle 90 (clockwise) points the nose down: the thrust adds to gravity.
  const float s = std::sin(rot * kPi / 180);
  EXPECT_NEAR(velocity(*down).y, gained(g + a * s, 60), 0.01f * gained(g + a, 60));
  EXPECT_NEAR(velocity(*down).x, gained(a * std::cos(rot * kPi / 180), 60), 0.02f);
  // The thrust acts at the centre: it turns neither engine.
  EXPECT_NEAR(physics().angle(right->body), 0, 0.05);
  EXPECT_NEAR(physics().angle(down->body), rot, 0.05);
}

TEST_F(Engines, FixedXHoldsItsColumnWhileItFalls) {
  map_item_utils_engine* e = placeEngine(500, 600);
  ASSERT_NE(e, nullptr);
  dragKnob(slider(p().force), 40);
  holdWidget(box(p().fixedX));
  ASSERT_EQ(e->engine_fixedX, 1);
  ASSERT_NEAR(e->engine_force, 40, 1e-3);
  const float x0 = physics().position(e->body).x;
  const float y0 = physics().position(e->body).y;
  startStop();
  EXPECT_FLOAT_EQ(e->engine_x, x0);
  for (int i = 0; i < 40; ++i) {
    run("frames 1");
    // The lock comes after the thrust: what is left is the one step the thrust makes before the
    // next frame puts it back (a·dt², 1.3 px at full force).
    ASSERT_NEAR(physics().position(e->body).x, x0, 1.5f) << i;
    ASSERT_NEAR(velocity(*e).x, gained(40 / mass(*e), 1), 1e-3) << i;
  }
  EXPECT_GT(physics().position(e->body).y, y0 + 50);  // it still falls
}

TEST_F(Engines, OnlyOnePositionLockCanBeTicked) {
  ASSERT_NE(placeEngine(500, 800), nullptr);
  gui_checkBox& fx = box(p().fixedX);
  gui_checkBox& fy = box(p().fixedY);
  EXPECT_EQ(fx.isActive, 1);
  EXPECT_EQ(fy.isActive, 1);
  EXPECT_EQ(fx.checkBox_text, "fixed X");
  EXPECT_EQ(fy.checkBox_text, "fixed Y");
  EXPECT_EQ(box(p().fixedAngle).checkBox_text, "Fixed Angle");

  holdWidget(fx);
  EXPECT_EQ(fx.checkBoxState, 1);
  EXPECT_EQ(fy.isActive, 0);
  holdWidget(fy);  // disabled: the press does nothing
  EXPECT_EQ(fy.checkBoxState, 0);
  holdWidget(fx);
  EXPECT_EQ(fx.checkBoxState, 0);
  EXPECT_EQ(fy.isActive, 1);
  holdWidget(fy);
  EXPECT_EQ(fy.checkBoxState, 1);
  EXPECT_EQ(fx.isActive, 0);
  // "Fixed Angle" is no part of the rule.
  holdWidget(box(p().fixedAngle));
  EXPECT_EQ(box(p().fixedAngle).checkBoxState, 1);
  EXPECT_EQ(fx.isActive, 0);
  EXPECT_EQ(fy.isActive, 1);

  // Focus loads the engine's locks and the rule follows them.
  map_item_utils_engine* e = all<map_item_utils_engine>().front();
  EXPECT_EQ(e->engine_fixedY, 1);
  panelsChangeTo(world(), "gui_layer_main");
  run("frames 2");
  holdWorld(500, 800);
  ASSERT_NE(panel(), nullptr);
  EXPECT_EQ(box(p().fixedY).checkBoxState, 1);
  EXPECT_EQ(box(p().fixedX).isActive, 0);
  EXPECT_EQ(box(p().fixedAngle).checkBoxState, 1);
}

TEST_F(Engines, FixedAngleKeepsTheFacingWhenTheEngineIsHit) {
  map_item_utils_engine* loose = placeEngine(300, 700);
  map_item_utils_engine* fixed = placeEngine(900, 700);
  ASSERT_TRUE(loose && fixed);
  holdWidget(box(p().fixedAngle));
  EXPECT_EQ(fixed->engine_fixedRot, 1);
  EXPECT_EQ(loose->engine_fixedRot, 0);
  EXPECT_TRUE(physics().fixedRotation(fixed->body));
  startStop();
  // A knock on the nose of each.
  for (map_item_utils_engine* e : {loose, fixed})
    physics().applyLinearImpulse(e->body, Vec2{0, -0.2f}, physics().worldPoint(e->body, Vec2{85, 0}));
  run("frames 30");
  EXPECT_GT(std::fabs(physics().angle(loose->body)), 2);
  EXPECT_NEAR(physics().angle(fixed->body), 0, 1e-4);
  EXPECT_GT(velocity(*fixed).x, gained(1 / mass(*fixed), 30) * 0.99f);  // still pushing straight right
}

TEST_F(Engines, AnEnginePlacedDuringARunIsPinnedWhereItWasPlaced) {
  startStop();
  map_item_utils_engine* e = placeEngine(400, 800);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->force_gui2here, 1);
  EXPECT_FLOAT_EQ(e->engine_y, 800);
  EXPECT_FLOAT_EQ(e->image_speed, 1);  // burning from the start
  run("frames 5");
  EXPECT_GT(physics().position(e->body).y, 800.5f);  // falling until pinned
  holdWidget(box(p().fixedY));
  ASSERT_EQ(e->engine_fixedY, 1);  // the panel reaches it during the run
  const float x1 = physics().position(e->body).x;
  for (int i = 0; i < 30; ++i) {
    run("frames 1");
    // Pinned before the step; the step's gravity moves it one step's worth (0.14 px) again.
    ASSERT_NEAR(physics().position(e->body).y, 800, 0.2f) << i;
  }
  EXPECT_GT(physics().position(e->body).x, x1 + 1);  // and pushing on along x
}

TEST_F(Engines, DuringARunAStoppedEnginesPanelShowsButDoesNotReachIt) {
  map_item_utils_engine* e = placeEngine(500, 800);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->force_gui2here, 0);
  startStop();
  dragKnob(slider(p().force), 40);
  dragKnob(slider(p().angle), 180);
  holdWidget(box(p().fixedAngle));
  run("frames 3");
  EXPECT_NEAR(slider(p().force).slider_value, 40, 1e-3);
  EXPECT_FLOAT_EQ(e->engine_force, 1);
  EXPECT_FLOAT_EQ(e->engine_rot, 0);
  EXPECT_EQ(e->engine_fixedRot, 0);
  EXPECT_FALSE(physics().fixedRotation(e->body));

  startStop();  // stopped and still focused: the panel reaches it again
  run("frames 1");
  EXPECT_NEAR(e->engine_force, 40, 1e-3);
  EXPECT_NEAR(e->engine_rot, 180, 1.5);
  EXPECT_NEAR(physics().angle(e->body), e->engine_rot, 1e-3);
  EXPECT_TRUE(physics().fixedRotation(e->body));
}

TEST_F(Engines, TheFlameBurnsOnlyWhileRunningAndStopsAtFrameZero) {
  map_item_utils_engine* e = placeEngine(500, 800);
  ASSERT_NE(e, nullptr);
  run("frames 5");
  EXPECT_FLOAT_EQ(e->image_speed, 0);
  EXPECT_FLOAT_EQ(e->frame, 0);
  startStop();
  const int frames = runner->engine().images().get(e->sprite)->frames;
  ASSERT_GT(frames, 2);
  EXPECT_FLOAT_EQ(e->image_speed, 1);
  std::vector<int> seen;
  for (int i = 0; i < frames + 2; ++i) {
    run("frames 1");
    seen.push_back(int(e->frame));
  }
  // One frame of the strip a frame, wrapping round at its end.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % frames) << i;
  startStop();
  run("frames 3");
  EXPECT_FLOAT_EQ(e->image_speed, 0);
  EXPECT_FLOAT_EQ(e->frame, 0);
}

}  // namespace
}  // namespace tess::test
