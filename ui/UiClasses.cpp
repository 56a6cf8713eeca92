/*
 * Connects the interface to the engine in three ways: it registers the widget, panel and message
 * classes by name, answers notices sent through the world, and adds sections to the game's dump.
 * The notice handlers open the root panel, switch and refresh panels when an element gets the
 * focus, show toasts and tell a placement query what the current panel places. The dump sections
 * look up their objects on each call, so they hold no widget or panel between dumps.
 */
#include "ui/UiClasses.h"

#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Notices.h"
#include "ui/CheckBox.h"
#include "ui/GridButton.h"
#include "ui/GuiSurface.h"
#include "ui/Messages.h"
#include "ui/Panel.h"
#include "ui/PanelRegistry.h"
#include "ui/Slider.h"

namespace tess {

// The second template argument is the parent class, and parents are listed before the classes
// derived from them. The panel placeholders are left out here because they must be registered
// after everything else.
void registerUiClasses(ClassRegistry& r) {
  r.add<gui_button, GameObject>("gui_button");
  r.add<gui_checkBox, gui_button>("gui_checkBox");
  r.add<gui_slider, GameObject>("gui_slider");
  r.add<misc_knob, GameObject>("misc_knob");
  r.add<gui_grid, GameObject>("gui_grid");
  r.add<gui_gridButton, gui_button>("gui_gridButton");
  r.add<gui_colorButton, gui_gridButton>("gui_colorButton");
  r.add<gui_layer, GameObject>("gui_layer");
  registerPanelClasses(r);
  r.add<logic_guiSurface, GameObject>("logic_guiSurface");
  r.add<misc_textBox, GameObject>("misc_textBox");
  r.add<misc_animation, GameObject>("misc_animation");
  r.add<misc_userhelp_hand, GameObject>("misc_userhelp_hand");
}

namespace {
constexpr const char* kRootPanel = "gui_layer_main";
constexpr const char* kCameraHint = "You Can Move The Camera with 2 fingers...";
}  // namespace

void registerUiNotices(Notices& n) {
  // The sandbox opens with the root panel and the hint that the camera moves with two fingers.
  n.on<SandboxOpened>([](World& w, SandboxOpened& o) {
    Engine& e = w.engine();
    openPanel(e, kRootPanel, 0, 0, o.guiLayer);
    // The hand's start is half of camera 0's view width less the width of camera 1's view, which
    // shows the panel column: with 1280 and 320 it is 640 - 320 = 320, and the second point is 520
    // at the same height.
    const float x0 = e.camera(0).view.w / 2 - e.camera(1).view.w;
    const float h2 = float(e.sceneHeight()) / 2;
    draw_userhelp_hand(e, x0, h2, x0 + 200, h2, 4 * R, kCameraHint);
  });
  // An empty panel name keeps the open panel but still reloads and redraws its widgets. Otherwise
  // each live panel of another class is switched, with nextLayer set before changePanel; a panel
  // already of the right class stays.
  n.on<ElementFocused>([](World& w, ElementFocused& f) {
    if (!f.panel.empty()) {
      w.each<gui_layer>([&](gui_layer& panel) {
        if (panel.alive() && panel.className() != f.panel) {
          panel.nextLayer = f.panel;
          panel.changePanel();
        }
      });
    }
    // The element fills the widgets the panel shows now, then every panel redraws them.
    if (map* m = w.get<map>(f.element)) m->loadPanel();
    w.each<gui_layer>([](gui_layer& panel) { panel.refreshPanel(); });
  });
  n.on<ToastRequested>([](World& w, ToastRequested& t) { toast(w.engine(), t.text); });
  // The first answer stands. Without a current panel the query stays unanswered, whereas a panel
  // that places nothing answers with an empty class.
  n.on<PlacementQuery>([](World& w, PlacementQuery& q) {
    if (q.answered) return;
    if (gui_layer* panel = currentPanel(w)) {
      q.elementClass = panel->spawnObject_Id;
      q.answered = true;
    }
  });
}

namespace {

/// One widget of the current panel as the dump lists it.
nlohmann::json widgetEntry(const Entity& e) {
  // Works from the widget's own dump, so no widget type needs a case here. Keys that a class does
  // not write get defaults: a slider at 30 gives kind "slider", value 30 and a null checkBoxState.
  nlohmann::json full;
  e.dump(full);
  nlohmann::json w;
  w["class"] = full["class"];
  w["kind"] = full.value("kind", "widget");
  w["x"] = e.x;
  w["y"] = e.y;
  w["isActive"] = full.value("isActive", 1);
  w["text"] = full.value("text", "");
  if (full.contains("slider_value")) w["value"] = full["slider_value"];
  else if (full.contains("color_index")) w["value"] = full["color_index"];
  else w["value"] = nullptr;
  w["checkBoxState"] = full.contains("checkBoxState") ? full["checkBoxState"] : nlohmann::json(nullptr);
  return w;
}

}  // namespace

void installUiDumpSections(Game& game) {
  Engine& engine = game.engine();
  // The lambda keeps a reference to the engine, so the engine must outlive the registered
  // sections.
  game.addDumpSection("panel", [&engine](nlohmann::json& out) {
    gui_layer* p = currentPanel(engine.world());
    if (!p) {
      out = nullptr;
      return;
    }
    out["class"] = p->className();
    out["title"] = p->layer_text;
    out["spawnObject_Id"] = p->spawnObject_Id.empty() ? nlohmann::json(nullptr) : nlohmann::json(p->spawnObject_Id);
    out["layer_before"] = p->layer_before;
    out["showToast"] = p->showToast;
    out["help"] = p->hasHelp();
    // Tells whether the help is switched on, while help_drawn below tells whether it was really
    // drawn.
    out["help_shown"] = p->hasHelp() && p->userhelp_isActive;
    // Drawn this frame, and where (display pixels: x, y, width, height).
    out["help_drawn"] = p->helpShown();
    const Rect at = p->helpRect();
    out["help_rect"] = {at.x, at.y, at.w, at.h};
    nlohmann::json widgets = nlohmann::json::array();
    // Handles whose widget no longer exists resolve to null and are skipped, so the list can be
    // shorter than gui_instances.
    for (Handle h : p->gui_instances)
      if (Entity* e = engine.world().get(h)) widgets.push_back(widgetEntry(*e));
    out["widgets"] = widgets;
  });
  game.addDumpSection("toast", [&engine](nlohmann::json& out) {
    auto* b = engine.world().first<misc_textBox>();
    if (!b) {
      out = nullptr;
      return;
    }
    // A braced list of pairs that each start with a string becomes a JSON object; help_rect's four
    // plain numbers become an array instead.
    out = {{"text", b->text}, {"time", b->time}, {"timeI", b->timeI}, {"x", b->xx}, {"y", b->yy}};
  });
  game.addDumpSection("floating_texts", [&engine](nlohmann::json& out) {
    // Set before the loop so that a world without floating texts gives an empty array, not null.
    out = nlohmann::json::array();
    engine.world().each<misc_animation>([&](misc_animation& a) {
      out.push_back({{"text", a.text}, {"x", a.x}, {"y", a.y}, {"steps", a.steps}, {"currStep", a.currStep}});
    });
  });
  game.addDumpSection("hint", [&engine](nlohmann::json& out) {
    // Only the first hand found is reported; with none, the section is null.
    auto* h = engine.world().first<misc_userhelp_hand>();
    if (!h) {
      out = nullptr;
      return;
    }
    const Rect c = h->captionBox();
    out = {{"text", h->text}, {"x", h->x}, {"y", h->y}, {"xMid", h->xMid}, {"yMid", h->yMid},
           {"xDiff", h->xDiff}, {"yDiff", h->yDiff}, {"timer", h->timer[0]},
           {"caption", {{"x", c.x}, {"y", c.y}, {"w", c.w}, {"h", c.h}}}};
  });
}

}  // namespace tess
