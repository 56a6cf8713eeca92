// The world camera: two-finger pan inside the world, pinch and wheel zoom with their limits, the
// view lock with delete mode suspended, and the layouts of the shown and the narrowed column.
#include <gtest/gtest.h>

#include <sstream>
#include <nlohmann/json.hpp>

#include "support/SandboxUiFixture.h"

namespace tess::test {
namespace {

// The sandbox at its start: camera 0 shows the world's bottom-left 1200 x 900, one world unit a
// display pixel; the world ends at x 2600 and the scene is 2975 x 1350.
constexpr float kWorldRight = 2600, kSceneW = 2975, kSceneH = 1350;

class CameraView : public SandboxUiFixture {
 protected:
  Rect view() {
    auto v = dump()["cameras"][0]["view"];
    return Rect{v["x"].get<float>(), v["y"].get<float>(), v["w"].get<float>(), v["h"].get<float>()};
  }
  /// Camera 0's view is `want`, to a thousandth of a world unit.
  void expectView(Rect want, const std::string& what = "") {
    Rect v = view();
    SCOPED_TRACE(what);
    EXPECT_NEAR(v.x, want.x, 1e-3);
    EXPECT_NEAR(v.y, want.y, 1e-3);
    EXPECT_NEAR(v.w, want.w, 1e-3);
    EXPECT_NEAR(v.h, want.h, 1e-3);
  }
  int lock() { return dump()["state"]["viewLockState"]; }
  double zoom() { return field("logic_viewController", "zoom_level"); }

  static std::string line(const char* cmd, float x, float y) {
    std::ostringstream s;
    s << cmd << ' ' << x << ' ' << y << '\n';
    return s.str();
  }
  /// First finger at (x, y), then a second one 200 pixels to its right (display pixels).
  void fingersDown(float x, float y) {
    run(line("press", x, y) + "frames 1\n" + line("touch2 press", x + 200, y) + "frames 1");
  }
  /// Both fingers to (x, y) and its neighbour, for one frame.
  void fingersMove(float x, float y) {
    run(line("move", x, y) + line("touch2 move", x + 200, y) + "frames 1");
  }
  void fingersUp() { run("touch2 release\nrelease\nframes 1"); }
  void swipe(float x1, float y1, float x2, float y2) {
    fingersDown(x1, y1);
    fingersMove(x2, y2);
    fingersUp();
  }
  /// Begins a pinch (the fingers already down) and feeds its scales, one frame each.
  void pinch(std::initializer_list<float> scales) {
    run("pinch begin\nframes 1");
    for (float s : scales) {
      std::ostringstream l;
      l << "pinch " << s << "\nframes 1";
      run(l.str());
    }
  }
};

TEST_F(CameraView, TwoFingersPanTheWorldAndNeverLeaveIt) {
  enterSandbox();
  expectView({0, 450, 1200, 900});
  // One finger alone moves nothing.
  run("drag 600 450 300 650 5");
  expectView({0, 450, 1200, 900});

  // Fingers moved together: the world point under the first finger stays under it.
  fingersDown(600, 450);
  EXPECT_EQ(lock(), 1);
  fingersMove(300, 650);
  expectView({300, 250, 1200, 900});
  Vec2 under = runner->engine().pointerWorld(0);
  EXPECT_FLOAT_EQ(under.x, 600);
  EXPECT_FLOAT_EQ(under.y, 900);
  fingersUp();
  EXPECT_EQ(lock(), 0);

  // Pushed against every edge, the view stops there.
  struct Swipe {
    float x1, y1, x2, y2;
    Rect expect;
  } swipes[] = {
      {1100, 450, 100, 450, {1300, 250, 1200, 900}},
      {1100, 450, 100, 450, {kWorldRight - 1200, 250, 1200, 900}},  // right edge = world's end
      {100, 100, 1100, 800, {400, 0, 1200, 900}},                  // top edge
      {100, 100, 1100, 800, {0, 0, 1200, 900}},                    // left edge
      {600, 800, 600, 100, {0, kSceneH - 900, 1200, 900}},         // bottom edge
  };
  for (const Swipe& s : swipes) {
    swipe(s.x1, s.y1, s.x2, s.y2);
    expectView(s.expect, "swipe from " + std::to_string(s.x1) + "," + std::to_string(s.y1));
  }
}

// Both sides of the view follow the zoom factor, so circles stay round: at the widest zoom the
// view is 1.5 x 1200 by 1.5 x 900, the scene's whole height.
TEST_F(CameraView, PinchZoomStopsAtItsLimitsAndKeepsThePicturesProportions) {
  enterSandbox();
  fingersDown(600, 450);  // view centre (600, 900): the zoom centre
  run("pinch begin\nframes 1");
  EXPECT_EQ(field("logic_viewController", "canMove"), 0);
  struct Step {
    float scale;
    double zoom;
    Rect expect;
  } steps[] = {
      {0.8f, 1.2, {0, 270, 1440, 1080}},     // closing the fingers zooms out
      {0.5f, 1.5, {0, 0, 1800, 1350}},       // 1.7 stops at 1.5: the scene's full height
      {1.5f, 1.0, {0, 450, 1200, 900}},
      {1.25f, 0.75, {150, 562.5f, 900, 675}},
      {2.0f, 0.3, {420, 765, 360, 270}},     // -0.25 stops at 0.3, centred on (600, 900)
  };
  for (const Step& s : steps) {
    std::ostringstream l;
    l << "pinch " << s.scale << "\nframes 1";
    run(l.str());
    auto d = dump();
    EXPECT_NEAR((*entity(d, "logic_viewController"))["zoom_level"].get<double>(), s.zoom, 1e-6) << s.scale;
    EXPECT_NEAR(d["state"]["zoom_level"].get<double>(), s.zoom, 1e-6) << s.scale;
    expectView(s.expect, "scale " + std::to_string(s.scale));
  }
  // Fingers moved during the pinch do not pan.
  fingersMove(500, 400);
  expectView({420, 765, 360, 270});
  // After the pinch, panning resumes from where the fingers are, without a jump: 100 display
  // pixels are 30 world units at zoom 0.3.
  run("pinch end\nframes 1");
  expectView({420, 765, 360, 270});
  fingersMove(400, 400);
  expectView({450, 765, 360, 270});
  fingersUp();
}

TEST_F(CameraView, TheWheelZoomsOnlyWhileTwoFingersAreDown) {
  enterSandbox();
  run("wheel down\nframes 1\nwheel down\nframes 1");
  EXPECT_EQ(zoom(), 1);
  expectView({0, 450, 1200, 900});

  // With the lock, each notch is 0.1, centred on the last pinch centre: (0, 0) before any pinch.
  fingersDown(600, 450);
  run("wheel down\nframes 1");
  EXPECT_NEAR(zoom(), 1.1, 1e-9);
  expectView({0, 0, 1320, 990});
  run("wheel up\nwheel up\nframes 1");
  EXPECT_NEAR(zoom(), 0.9, 1e-9);
  EXPECT_NEAR(view().w, 1080, 1e-3);
  EXPECT_NEAR(view().h, 810, 1e-3);
  fingersUp();
  run("wheel up\nframes 1");
  EXPECT_NEAR(zoom(), 0.9, 1e-9);
}

TEST_F(CameraView, TheLockOutlivesTouchesLiftedOverTheColumnAndItsEndingTapPlacesNothing) {
  enterSandbox();
  openPanel("test_panel_wall");
  fingersDown(600, 450);
  // Both fingers slide onto the panel column and are lifted there.
  fingersMove(1300, 850);
  fingersUp();
  run("frames 5");
  EXPECT_EQ(lock(), 1);
  // The tap in the world that ends the lock places nothing; the next one places a wall.
  run("tap 300 300");
  EXPECT_EQ(lock(), 0);
  EXPECT_EQ(count(dump(), "map_debug_wall"), 0);
  run("tap 300 300\nframes 1");
  EXPECT_EQ(count(dump(), "map_debug_wall"), 1);
}

TEST_F(CameraView, DeleteModeIsSuspendedDuringTheGestureAndComesBack) {
  enterSandbox();
  run("click gui_general_bDelete");
  ASSERT_EQ(dump()["state"]["deleteState"], 1);
  fingersDown(600, 450);
  EXPECT_EQ(dump()["state"]["deleteState"], 0);
  EXPECT_EQ(field("logic_viewController", "lastDelState"), 1);
  // The second finger lifted and put down again keeps the saved mode.
  run("touch2 release\nframes 1\ntouch2 press 800 450\nframes 1");
  EXPECT_EQ(lock(), 1);
  EXPECT_EQ(dump()["state"]["deleteState"], 0);
  fingersUp();
  EXPECT_EQ(lock(), 0);
  EXPECT_EQ(dump()["state"]["deleteState"], 1);
}

TEST_F(CameraView, TheNarrowedColumnWidensTheWorldViewWithoutStretchingIt) {
  enterSandbox();
  // At the world's right edge, zoomed to 0.5.
  fingersDown(600, 450);
  pinch({1.5f});
  run("pinch end\nframes 1");
  fingersUp();
  for (int i = 0; i < 4; ++i) swipe(1100, 450, 100, 450);
  expectView({kWorldRight - 600, 675, 600, 450});

  run("click gui_general_bHideView");
  auto d = dump();
  Rect v = view();
  float portW = d["cameras"][0]["port"]["w"], portH = d["cameras"][0]["port"]["h"];
  EXPECT_FLOAT_EQ(v.w / v.h, portW / portH);  // a world unit as wide on screen as it is tall
  EXPECT_FLOAT_EQ(v.w, 600 * 1480.f / 1200.f);
  EXPECT_FLOAT_EQ(v.x + v.w, kWorldRight);     // it still ends with the world
  EXPECT_FLOAT_EQ(v.h, 450);
  EXPECT_NEAR(zoom(), 0.5, 1e-9);

  run("click gui_general_bHideView");
  expectView({kWorldRight - 740, 675, 600, 450});
}

TEST_F(CameraView, PinchingOutWhileNarrowedReachesPastWherePanningStops) {
  for (int narrowed : {0, 1}) {
    SCOPED_TRACE(narrowed);
    enterSandbox();
    if (narrowed) run("click gui_general_bHideView");
    swipe(1100, 450, 100, 450);
    swipe(1100, 450, 100, 450);
    Rect panned = view();
    ASSERT_FLOAT_EQ(panned.x + panned.w, kWorldRight);  // panning stops at the world's end
    fingersDown(600, 450);
    pinch({0.5f, 1.25f});  // fingers closed to zoom 1.5, then spread to 1.25, same centre
    run("pinch end\nframes 1");
    Rect v = view();
    float panel1W = dump()["cameras"][1]["view"]["w"];
    EXPECT_LE(v.x + v.w, kSceneW - panel1W);
    if (narrowed) EXPECT_GT(v.x + v.w, kWorldRight);
    else EXPECT_FLOAT_EQ(v.x + v.w, kWorldRight);
    // A pan brings it back inside the world.
    fingersMove(590, 450);
    v = view();
    EXPECT_LE(v.x + v.w, kWorldRight);
    fingersUp();
    runner.reset();
  }
}

}  // namespace
}  // namespace tess::test
