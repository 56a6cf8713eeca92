// Help cards hide nothing: on every panel that has one, the card's rectangle meets no widget of
// the panel (buttons, sliders and their knobs in the column, and a pick grid when it is open) and
// none of the camera hint's sweep (hand and caption), whether the column is shown or narrowed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "support/SandboxUiFixture.h"
#include "ui/Grid.h"
#include "ui/GridButton.h"
#include "ui/Messages.h"
#include "ui/PanelRegistry.h"
#include "ui/Slider.h"

namespace tess::test {
namespace {

bool meets(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string show(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ", " + std::to_string(int(r.w)) +
         " x " + std::to_string(int(r.h)) + ")";
}

class HelpCards : public SandboxUiFixture {
 protected:
  /// A world rectangle seen through camera `cam`, in display pixels.
  Rect shown(const Rect& w, int cam) {
    const Vec2 a = runner->worldToDisplay({w.x, w.y}, cam), b = runner->worldToDisplay({w.x + w.w, w.y + w.h}, cam);
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
  }
  /// What the card must leave clear now: every widget of the panel with its knob, an open grid,
  /// and the camera hint's whole sweep.
  std::vector<std::pair<std::string, Rect>> keepClear(gui_layer& p) {
    std::vector<std::pair<std::string, Rect>> out;
    World& w = world();
    for (Handle h : p.gui_instances) {
      Entity* e = w.get(h);
      if (!e || !e->active()) continue;
      out.emplace_back(e->className(), shown(e->bbox(), 1));
      if (auto* s = w.get<gui_slider>(h))
        if (Entity* k = w.get(s->slider_knob)) out.emplace_back("knob", shown(k->bbox(), 1));
      if (auto* b = w.get<gui_gridButton>(h))
        if (gui_grid* g = b->gridEntity(); g && g->grid_isActive)
          out.emplace_back("open grid", shown(Rect{g->grid_x, g->grid_y, g->imageWidth(), g->imageHeight()}, 0));
    }
    w.each<misc_userhelp_hand>([&](misc_userhelp_hand& hand) {
      const Rect b = hand.bbox();
      const float dx = std::fabs(hand.xDiff), dy = std::fabs(hand.yDiff);
      Engine& e = runner->engine();
      const FontId f = runner->game().state().font_animation;
      const float tw = float(e.fonts().width(f, hand.text)), th = float(e.fonts().height(f, hand.text));
      // The hand over its sweep, and its caption centred 30 above the hand's origin.
      out.emplace_back("hint hand", shown(Rect{b.x - dx, b.y - dy, b.w + 2 * dx, b.h + 2 * dy}, 0));
      out.emplace_back("hint caption", shown(Rect{hand.xMid - dx - tw / 2, hand.yMid - dy - 30 - th / 2,
                                                  tw + 2 * dx, th + 2 * dy}, 0));
    });
    return out;
  }
  void expectClear(gui_layer& p, const char* when) {
    const Rect card = p.helpRect();
    for (const auto& [what, r] : keepClear(p))
      EXPECT_FALSE(p.helpShown() && meets(card, r))
          << when << ": the card " << show(card) << " covers " << what << " " << show(r);
  }
};

TEST_F(HelpCards, NoCardCoversAWidgetOfItsPanelNorTheCameraHint) {
  enterSandbox();
  ASSERT_NE(world().first<misc_userhelp_hand>(), nullptr) << "the camera hint of the start";
  int withHelp = 0;
  for (const PanelInfo& info : panelRegistry()) {
    if (info.help.empty()) continue;
    SCOPED_TRACE(std::string(info.cls));
    openPanel(std::string(info.cls));
    gui_layer* p = currentPanel(world());
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->helpShown());
    ++withHelp;
    const Rect card = p->helpRect();
    EXPECT_GT(card.w, 0);
    // The Part's rule: centred at 0.4 of the display width, inside the world view.
    EXPECT_FLOAT_EQ(card.x + card.w / 2, 0.4f * kDisplayW);
    EXPECT_GE(card.y, 0);
    EXPECT_LE(card.y + card.h, float(kDisplayH));
    expectClear(*p, "shown");

    // Each pick grid of the panel, opened by its button.
    std::vector<Handle> gridButtons;
    for (Handle h : p->gui_instances)
      if (world().get<gui_gridButton>(h)) gridButtons.push_back(h);
    for (Handle h : gridButtons) {
      world().get<gui_gridButton>(h)->onClick();
      runner->frames(1);
      ASSERT_TRUE(world().get<gui_gridButton>(h)->gridEntity()->grid_isActive);
      expectClear(*p, "a grid open");
      world().get<gui_gridButton>(h)->onClick();
      runner->frames(1);
    }

    // Narrowed, the card moves to the middle of the wider world view.
    run("click gui_general_bHideView\nframes 1");
    ASSERT_EQ(runner->game().state().viewHideState, 1);
    EXPECT_FLOAT_EQ(p->helpRect().x + p->helpRect().w / 2, 0.5f * kDisplayW);
    expectClear(*p, "narrowed");
    run("click gui_general_bHideView\nframes 1");
  }
  EXPECT_GE(withHelp, 10);
}

}  // namespace
}  // namespace tess::test
