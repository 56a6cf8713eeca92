// The liquid's surface in real GL frames: a pool is one continuous surface with a lighter rim
// along its top, and a boat's hull below the surface is tinted by the liquid while still showing
// through. The scene is built in the editor (nothing moves): a boat, and a block of drops on a
// lattice whose top edge crosses the hull.
#include <nlohmann/json.hpp>

#include "liquid/LiquidSupport.h"
#include "platform/app/Engine.h"

namespace tess::test {

namespace {

struct Frame {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  /// The pixel under a logical display point (the window may be larger than the display).
  Color at(float dx, float dy) const {
    const int x = int(dx * float(w) / float(kDisplayW)), y = int(dy * float(h) / float(kDisplayH));
    const uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return Color{p[0], p[1], p[2], p[3]};
  }
};

int luminance(Color c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

}  // namespace

class LiquidSurfaceGl : public LiquidSandbox {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL context keeps a few allocations to the end, which LeakSanitizer reports as the
    // whole binary's failure; the pixels are checked in the other builds.
    GTEST_SKIP() << "GL frames are not checked under AddressSanitizer";
#endif
    writeSettings("[settings]\nperformance_question=0\n");
    start(1, true);
    if (runner->engine().renderer().isNull()) GTEST_SKIP() << "no GL context here";
    run("click gui_general_bStartSandbox\nframes 2");
    ASSERT_NE(water(), nullptr);
  }
  Frame frame() {
    run("frames 1");
    Frame f;
    f.px = runner->engine().renderer().readPixels(f.w, f.h);
    return f;
  }
  /// The display point of a world point seen through camera 0.
  Vec2 shown(float wx, float wy) { return runner->worldToDisplay({wx, wy}, 0); }
};

TEST_F(LiquidSurfaceGl, APoolIsOneSurfaceWithALighterRimOnTopAndTintsTheHullUnderIt) {
  // The boat, placed and then left (the back button ends its focus: no mark over it).
  run("click gui_layer_main_bItem\nframes 1\nclick gui_layer_category_item_bBox2D\nframes 2\n"
      "tapw 600 900\nframes 2\nclick gui_general_bReturn2LastLayer\nframes 2");
  const nlohmann::json d = dump();
  const nlohmann::json* boat = entity(d, "map_item_box2D_boat");
  ASSERT_NE(boat, nullptr);
  const float bx = (*boat)["x"].get<float>(), by = (*boat)["y"].get<float>();

  // A point of the lower hull, found before the liquid comes: red.
  const Frame dry = frame();
  const Vec2 hull = shown(bx, by + 60);
  const Color hullDry = dry.at(hull.x, hull.y);
  ASSERT_GT(int(hullDry.r), int(hullDry.b) + 60) << "not the hull: #" << std::hex << hullDry.hex();

  // The pool: drops 12 px apart from x 250 to 950, from the surface at y 940 down to 1150.
  const float top = 940;
  for (float y = top; y <= 1150; y += 12)
    for (float x = 250; x <= 950; x += 12) liquid_createParticle(world(), 256, x, y, 0, 0, Color::rgb(0x0000FF));
  const Frame wet = frame();

  // One continuous surface: every pixel along rows inside the pool, beside the boat and under
  // it, is the liquid's blue (no background between the drops).
  const Color deep = wet.at(shown(300, 1100).x, shown(300, 1100).y);
  EXPECT_GT(int(deep.b), int(deep.r) + 80) << std::hex << deep.hex();
  for (float wy : {1000.0f, 1100.0f, 1140.0f})
    for (float wx = 260; wx <= 940; wx += 3) {
      if (wy < 1080 && wx > bx - 180 && wx < bx + 180) continue;  // the boat's span
      const Vec2 p = shown(wx, wy);
      const Color c = wet.at(p.x, p.y);
      ASSERT_GT(int(c.b), int(c.r) + 60) << "a gap in the pool at " << wx << ", " << wy << ": #" << std::hex
                                         << c.hex();
    }

  // The rim: just under the top edge the liquid is lighter than deeper down.
  const float rimX = 300;
  int brightest = 0;
  for (float wy = top - 12; wy <= top + 6; wy += 1) {
    const Vec2 p = shown(rimX, wy);
    brightest = std::max(brightest, luminance(wet.at(p.x, p.y)));
  }
  EXPECT_GT(brightest, luminance(deep) + 25);
  // Above the surface, the background.
  const Color air = wet.at(shown(rimX, top - 40).x, shown(rimX, top - 40).y);
  EXPECT_LT(int(air.b), int(deep.b) - 60);

  // The hull under the surface: tinted toward the liquid, yet not hidden (the liquid lets it
  // show through).
  const Color hullWet = wet.at(hull.x, hull.y);
  EXPECT_GT(int(hullWet.b), int(hullDry.b) + 40) << std::hex << hullWet.hex();
  EXPECT_LT(int(hullWet.r), int(hullDry.r) - 40) << std::hex << hullWet.hex();
  EXPECT_GT(int(hullWet.r), int(deep.r) + 25) << "the hull shows through: #" << std::hex << hullWet.hex();
}

}  // namespace tess::test
