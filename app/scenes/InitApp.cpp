#include "app/scenes/InitApp.h"

#include <nlohmann/json.hpp>

#include "liquid/LiquidButtons.h"
#include "ui/TextUtil.h"

#ifndef TESSALY_TRACKING_ID
#define TESSALY_TRACKING_ID "UA-00000000-1"
#endif

namespace tess {

namespace {
std::string fontPath(Engine& e) { return e.assetPath("DejaVuSans-Bold.ttf"); }
}  // namespace

void logic_initApp::onCreate() {
  GameObject::onCreate();
  persistent = true;
  Engine& e = engine();
  SharedState& s = state();
  Settings& cfg = game().settings();

  e.random().seedFromTime();

  if (cfg.read(SettingKey::performance_question) != 0) {
    question = e.dialogs().ask(kPerformanceQuestion);
    // Written before any answer, so the question is never shown again whatever happens next.
    cfg.write(SettingKey::performance_question, 0);
  }

  s.water_count = cfg.read(SettingKey::water_count);
  updateAlertLayer(e, s.water_count);
  s.water_flag = cfg.read(SettingKey::water_flag);

  Fonts& fonts = e.fonts();
  s.font_main = fonts.open(fontPath(e), 80);
  s.font_normal = fonts.open(fontPath(e), 18);
  // At 1600 x 900 on a six-inch phone 18 px is about 8 sp: labels are drawn at 24.
  s.font_label = fonts.open(fontPath(e), 24);
  s.font_animation = fonts.open(fontPath(e), 45);
  renderer().setFont(s.font_normal);
  e.setUiFont(s.font_normal);

  s.graphics = cfg.read(SettingKey::graphics);
  s.wave_shader = cfg.read(SettingKey::wave_shader);
  // Mode 1 draws every frame into the off-screen application target, which only the final
  // composite puts on the screen; mode 0 draws straight to the screen.
  renderer().setAppTargetEnabled(s.graphics != 0);

  e.audio().playMusic(e.assetPath("music.wav"), 10);
  e.audio().setMasterVolume(cfg.read(SettingKey::sound) == 1 ? 1.0f : 0.0f);

  e.services().analyticsInit(TESSALY_TRACKING_ID);
  e.services().analyticsEvent("Tessaly", "Tessaly_GameStart");
}

void logic_initApp::onSceneStart() {
  GameObject::onSceneStart();
  engine().services().analyticsScreenView(engine().sceneName());
}

void logic_initApp::onDialog(const DialogAnswer& a) {
  GameObject::onDialog(a);
  if (question < 0 || a.id != question) return;
  if (question_async_dialog(engine(), question)) {
    state().water_count = 12000;
    game().settings().write(SettingKey::water_count, 12000);
    world().each<gui_general_bWaterMax>([](gui_general_bWaterMax& b) {
      b.text = "12000";
      b.resizeLabel();
    });
    // The raised limit asks for a fast device: the warning shows now, as it would next time.
    updateAlertLayer(engine(), state().water_count);
  }
  question = -1;
}

void logic_initApp::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["question"] = question;
}

}  // namespace tess
