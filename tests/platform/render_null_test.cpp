/*
 * Runs the renderer through a backend with no picture to read back, so what it did is judged by
 * ids, kept state and frame statistics. The fixture opens a frame before the test body starts, and
 * the tests that count draws call endFrame before they compare the totals. Two kinds of rule are
 * pinned down here: how long target, buffer and shader ids stay valid, and which changes between
 * draws begin a new batch. Owners of targets depend on the first kind, because a target can vanish
 * at any time and has to be rendered again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/ImageStore.h"
#include "platform/render/NullRenderer.h"

using namespace tess;

namespace {

// The renderer is built from the image store and the fonts, and members are constructed in the
// order they are declared, so both must stay above it. Destruction runs the other way and takes
// the renderer down first.
class NullRendererTest : public ::testing::Test {
 protected:
  NullRendererTest() : r(images, fonts) {
    // Two images of equal size: when a draw switches from one to the other, the image is the only
    // thing that can split the batch.
    a = images.add(ImageStore::makePlaceholder("a", 16, 16));
    b = images.add(ImageStore::makePlaceholder("b", 16, 16));
    r.beginFrame(kDisplayW, kDisplayH);
  }
  ImageStore images;
  Fonts fonts;
  NullRenderer r;
  ImageId a = kNone, b = kNone;
};

// What a typical owner of a render target does every time before it draws the target.
struct TargetOwner {
  TargetId t = kNone;
  int renders = 0;
  void draw(Renderer& r) {
    // Asking the renderer, not comparing with kNone, covers both the first draw and a target
    // dropped since: a stale id is not kNone, yet it no longer exists.
    if (!r.targetExists(t)) {
      t = r.createTarget(120, 40);
      r.setTarget(t);
      r.clear(Color{0, 0, 0, 0});
      r.drawRect(0, 0, 10, 10, false);
      // The target has to be left before it is drawn below, since a target drawn into itself gives
      // nothing.
      r.resetTarget();
      // Counts real renderings only, so a test can tell a reused target from one made again.
      ++renders;
    }
    r.drawTarget(t, 0, 0, 1, 1, 0, colors::white, 1);
  }
};

}  // namespace

// An id must stop working for good once its target is freed, even when the slot is used again.
TEST_F(NullRendererTest, TargetsKeepSizesAndStaleIdsResolveToNothing) {
  TargetId t = r.createTarget(100, 50);
  EXPECT_TRUE(r.targetExists(t));
  EXPECT_EQ(r.targetWidth(t), 100);
  EXPECT_EQ(r.targetHeight(t), 50);
  r.resizeTarget(t, 30, 20);
  EXPECT_EQ(r.targetWidth(t), 30);
  EXPECT_EQ(r.targetHeight(t), 20);

  // Sizes are clamped to something a GPU can make.
  TargetId tiny = r.createTarget(0, -5);
  // Both requested sizes, 0 and -5, are raised to 1.
  EXPECT_EQ(r.targetWidth(tiny), 1);
  EXPECT_EQ(r.targetHeight(tiny), 1);
  TargetId huge = r.createTarget(100000, 10);
  // The upper limit works per side: a width of 100000 is cut to the maximum.
  EXPECT_EQ(r.targetWidth(huge), RendererBase::kMaxTargetSize);

  r.freeTarget(t);
  EXPECT_FALSE(r.targetExists(t));
  EXPECT_EQ(r.targetWidth(t), 0);
  // A new target may take the freed slot, but never the freed id.
  TargetId next = r.createTarget(8, 8);
  EXPECT_NE(next, t);
  EXPECT_TRUE(r.targetExists(next));
  EXPECT_FALSE(r.targetExists(t));
  r.resizeTarget(t, 64, 64);  // stale: nothing happens
  // If the stale id were matched by slot alone, the resize above could have made this target 64
  // wide.
  EXPECT_EQ(r.targetWidth(next), 8);
  r.freeTarget(t);
  r.freeTarget(kNone);
  // Freeing the stale id a second time, or freeing kNone, must not take the new target along.
  EXPECT_TRUE(r.targetExists(next));
  EXPECT_FALSE(r.targetExists(kNone));
  // An id that was never handed out is answered like a stale one.
  EXPECT_FALSE(r.targetExists(TargetId{1234, 56}));
}

// Dropping all targets leaves the owners holding stale ids, and their usual check before drawing
// is all the recovery they need.
TEST_F(NullRendererTest, DroppedTargetsAreGoneUntilTheirOwnersRecreateThem) {
  TargetOwner label, grid;
  label.draw(r);
  grid.draw(r);
  // Taken after both first draws. The second label draw reuses its target, and after the drop each
  // owner makes one more, hence created + 2 at the end.
  int created = r.stats().targetsCreated;
  TargetId before = label.t;
  label.draw(r);
  EXPECT_EQ(label.renders, 1);

  r.dropAllTargets();
  EXPECT_FALSE(r.targetExists(label.t));
  EXPECT_FALSE(r.targetExists(grid.t));
  EXPECT_EQ(r.targetWidth(label.t), 0);
  label.draw(r);
  grid.draw(r);
  EXPECT_EQ(label.renders, 2);
  EXPECT_EQ(grid.renders, 2);
  EXPECT_NE(label.t, before);
  EXPECT_TRUE(r.targetExists(label.t));
  EXPECT_EQ(r.targetWidth(label.t), 120);
  EXPECT_EQ(r.stats().targetsCreated, created + 2);
}

// Unlike other targets, this one is recreated by the renderer, at beginFrame or at setCamera. Its
// id changes when that happens, so it has to be fetched anew and not kept.
TEST_F(NullRendererTest, ApplicationTargetComesBackByItself) {
  EXPECT_EQ(r.appTarget(), kNone);
  r.setAppTargetEnabled(true);
  TargetId app = r.appTarget();
  ASSERT_TRUE(r.targetExists(app));
  EXPECT_EQ(r.targetWidth(app), kDisplayW);
  EXPECT_EQ(r.targetHeight(app), kDisplayH);

  r.dropAllTargets();
  // The drop alone does not bring it back; it stays missing until the next frame begins.
  EXPECT_FALSE(r.targetExists(r.appTarget()));
  r.endFrame();
  r.beginFrame(kDisplayW, kDisplayH);
  EXPECT_TRUE(r.targetExists(r.appTarget()));
  EXPECT_NE(r.appTarget(), app);

  // Lost in the middle of a frame: the next camera brings it back.
  r.freeTarget(r.appTarget());
  r.setCamera(Rect{0, 0, 100, 100}, Rect{0, 0, 1600, 900});
  EXPECT_TRUE(r.targetExists(r.appTarget()));

  TargetId last = r.appTarget();
  r.setAppTargetEnabled(false);
  EXPECT_EQ(r.appTarget(), kNone);
  // Switching the feature off frees the target as well as hiding its id.
  EXPECT_FALSE(r.targetExists(last));
}

// setTarget and resetTarget work as a stack, which setOverlay and endFrame empty.
TEST_F(NullRendererTest, TargetsNestAndModesEndThem) {
  TargetId outer = r.createTarget(10, 10), inner = r.createTarget(5, 5);
  EXPECT_EQ(r.currentTarget(), kNone);
  r.setTarget(outer);
  r.setTarget(inner);
  EXPECT_EQ(r.currentTarget(), inner);
  r.resetTarget();
  EXPECT_EQ(r.currentTarget(), outer);
  r.resetTarget();
  r.resetTarget();  // one too many: harmless
  EXPECT_EQ(r.currentTarget(), kNone);

  r.setTarget(outer);
  r.setOverlay();  // a forgotten resetTarget does not swallow the rest of the frame
  EXPECT_EQ(r.currentTarget(), kNone);

  setLogToStderr(false);
  // Goes three past the depth limit, with the log kept off stderr meanwhile. After that the newest
  // target must still become current, and one reset must still lead back to the one before it.
  for (int i = 0; i < RendererBase::kTargetDepth + 3; ++i) r.setTarget(outer);
  setLogToStderr(true);
  r.setTarget(inner);
  EXPECT_EQ(r.currentTarget(), inner);
  r.resetTarget();
  EXPECT_EQ(r.currentTarget(), outer);
  // Many sets are still without their reset here; the end of the frame clears them all.
  r.endFrame();
  EXPECT_EQ(r.currentTarget(), kNone);
}

TEST_F(NullRendererTest, StateStartsAtTheSharedDefaultsAndIsKept) {
  EXPECT_EQ(r.color(), colors::black);
  EXPECT_EQ(r.alpha(), 1.0f);
  EXPECT_EQ(r.font(), kNone);
  EXPECT_EQ(r.halign(), HAlign::Left);
  EXPECT_EQ(r.valign(), VAlign::Top);
  r.setColor(colors::cyan);
  r.setAlign(HAlign::Center, VAlign::Bottom);
  r.setFont(3);
  r.setAlpha(0.25f);
  EXPECT_EQ(r.color(), colors::cyan);
  EXPECT_EQ(r.halign(), HAlign::Center);
  EXPECT_EQ(r.valign(), VAlign::Bottom);
  EXPECT_EQ(r.font(), 3);
  // Exact comparison works because 0.25 has an exact float form.
  EXPECT_EQ(r.alpha(), 0.25f);
  // Alpha is held within 0 to 1: 7 becomes 1, -1 becomes 0, and a NaN reads back as 1.
  r.setAlpha(7);
  EXPECT_EQ(r.alpha(), 1.0f);
  r.setAlpha(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(r.alpha(), 1.0f);
  r.setAlpha(-1);
  EXPECT_EQ(r.alpha(), 0.0f);
}

// Each case issues its draws in a frame of its own and gives the number of batches they must make.
TEST_F(NullRendererTest, DrawCallsCountBatchesAsTheGlBackendDrawsThem) {
  struct Case {
    const char* what;
    void (*draw)(Renderer&, ImageId, ImageId);
    int calls;
  };
  // Static, so the lambdas can read it without a capture; a capturing lambda would not convert to
  // the function pointer in Case.
  static const float drops[] = {1, 2, 3, 4, 5, 6};
  const Case cases[] = {
      {"same image twice", [](Renderer& rr, ImageId ia, ImageId) {
         rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
         // Position, scale, angle, tint and alpha all differ from the first sprite, and none of
         // them splits the batch.
         rr.drawSprite(ia, 0, 9, 9, 2, 2, 45, colors::red, 0.5f);
       }, 1},
      {"alternating images", [](Renderer& rr, ImageId ia, ImageId ib) {
         // The order of drawing is kept, so a, b, a, b makes four batches and is not gathered into
         // two.
         for (int i = 0; i < 2; ++i) {
           rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
           rr.drawSprite(ib, 0, 0, 0, 1, 1, 0, colors::white, 1);
         }
       }, 4},
      {"primitives share the untextured batch", [](Renderer& rr, ImageId, ImageId) {
         rr.drawLine(0, 0, 10, 10, 2);
         rr.drawRect(0, 0, 5, 5, true);
         rr.drawCircle(5, 5, 3, false);
         rr.drawRoundBox(0, 0, 50, 20, colors::white, colors::black, false);
         rr.drawArrow(0, 0, 30, 0, 8, 2);
       }, 1},
      {"a target change splits", [](Renderer& rr, ImageId ia, ImageId) {
         TargetId t = rr.createTarget(10, 10);
         rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
         rr.setTarget(t);
         rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
         rr.resetTarget();
         rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
       }, 3},
      {"repeat is its own batch", [](Renderer& rr, ImageId ia, ImageId) {
         Vertex v[3];
         rr.drawTriangles(v, 3, ia, false);
         // Same vertices and same image: only the repeat flag differs.
         rr.drawTriangles(v, 3, ia, true);
       }, 2},
      {"a sprite batch is one call", [](Renderer& rr, ImageId ia, ImageId) {
         // Six floats are three x, y pairs; the null pointer means no tints are given.
         rr.drawSpriteBatch(ia, 0, drops, nullptr, 3, 0.5f);
       }, 1},
      {"drawing into a lost target is dropped", [](Renderer& rr, ImageId ia, ImageId) {
         TargetId t = rr.createTarget(10, 10);
         rr.dropAllTargets();
         // The stale target still takes the draw, which must vanish and not land on the screen.
         rr.setTarget(t);
         rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
         rr.resetTarget();
       }, 0},
      {"an empty camera view draws nothing", [](Renderer& rr, ImageId ia, ImageId) {
         rr.setCamera(Rect{0, 0, 0, 0}, Rect{0, 0, 100, 100});
         rr.drawSprite(ia, 0, 0, 0, 1, 1, 0, colors::white, 1);
       }, 0},
  };
  for (const Case& c : cases) {
    // beginFrame zeroes the counters, so no case sees the draws of the one before.
    r.beginFrame(kDisplayW, kDisplayH);
    c.draw(r, a, b);
    r.endFrame();
    EXPECT_EQ(r.stats().drawCalls, c.calls) << c.what;
  }
}

TEST_F(NullRendererTest, StatsCountSpritesAndResetEachFrame) {
  // Two floats a sprite, so 10000 values for 5000 sprites. With the single sprite that makes 5001
  // sprites, but only two batches, one for each image.
  std::vector<float> xy(2 * 5000, 3.0f);
  std::vector<Color> tints(5000, colors::cyan);
  r.drawSprite(a, 0, 0, 0, 1, 1, 0, colors::white, 1);
  r.drawSpriteBatch(b, 0, xy.data(), tints.data(), 5000, 1);
  r.endFrame();
  EXPECT_EQ(r.stats().sprites, 5001);
  EXPECT_EQ(r.stats().drawCalls, 2);
  r.beginFrame(800, 450);
  EXPECT_EQ(r.stats().sprites, 0);
  EXPECT_EQ(r.stats().drawCalls, 0);
  // Starting from 7 shows that readPixels itself writes the zeros.
  int w = 7, h = 7;
  EXPECT_TRUE(r.readPixels(w, h).empty());
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(NullRendererTest, TextIsOneBatchALineAndNothingWithoutAUsableFont) {
  FontId real = fonts.open("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 18);
  setLogToStderr(false);
  FontId missing = fonts.open("/nonexistent.ttf", 18);
  setLogToStderr(true);
  r.setFont(real);
  // The # ends a line, and the empty line after the last one adds no batch: two here and one for
  // the coloured text below make the expected 3.
  r.drawText(10, 10, "one#two#");
  r.drawTextColors(10, 10, "three", 2, 2, 30, colors::red, colors::white, colors::cyan, colors::black, 0.5f);
  r.setFont(missing);
  r.drawText(10, 10, "never drawn");
  r.setFont(kNone);
  r.drawText(10, 10, "never drawn");
  r.endFrame();
  EXPECT_EQ(r.stats().drawCalls, 3);
}

TEST_F(NullRendererTest, StaticBuffersAndShadersHaveIdsThatGoStale) {
  Vertex tri[4];
  // Two vertices do not make a triangle, so no buffer is created.
  EXPECT_EQ(r.createStaticBuffer(tri, 2), kNone);
  EXPECT_EQ(r.createStaticBuffer(nullptr, 3), kNone);
  BufferId buf = r.createStaticBuffer(tri, 4);  // the stray fourth vertex is dropped
  ASSERT_NE(buf, kNone);
  r.drawStaticBuffer(buf, kNone, false, 10, 10, 30);
  r.drawStaticBuffer(buf, a, true, 10, 10, 30);
  r.freeStaticBuffer(buf);
  // The buffer is already freed, so this draw must not count.
  r.drawStaticBuffer(buf, kNone, false, 0, 0, 0);
  r.freeStaticBuffer(buf);

  setLogToStderr(false);
  // An empty second source is refused, while an empty first one is accepted below.
  EXPECT_EQ(r.createShader("void main(){}", ""), kNone);
  setLogToStderr(true);
  ShaderId s = r.createShader("", "void main(){}");
  ASSERT_NE(s, kNone);
  r.drawSprite(a, 0, 0, 0, 1, 1, 0, colors::white, 1);
  r.setShader(s);
  EXPECT_EQ(r.shader(), s);
  r.drawSprite(a, 0, 0, 0, 1, 1, 0, colors::white, 1);
  const float t[4] = {1, 2, 3, 4};
  // Changing a uniform ends the batch although the shader stays the same, because sprites drawn
  // earlier must keep the old value.
  r.setUniform(s, "time", t, 4);
  r.drawSprite(a, 0, 0, 0, 1, 1, 0, colors::white, 1);
  r.setShader(999);  // unknown: back to the default program
  EXPECT_EQ(r.shader(), kNone);
  r.endFrame();
  // Values are counted, not calls: one call with four floats gives 4.
  EXPECT_EQ(r.uniformsSet(), 4);
  // Two draws of the live buffer, then three sprites kept apart by the shader change and the
  // uniform change.
  EXPECT_EQ(r.stats().drawCalls, 2 + 3);
}

TEST_F(NullRendererTest, BadInputDrawsNothingAndNeverCrashes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  r.drawSprite(kNone, 0, 0, 0, 1, 1, 0, colors::white, 1);
  r.drawSprite(999, 0, 0, 0, 1, 1, 0, colors::white, 1);
  r.drawTarget(kNone, 0, 0, 1, 1, 0, colors::white, 1);
  r.drawSpriteBatch(a, 0, nullptr, nullptr, 10, 1);
  r.drawSpriteBatch(a, 0, nullptr, nullptr, -10, 1);
  r.drawTriangles(nullptr, 30, kNone, false);
  r.drawTriangles(nullptr, -3, 999, false);
  r.drawLine(nan, 0, 1, 1, 1);
  r.drawLine(5, 5, 5, 5, 3);
  r.drawCircle(0, 0, inf, false);
  r.drawCircle(0, 0, 0, true);
  r.drawRoundBox(0, 0, 0, 10, colors::white, colors::white, false);
  r.drawRoundBox(nan, 0, 10, 10, colors::white, colors::white, true);
  r.drawArrow(0, 0, 0, 0, 5, 1);
  r.drawStaticBuffer(kNone, kNone, false, 0, 0, 0);
  r.drawText(0, 0, "no font");
  // Kept until last on purpose: a view with a NaN size drops whatever follows, here a valid
  // rectangle, and placed earlier it would hide what the other calls do.
  r.setCamera(Rect{0, 0, nan, 10}, Rect{0, 0, 10, 10});
  r.drawRect(0, 0, 5, 5, false);
  r.endFrame();
  EXPECT_EQ(r.stats().drawCalls, 0);
  // A target is never drawn into itself.
  r.beginFrame(kDisplayW, kDisplayH);
  TargetId t = r.createTarget(4, 4);
  r.setTarget(t);
  r.drawTarget(t, 0, 0, 1, 1, 0, colors::white, 1);
  r.resetTarget();
  r.endFrame();
  EXPECT_EQ(r.stats().drawCalls, 0);
}
