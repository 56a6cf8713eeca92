/*
 * Draws small scenes through the real GL renderer into a hidden window, reads the frame back and
 * compares single pixels with the expected colours. One window, image store, font set and renderer
 * serve the whole suite, so a test has to give back the buffers, targets and shader it sets. A
 * scene runs from beginFrame through a choice of coordinate space and the draws to frameEnd, which
 * hands back the pixels. Display positions become window pixels as x * 0.2 + 40 and y * 0.2, which
 * is where the expected coordinates come from. Where no GL context or renderer can be had, the
 * tests skip.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/app/GlWindow.h"
#include "platform/core/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/ImageStore.h"

using namespace tess;

namespace {

// A hidden 400 x 180 window: the logical display shows in its middle at a scale of 0.2, from
// x = 40 to 360 (bars left and right).
constexpr int kWinW = 400, kWinH = 180;

// A frame read back as RGBA bytes, four per pixel, with row 0 at the top. A position outside the
// frame gives a fixed odd colour instead of reading past the buffer.
struct Pixels {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  Color at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Color{1, 2, 3, 4};
    const uint8_t* p = px.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
    return Color{p[0], p[1], p[2], p[3]};
  }
};

::testing::AssertionResult near(Color got, Color want, int tol = 8) {
  // Each colour channel may be off by up to tol, which absorbs rounding and filtering. Alpha is
  // not compared, so a test that cares about it has to check it separately.
  auto d = [](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)); };
  if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got #" << std::hex << got.hex() << ", want #" << want.hex();
}

// Holds the objects shared by the suite. When a step of the setup fails, renderer_ stays null and
// skipReason_ says why, and SetUp turns that into a skip for each test.
class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without a display, SDL's offscreen driver gives a GL context through EGL; a driver
    // chosen by the caller (x11 under Xvfb, say) is kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      skipReason_ = std::string("no SDL video: ") + SDL_GetError();
      return;
    }
    // The statics are raw owning pointers: release() takes the object out of its unique_ptr, and
    // TearDownTestSuite deletes it.
    window_ = GlWindow::create("render test", kWinW, kWinH, true).release();
    if (!window_) {
      skipReason_ = "no GL 3.3 window";
      return;
    }
    images_ = new ImageStore();
    fonts_ = new Fonts();
    renderer_ = makeGlRenderer(*images_, *fonts_).release();
    if (!renderer_) skipReason_ = "the GL renderer did not start";
  }
  static void TearDownTestSuite() {
    // The reverse of the creation order: the renderer was built on the image store and the fonts,
    // so it goes before them, and the window with its GL context goes last. Deleting a null
    // pointer does nothing, so a setup that stopped halfway is covered too.
    delete renderer_;
    delete fonts_;
    delete images_;
    delete window_;
    // With the pointers cleared, a repeated run whose setup fails skips its tests instead of using
    // a deleted renderer.
    renderer_ = nullptr;
    fonts_ = nullptr;
    images_ = nullptr;
    window_ = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << skipReason_;
    // The renderer outlives each test, so colour, alpha, alignment and the application target are
    // put back to known values here. The shader, font and camera are not.
    r().setAppTargetEnabled(false);
    r().setColor(colors::black);
    r().setAlpha(1);
    r().setAlign(HAlign::Left, VAlign::Top);
  }

  static Renderer& r() { return *renderer_; }
  static Pixels frameEnd() {
    // The frame has to be ended before the read, so that everything drawn in it is in the pixels.
    r().endFrame();
    Pixels p;
    p.px = r().readPixels(p.w, p.h);
    return p;
  }

  static inline GlWindow* window_ = nullptr;
  static inline ImageStore* images_ = nullptr;
  static inline Fonts* fonts_ = nullptr;
  static inline Renderer* renderer_ = nullptr;
  static inline std::string skipReason_;
};

const Color kPortBlue = Color::rgb(0x000050);

// A red world rectangle seen through a camera whose view (100, 100, 400 x 225) fills the
// top-left quarter of the display: it lands at display (200..400, 100..200), which in the
// window is (80..120, 20..40). Drawn straight or through the application target.
void drawCameraScene(Renderer& r, bool appTarget) {
  r.setAppTargetEnabled(appTarget);
  r.beginFrame(kWinW, kWinH);
  // The view is shown at twice its size: world (200, 150) is (100, 50) into the view, so it lands
  // at display (200, 100) and at window (200 * 0.2 + 40, 100 * 0.2) = (80, 20).
  r.setCamera(Rect{100, 100, 400, 225}, Rect{0, 0, 800, 450});
  r.clear(kPortBlue);
  r.setColor(colors::red);
  r.drawRect(200, 150, 300, 200, false);
  if (appTarget) {
    // The scene has so far gone into the application target, so it must be drawn once over the
    // display to show in the window. Both ways should then give the same pixels.
    r.setComposite();
    r.drawTarget(r.appTarget(), 0, 0, 1, 1, 0, colors::white, 1);
  }
}

}  // namespace

TEST_F(GlRendererTest, CameraMapsTheWorldOntoItsPortInTheLetterbox) {
  for (bool appTarget : {false, true}) {
    SCOPED_TRACE(appTarget ? "through the application target" : "straight to the window");
    drawCameraScene(r(), appTarget);
    Pixels p = frameEnd();
    ASSERT_EQ(p.w, kWinW);
    ASSERT_EQ(p.h, kWinH);
    EXPECT_TRUE(near(p.at(100, 30), colors::red));
    EXPECT_TRUE(near(p.at(82, 22), colors::red));
    EXPECT_TRUE(near(p.at(117, 37), colors::red));
    // The first four points lie 3 pixels outside each edge of the rectangle. The other two lie
    // near opposite corners of the port, which covers window (40..200, 0..90).
    for (auto [x, y] : {std::pair{77, 30}, {123, 30}, {100, 17}, {100, 43}, {45, 5}, {195, 85}})
      EXPECT_TRUE(near(p.at(x, y), kPortBlue)) << x << "," << y;
    // The bars on both sides, then a point right of the port and one below it: the clear must not
    // spill out of the port.
    for (auto [x, y] : {std::pair{20, 30}, {380, 30}, {250, 30}, {100, 120}})
      EXPECT_TRUE(near(p.at(x, y), colors::black)) << x << "," << y;
    EXPECT_EQ(p.at(100, 30).a, 255);
  }
}

TEST_F(GlRendererTest, ADroppedTargetIsRecreatedByItsOwner) {
  // Shows how a target's owner lives with losing it: ask before each use, and create and fill it
  // again when it is gone. Since t starts as kNone, the first draw takes the same path. The fill
  // colour depends on renders, so the pixels tell a new rendering from the old contents.
  struct Owner {
    TargetId t = kNone;
    int renders = 0;
    void draw(Renderer& r) {
      if (!r.targetExists(t)) {
        t = r.createTarget(200, 100);
        r.setTarget(t);
        r.clear(renders == 0 ? Color::rgb(0x00C000) : Color::rgb(0xFFB23F));
        r.resetTarget();
        ++renders;
      }
      r.drawTarget(t, 800, 450, 1, 1, 0, colors::white, 1);  // window (200..240, 90..110)
    }
  } owner;
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  owner.draw(r());
  Pixels first = frameEnd();
  EXPECT_TRUE(near(first.at(220, 100), Color::rgb(0x00C000)));
  EXPECT_TRUE(near(first.at(190, 100), colors::black));

  // targetsCreated runs on across frames, so the test compares it with its value before the drop
  // and expects exactly one more.
  int created = r().stats().targetsCreated;
  TargetId old = owner.t;
  r().dropAllTargets();
  EXPECT_FALSE(r().targetExists(old));
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  owner.draw(r());
  Pixels second = frameEnd();
  EXPECT_EQ(owner.renders, 2);
  EXPECT_EQ(r().stats().targetsCreated, created + 1);
  EXPECT_TRUE(near(second.at(220, 100), Color::rgb(0xFFB23F)));
}

TEST_F(GlRendererTest, SpritesKeepTheirOrientationAndABatchIsOneDrawCall) {
  // Top half red, bottom half blue, origin in the middle.
  Image img;
  img.name = "gl_test_halves";
  img.width = 20;
  img.height = 20;
  img.xorigin = img.yorigin = 10;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      Color c = y < 10 ? colors::red : Color::rgb(0x0000FF);
      img.rgba.insert(img.rgba.end(), {c.r, c.g, c.b, 255});
    }
  // The image joins the store after the renderer was built, so the renderer must cope with images
  // that arrive later.
  ImageId id = images_->add(img);

  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  r().drawSprite(id, 0, 800, 450, 10, 10, 0, colors::white, 1);  // 200 x 200: window (180..220, 70..110)
  Pixels p = frameEnd();
  EXPECT_TRUE(near(p.at(200, 80), colors::red));
  EXPECT_TRUE(near(p.at(200, 100), Color::rgb(0x0000FF)));

  // Turned 90 degrees counter-clockwise, the red top points left.
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  r().drawSprite(id, 0, 800, 450, 10, 10, 90, colors::white, 1);
  p = frameEnd();
  EXPECT_TRUE(near(p.at(190, 90), colors::red));
  EXPECT_TRUE(near(p.at(210, 90), Color::rgb(0x0000FF)));

  std::vector<float> xy;
  std::vector<Color> tints;
  // The positions wrap at the display's 1600 x 900, which keeps the origin of each copy on the
  // display.
  for (int i = 0; i < 3000; ++i) {
    xy.push_back(float(i % 1600));
    xy.push_back(float(i % 900));
    tints.push_back(Color::rgb(0x3399FF, 128));
  }
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  r().drawSpriteBatch(id, 0, xy.data(), tints.data(), 3000, 0.3f);
  frameEnd();
  // These counts cover the last frame alone; the two sprite frames before it do not add to them.
  EXPECT_EQ(r().stats().drawCalls, 1);
  EXPECT_EQ(r().stats().sprites, 3000);

  // A batch keeps each copy's place, orientation and tint: a plain one on the left, one at
  // half alpha on the right (premultiplied: half the red over black).
  const float two[4] = {400, 450, 1200, 450};
  const Color twoTints[2] = {colors::white, Color::rgb(0xFFFFFF, 128)};
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  r().drawSpriteBatch(id, 0, two, twoTints, 2, 10.0f);  // window (100..140) and (260..300)
  p = frameEnd();
  EXPECT_TRUE(near(p.at(120, 80), colors::red));
  EXPECT_TRUE(near(p.at(120, 100), Color::rgb(0x0000FF)));
  // Alpha 128 of 255 scales the full channel to 255 * 128 / 255 = 128, which is 0x80.
  EXPECT_TRUE(near(p.at(280, 80), Color::rgb(0x800000)));
  EXPECT_TRUE(near(p.at(280, 100), Color::rgb(0x000080)));
  EXPECT_TRUE(near(p.at(200, 90), colors::black));  // between the two
}

TEST_F(GlRendererTest, TextIsDrawnInTheCurrentColourAndAlignment) {
  FontId f = fonts_->open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 80);
  if (!fonts_->usable(f)) GTEST_SKIP() << "no DejaVu font";
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  r().setFont(f);
  r().setColor(Color::rgb(0x00FF00));
  r().setAlign(HAlign::Right, VAlign::Bottom);
  r().drawText(800, 450, "MMM");  // ends at the display's centre: window (200, 90)
  Pixels p = frameEnd();
  int lit = 0, wrongSide = 0;
  for (int y = 0; y < kWinH; ++y)
    for (int x = 0; x < kWinW; ++x) {
      Color c = p.at(x, y);
      // Only strongly lit pixels count, which leaves out the faint edges of the glyphs. Low red in
      // them shows that the white glyphs took the green tint.
      if (c.g > 128) {
        ++lit;
        EXPECT_LT(c.r, 40);
        // One pixel of slack past the anchor at (200, 90) allows for filtering at the edge.
        if (x > 201 || y > 91) ++wrongSide;
      }
    }
  // Without this, a frame with no text at all would pass the check on the wrong side.
  EXPECT_GT(lit, 50);
  EXPECT_EQ(wrongSide, 0);
}

TEST_F(GlRendererTest, StaticBuffersTurnCounterClockwiseAndShadersTakeUniforms) {
  // A 50 x 50 square from its origin to the right and down.
  Vertex q[6];
  // Two triangles that share the diagonal from (0, 0) to (50, 50).
  const float corners[6][2] = {{0, 0}, {50, 0}, {50, 50}, {0, 0}, {50, 50}, {0, 50}};
  for (int i = 0; i < 6; ++i) {
    q[i].x = corners[i][0];
    q[i].y = corners[i][1];
    q[i].color = colors::red;
  }
  BufferId buf = r().createStaticBuffer(q, 6);
  ASSERT_NE(buf, kNone);
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  // With y pointing down, a quarter turn sends the corner (50, 0) to (0, -50) and (0, 50) to (50,
  // 0). The square then covers display (800..850, 400..450), which is window (200..210, 80..90).
  // The black point checked at (205, 95) is where it would lie unturned.
  r().drawStaticBuffer(buf, kNone, false, 800, 450, 90);  // turned: it now lies right and up
  Pixels p = frameEnd();
  EXPECT_TRUE(near(p.at(205, 85), colors::red));
  EXPECT_TRUE(near(p.at(205, 95), colors::black));
  r().freeStaticBuffer(buf);

  setLogToStderr(false);
  takeLogLines();
  // Source that does not compile gives kNone and one log line, so the caller can go on without the
  // shader.
  EXPECT_EQ(r().createShader("", "this is not glsl"), kNone);
  EXPECT_EQ(takeLogLines().size(), 1u);
  setLogToStderr(true);

  ShaderId s = r().createShader("",
                                "in vec2 v_uv;\n"
                                "in vec4 v_color;\n"
                                "uniform sampler2D u_tex;\n"
                                "uniform vec2 u_rg;\n"
                                "uniform float u_blue[2];\n"
                                "out vec4 o_color;\n"
                                "void main() {\n"
                                "  o_color = vec4(u_rg, u_blue[0] + u_blue[1], 1.0) * texture(u_tex, v_uv).a;\n"
                                "}\n");
  ASSERT_NE(s, kNone);
  const float rg[2] = {0.0f, 1.0f}, blue[2] = {0.25f, 0.75f};
  // The last argument counts floats: one vec2 and an array of two floats both pass 2.
  r().setUniform(s, "u_rg", rg, 2);
  r().setUniform(s, "u_blue", blue, 2);
  r().setUniform(s, "nothing", blue, 2);  // ignored
  r().beginFrame(kWinW, kWinH);
  r().setOverlay();
  // The shader covers the left half and is then switched off for the right half, so the red there
  // shows that normal drawing is back. SetUp does not reset the shader, so it must not be left on
  // for the next test.
  r().setShader(s);
  r().drawRect(0, 0, 800, 450, false);
  r().setShader(kNone);
  r().setColor(colors::red);
  r().drawRect(800, 0, 1600, 450, false);
  p = frameEnd();
  // Red 0 and green 1 come from u_rg, and blue is 0.25 + 0.75 = 1. If only the first array element
  // arrived, blue would stop at a quarter.
  EXPECT_TRUE(near(p.at(100, 40), Color::rgb(0x00FFFF)));
  EXPECT_TRUE(near(p.at(300, 40), colors::red));
}

namespace {

// Reads a whole shader file from the assets folder next to the tests. A file that cannot be opened
// gives an empty string, not an error.
std::string readShader(const std::string& name) {
  std::ifstream in(std::string(TESSALY_TEST_DIR) + "/../assets/shaders/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// The effect shaders are written for Android's GLSL ES 3.00 as well: a desktop context that
// accepts "#version 300 es" (ES 3 compatibility) compiles them as the phone would.
TEST_F(GlRendererTest, TheGamesEffectShadersCompileAsGlslEs300Too) {
  // ES 3 compatibility became part of core OpenGL in 4.3, which epoxy reports as 43, so either the
  // extension or that version will do.
  if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility") && epoxy_gl_version() < 43)
    GTEST_SKIP() << "this context takes no GLSL ES shaders";
  for (const char* name : {"shd_smooth_rgb.frag", "shd_wave.frag", "shd_shockwave.frag"}) {
    std::string error;
    // The third argument picks the dialect: true builds the source as GLSL ES, false as desktop
    // GLSL. The error text is filled for the message below.
    std::unique_ptr<GlProgram> p = GlProgram::build("", readShader(name), true, error);
    EXPECT_NE(p, nullptr) << name << ": " << error;
  }
  // The check can fail: GLSL 3.30 turns an int into a float by itself, GLSL ES does not.
  const std::string desktopOnly =
      "in vec2 v_uv; uniform sampler2D u_tex; out vec4 o_color;\n"
      "void main() { float k = 1; o_color = texture(u_tex, v_uv) * k; }\n";
  std::string error;
  EXPECT_NE(GlProgram::build("", desktopOnly, false, error), nullptr) << error;
  EXPECT_EQ(GlProgram::build("", desktopOnly, true, error), nullptr);
}

TEST_F(GlRendererTest, TheGamesEffectShadersCompileAndTheShockwaveBendsTheFrame) {
  for (const char* name : {"shd_smooth_rgb.frag", "shd_wave.frag", "shd_liquid.frag"}) {
    std::string src = readShader(name);
    // Stops at a missing or empty file here, so that it is not mistaken for a shader that fails to
    // compile.
    ASSERT_FALSE(src.empty()) << name;
    EXPECT_NE(r().createShader("", src), kNone) << name;
    // The same source as GLSL ES 3.00 (Android), where this context can compile that too.
    if (epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
      std::string error;
      EXPECT_TRUE(GlProgram::build("", src, true, error)) << name << " as GLSL ES: " << error;
    }
  }
  ShaderId shock = r().createShader("", readShader("shd_shockwave.frag"));
  ASSERT_NE(shock, kNone);

  // Vertical stripes 8 pixels wide; a ring around the middle bends them sideways.
  TargetId stripes = r().createTarget(kDisplayW, kDisplayH);
  // Renders the stripes into their own target, then draws that target through the shockwave shader
  // onto the display. Only the first of the four slots is used, with its centre at (800, 450), the
  // middle of the display; the others stay zero. The three calls differ in amount and time alone,
  // so differences between their frames come from the ring.
  auto drawThrough = [&](float amount, float time) {
    const float times[4] = {time, 0, 0, 0}, xs[4] = {800, 0, 0, 0}, ys[4] = {450, 0, 0, 0};
    const float screen[2] = {kDisplayW, kDisplayH};
    r().setUniform(shock, "time", times, 4);
    r().setUniform(shock, "posX", xs, 4);
    r().setUniform(shock, "posY", ys, 4);
    r().setUniform(shock, "amount", &amount, 1);
    r().setUniform(shock, "screen", screen, 2);
    r().beginFrame(kWinW, kWinH);
    r().setTarget(stripes);
    r().clear(colors::black);
    r().setColor(colors::white);
    // Each 80 wide step is 40 white and 40 black, or 8 and 8 pixels in the window.
    for (int x = 0; x < kDisplayW; x += 80) r().drawRect(float(x), 0, float(x + 40), kDisplayH, false);
    r().resetTarget();
    r().setComposite();
    r().setShader(shock);
    r().drawTarget(stripes, 0, 0, 1, 1, 0, colors::white, 1);
    r().setShader(kNone);
    return frameEnd();
  };
  Pixels still = drawThrough(0, 1.0f);
  Pixels bent = drawThrough(1, 1.010f);  // a third of the way through its life
  int changed = 0, changedStill = 0;
  Pixels plain = drawThrough(1, 1.0f);   // a slot that never ran has no ring
  for (int y = 0; y < kWinH; ++y)
    for (int x = 0; x < kWinW; ++x) {
      // A tolerance of 40 counts only clear shifts of the stripes as bending, while the tolerance
      // of 0 below demands identical colours. The 200 pixels asked for are a small part of the
      // frame's 400 * 180 = 72000.
      if (!near(bent.at(x, y), still.at(x, y), 40)) ++changed;
      if (!near(plain.at(x, y), still.at(x, y), 0)) ++changedStill;
    }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(changedStill, 0);
  // The renderer lives on after this test, so the target is given back by hand.
  r().freeTarget(stripes);
}
