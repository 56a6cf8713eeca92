/*
 * Builds the main menu and runs its pieces: a title that slides and changes its words, the version
 * text, the button that opens the sandbox, and the back key. buildMainMenu creates start-up ahead
 * of the title because the title draws with fonts that start-up stores in the shared state. The
 * back key asks before quitting in the menu and is handed to the panels in other scenes.
 */
#include "app/scenes/MainMenu.h"

#include <nlohmann/json.hpp>

#include "app/scenes/InitApp.h"
#include "core/Version.h"
#include "liquid/LiquidButtons.h"
#include "shell/ShellClasses.h"
#include "ui/Panel.h"
#include "ui/TextUtil.h"

namespace tess {

// --- caption --------------------------------------------------------------------------------

void logic_draw_caption::onCreate() {
  GameObject::onCreate();
  text = {""};
  stepSize = 0.8f;
  c_col = colors::cyan;
  text_swapTime = 4 * R;
  text_index = 0;
  text_i = 0;
  moveBack = 0;
  startX = x;
  xs = ys = 1;
}

void logic_draw_caption::onMain() {
  GameObject::onMain();
  // moveBack holds the direction between calls; without it the title would jitter at the right
  // edge. From 610 it takes 188 steps of 0.8 to pass 760, then goes left until x falls below
  // startX.
  if (x < startX + 150 && moveBack == 0) {
    x += stepSize;
  } else {
    moveBack = 1;
    x -= stepSize;
    if (x < startX) moveBack = 0;
  }
  int before = text_i++;
  // before is the count ahead of the increment, so the words change once in 4 * R + 2 calls; with
  // two texts the index goes 0, 1, 0.
  if (before > text_swapTime) {
    text_i = 0;
    text_index = text.empty() ? 0 : (text_index + 1) % int(text.size());
  }
}

void logic_draw_caption::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (text.empty()) return;
  Renderer& r = renderer();
  r.setFont(state().font_main);
  r.setColor(c_col);
  // The modulo keeps the index valid if text was replaced by a shorter list since the last swap.
  r.drawText(x, y, text[size_t(text_index) % text.size()], xs, ys, 0);
  // Colour and font outlast this call in the renderer; logic_draw_version draws without choosing a
  // font, so it takes whichever is current.
  r.setColor(colors::black);
  r.setFont(state().font_normal);
}

void logic_draw_caption::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["text"] = text;
  out["text_index"] = text_index;
  out["text_i"] = text_i;
  out["moveBack"] = moveBack;
  out["startX"] = startX;
}

void logic_draw_caption_AppName::onCreate() {
  logic_draw_caption::onCreate();
  // Set after the base onCreate, which would overwrite these with its defaults.
  text = {"Tessaly", "by Corvell"};
  c_col = colors::white;
  xs = ys = 0.9f;
}

// --- version ----------------------------------------------------------------------------------

void logic_draw_version::onCreate() {
  GameObject::onCreate();
  version = kGameVersion;
}

void logic_draw_version::onDraw(int camera) {
  GameObject::onDraw(camera);
  Renderer& r = renderer();
  r.setColor(colors::white);
  r.drawText(x, y, "v" + version);
  r.setColor(colors::black);
}

// --- start button -----------------------------------------------------------------------------

void gui_general_bStartSandbox::onCreate() {
  sprite = engine().images().find("spr_button_menu");
  gui_button::onCreate();
  text = "Start Sandbox";
  text_enable = 1;
  resizeLabel();
}

void gui_general_bStartSandbox::onClick() {
  gui_button::onClick();
  engine().gotoScene(kSceneSandbox);
}

// --- back key -----------------------------------------------------------------------------------

void logic_handyButtons::onMain() {
  GameObject::onMain();
  // Backspace is the Android back key; a desktop keyboard has Escape for it as well.
  const Input& in = engine().input();
  if (!in.keyReleased(Key::Backspace) && !in.keyReleased(Key::Escape)) return;
  if (engine().sceneName() == kSceneMainMenu) {
    // A second release while the question is open finds msg_End set and asks nothing.
    if (msg_End < 0) msg_End = engine().dialogs().ask("End Game?");
  } else {
    panelsGoBack(world());
  }
}

void logic_handyButtons::onDialog(const DialogAnswer& a) {
  GameObject::onDialog(a);
  if (msg_End < 0 || a.id != msg_End) return;
  if (question_async_dialog(engine(), msg_End)) engine().quit();
  // Cleared after either answer, so that after a no the key can ask again.
  msg_End = -1;
}

void logic_handyButtons::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["msg_End"] = msg_End;
}

void misc_decoration::onDraw(int camera) {
  GameObject::onDraw(camera);
  drawSelf();
}

// --- the scene ----------------------------------------------------------------------------------

void buildMainMenu(Engine& e) {
  World& w = e.world();
  LayerId bg = e.addLayer("Background", 100);
  LayerId inst = e.addLayer("Instances", 0);
  LayerId alert = e.addLayer("Alert_layer", -10);

  auto* back = w.create<misc_decoration>(0, 0, bg);
  back->sprite = e.images().find("spr_menu_bg");

  // Start-up runs once per application start; the entity lives on across scenes.
  if (!w.first<logic_initApp>()) w.create<logic_initApp>(0, 0, inst);
  createAppServices(e);

  w.create<logic_draw_caption_AppName>(610, 90, inst);
  w.create<logic_draw_version>(1500, 860, inst);
  w.create<gui_general_bStartSandbox>(800, 370, inst);
  w.create<gui_general_bWaterFlag>(600, 580, inst);
  w.create<gui_general_bWaterMax>(1000, 580, inst);
  w.create<logic_handyButtons>(0, 0, inst);
  createMainMenuCommands(e);
  createScreenEffects(e);

  // Under the row of command icons (their faces reach down to y 720), clear of them.
  auto* card = w.create<misc_decoration>(800, 805, alert);
  card->sprite = e.images().find("spr_alert");
  // logic_initApp lives on, so on a return to the menu its onCreate does not run again; this call
  // applies the current limit to the new card.
  updateAlertLayer(e, static_cast<Game&>(*e.client()).state().water_count);
}

}  // namespace tess
