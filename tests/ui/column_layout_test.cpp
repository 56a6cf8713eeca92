// Readable on a phone: on every panel each button, check box and knob of the column is at least
// 64 display pixels in its short side, label text is drawn from a font of at least 24 pixels,
// every widget lies between the top bar and the title, and no slider's label meets the knob of
// the slider above it (the rows keep their order).
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "support/SandboxUiFixture.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/PanelRegistry.h"
#include "ui/Slider.h"

namespace tess::test {
namespace {

bool meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

using ColumnLayout = SandboxUiFixture;

TEST_F(ColumnLayout, EveryPanelHasFingerSizedWidgetsReadableLabelsAndLabelsClearOfTheKnobAbove) {
  enterSandbox();
  Engine& e = runner->engine();
  const SharedState& s = runner->game().state();
  EXPECT_GE(e.fonts().lineHeight(s.font_label), 24);
  const Camera& c1 = e.camera(1);
  const float px = c1.port.w / c1.view.w;  // display pixels a world unit in the column
  auto shortSide = [&](const Entity& w) { return std::min(w.bbox().w, w.bbox().h) * px; };

  // The top bar's commands.
  world().each<gui_button>([&](gui_button& b) {
    if (b.className().rfind("gui_general_b", 0) == 0) EXPECT_GE(shortSide(b), 63.9f) << b.className();
  });

  for (const PanelInfo& info : panelRegistry()) {
    SCOPED_TRACE(std::string(info.cls));
    openPanel(std::string(info.cls));
    gui_layer* p = currentPanel(world());
    ASSERT_NE(p, nullptr);
    std::vector<gui_slider*> sliders;
    for (Handle h : p->gui_instances) {
      Entity* w = world().get(h);
      if (!w || w->is<gui_grid>()) continue;
      const Rect b = w->bbox();
      EXPECT_GE(b.y, kColumnTop - 0.5f) << w->className() << " under the top bar";
      EXPECT_LE(b.y + b.h, kPanelTitleY) << w->className() << " over the title";
      if (auto* s = world().get<gui_slider>(h)) {
        sliders.push_back(s);
        ASSERT_NE(s->knob(), nullptr);
        EXPECT_GE(shortSide(*s->knob()), 63.9f) << w->className() << "'s knob";
      } else if (w->is<gui_button>()) {
        EXPECT_GE(shortSide(*w), 63.9f) << w->className();
      }
    }
    std::sort(sliders.begin(), sliders.end(), [](gui_slider* a, gui_slider* b) { return a->y < b->y; });
    for (size_t i = 1; i < sliders.size(); ++i) {
      gui_slider* s = sliders[i];
      if (!s->slider_textEnable || s->y - sliders[i - 1]->y < 1) continue;
      // The label as the slider draws it: centred over the track, its bottom on the track's top.
      const Rect label{s->x + s->trackWidth() / 2 - s->surfWidth / 2, s->y - s->spriteHeight() - s->surfHeight,
                       s->surfWidth, s->surfHeight};
      ASSERT_GT(label.h * px, 23.9f) << s->className();
      const Rect knobAbove = sliders[i - 1]->knob()->bbox();
      // Wherever that knob is along its track.
      const Rect sweep{sliders[i - 1]->minX - knobAbove.w / 2, knobAbove.y,
                       sliders[i - 1]->maxX - sliders[i - 1]->minX + knobAbove.w, knobAbove.h};
      EXPECT_FALSE(meets(label, sweep)) << s->className() << "'s label meets the knob above";
    }
  }
}

}  // namespace
}  // namespace tess::test
