// The narrowed column shows only what fits in its strip whole: on every panel, nothing drawn
// through camera 1 (nor into the cached column image) crosses the strip's edge, the panel's own
// widgets are neither drawn nor pressed, and the commands that fit (start/stop and the show
// button) still work by a held press.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/render/ImageStore.h"
#include "platform/render/RendererBase.h"
#include "support/CameraTracking.h"
#include "support/SandboxUiFixture.h"
#include "ui/Button.h"
#include "ui/GuiSurface.h"
#include "ui/PanelRegistry.h"

namespace tess::test {
namespace {

/// A backend without pixels that keeps the rectangle of every sprite, target and filled box
/// drawn through camera 1 or into a render target, in the coordinates it was drawn in.
class StripRecorder final : public CameraTrackingRenderer {
 public:
  struct Drawn {
    std::string what;
    TargetId into;  ///< the target drawn into (null: camera 1's port)
    Rect rect;
  };
  StripRecorder(ImageStore& images, Fonts& fonts) : CameraTrackingRenderer(images, fonts) {}
  std::vector<Drawn> drawn;

  /// A cleared target holds nothing drawn into it before: what is kept for it is what it shows.
  void clear(Color c) override {
    const TargetId t = currentTarget();
    if (!t.isNull()) std::erase_if(drawn, [&](const Drawn& d) { return d.into == t; });
    RendererBase::clear(c);
  }

  // Drawings accumulate until the test clears them (the column image is drawn in any phase).
  void drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle, Color tint,
                  float a) override {
    if (const Image* im = images().get(img))
      keep(im->name, Rect{x - im->xorigin * xs, y - im->yorigin * ys, float(im->frameW) * xs, float(im->frameH) * ys});
    RendererBase::drawSprite(img, frame, x, y, xs, ys, angle, tint, a);
  }
  void drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint, float a) override {
    keep("target", Rect{x, y, float(targetWidth(t)) * xs, float(targetHeight(t)) * ys});
    RendererBase::drawTarget(t, x, y, xs, ys, angle, tint, a);
  }
  void drawRect(float x1, float y1, float x2, float y2, bool outline) override {
    keep("rect", Rect{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1), std::fabs(y2 - y1)});
    RendererBase::drawRect(x1, y1, x2, y2, outline);
  }

 private:
  void keep(const std::string& what, const Rect& r) {
    const TargetId into = currentTarget();
    if (camera() == 1 || !into.isNull()) drawn.push_back(Drawn{what, into, r});
  }
};

bool inside(const Rect& r, const Rect& v) {
  return r.x >= v.x - 0.01f && r.y >= v.y - 0.01f && r.x + r.w <= v.x + v.w + 0.01f && r.y + r.h <= v.y + v.h + 0.01f;
}
bool meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class NarrowColumn : public SandboxUiFixture {
 protected:
  StripRecorder& record() {
    Engine& e = runner->engine();
    auto rec = std::make_unique<StripRecorder>(e.images(), e.fonts());
    StripRecorder* r = rec.get();
    e.setRenderer(std::move(rec));
    return *r;
  }
  Vec2 shown(float wx, float wy) { return runner->worldToDisplay({wx, wy}, 1); }
};

TEST_F(NarrowColumn, EveryPanelDrawsOnlyWhatFitsTheStripWhole) {
  enterSandbox();
  StripRecorder& r = record();
  const float left = float(runner->game().state().SANDBOX_WIDTH);
  for (const PanelInfo& info : panelRegistry()) {
    SCOPED_TRACE(std::string(info.cls));
    openPanel(std::string(info.cls));
    run("click gui_general_bHideView\nframes 2");
    ASSERT_EQ(runner->game().state().viewHideState, 1);
    // A frame of the narrowed column, with its cached image as the narrowing left it.
    std::erase_if(r.drawn, [](const StripRecorder::Drawn& d) { return d.into.isNull(); });
    run("frames 1");
    const Rect strip = runner->engine().camera(1).view;
    const logic_guiSurface* surface = world().first<logic_guiSurface>();
    ASSERT_NE(surface, nullptr);
    for (const auto& d : r.drawn) {
      Rect at = d.rect;
      if (d.into == surface->surfGUI) at.x += left;  // the cached image starts at the column's left
      else if (!d.into.isNull()) continue;           // labels and grids drawn into their own images
      // Backdrops (the world's, the column's, the cached image itself) span the whole height; the
      // cached image holds nothing but what the strip shows.
      if (d.into != surface->surfGUI && (!meets(at, strip) || at.h >= strip.h)) continue;
      EXPECT_TRUE(inside(at, strip)) << d.what << " crosses the strip's edge at x " << at.x << " .. " << at.x + at.w;
    }
    // The panel's own widgets take no press there.
    gui_layer* p = currentPanel(world());
    ASSERT_NE(p, nullptr);
    for (Handle h : p->gui_instances)
      if (Entity* w = world().get(h)) EXPECT_FALSE(column_showsWidget(*w)) << w->className();
    run("click gui_general_bHideView\nframes 1");
    ASSERT_EQ(runner->game().state().viewHideState, 0);
  }
}

TEST_F(NarrowColumn, TheCommandsThatFitWorkByAHeldPressAndTheHiddenWidgetsDoNot) {
  enterSandbox();
  openPanel("gui_layer_element_spawner_source");
  run("click gui_general_bHideView\nframes 2");
  ASSERT_EQ(runner->game().state().viewHideState, 1);
  const Rect strip = runner->engine().camera(1).view;

  // A held press where the mode button's left end lies inside the strip changes nothing.
  gui_layer* p = currentPanel(world());
  auto* mode = p->findWidget<gui_button>();
  ASSERT_NE(mode, nullptr);
  const Vec2 at = shown(std::max(mode->bbox().x + 4, strip.x + 4), mode->y);
  const nlohmann::json before = dump()["panel"]["widgets"];
  run("press " + num(at.x) + " " + num(at.y) + "\nframes 4\nrelease\nframes 1");
  EXPECT_EQ(dump()["panel"]["widgets"], before);

  // Start and stop, and the show button, all by held presses in the strip.
  const nlohmann::json d = dump();
  auto press = [&](const std::string& cls) {
    const nlohmann::json* e = entity(d, cls);
    ASSERT_NE(e, nullptr) << cls;
    const Vec2 c = shown((*e)["x"].get<float>(), (*e)["y"].get<float>());
    run("press " + num(c.x) + " " + num(c.y) + "\nframes 5\nrelease\nframes 2");
  };
  press("gui_general_bStartStop");
  EXPECT_EQ(runner->game().state().simulationIsRunning, 1);
  press("gui_general_bStartStop");
  EXPECT_EQ(runner->game().state().simulationIsRunning, 0);
  press("gui_general_bHideView");
  EXPECT_EQ(runner->game().state().viewHideState, 0);
}

}  // namespace
}  // namespace tess::test
