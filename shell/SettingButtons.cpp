/*
 * Three buttons that each show a stored setting as frame 0 or 1, flip it on a click and write it
 * back through Settings. Sound and the wave shader change the running state at once, whereas the
 * new graphics mode waits for the next start, so its button raises a message whose answer in
 * onDialog can quit the application.
 */
#include "shell/SettingButtons.h"

#include <nlohmann/json.hpp>

namespace tess {

void gui_general_bSound::onCreate() {
  sprite = engine().images().find("spr_cmd_Sound");
  gui_button::onCreate();
  frame = game().settings().read(SettingKey::sound) == 1 ? 1 : 0;
}

void gui_general_bSound::onClick() {
  gui_button::onClick();
  Settings& cfg = game().settings();
  // Any stored value other than 1 counts as off, so a click then switches the sound on.
  int on = cfg.read(SettingKey::sound) == 1 ? 0 : 1;
  // The music keeps playing; only the master volume follows the setting.
  engine().audio().setMasterVolume(on ? 1.0f : 0.0f);
  frame = float(on);
  cfg.write(SettingKey::sound, on);
}

void gui_general_bGraphics::onCreate() {
  sprite = engine().images().find("spr_cmd_Graphics");
  gui_button::onCreate();
  frame = state().graphics != 0 ? 1 : 0;
  msg = -1;
}

void gui_general_bGraphics::onClick() {
  gui_button::onClick();
  SharedState& s = state();
  int next = s.graphics != 0 ? 0 : 1;
  game().settings().write(SettingKey::graphics, next);
  frame = float(next);  // the mode the next start will use
  // The running application stops compositing at once; the new mode needs a restart.
  s.graphics = 0;
  // A click while the message is still open does not stack a second one.
  if (msg < 0) msg = engine().dialogs().message("requires a restart!");
}

void gui_general_bGraphics::onDialog(const DialogAnswer& a) {
  gui_button::onDialog(a);
  if (msg < 0 || a.id != msg) return;
  if (question_async_dialog(engine(), msg)) engine().quit();
  msg = -1;
}

void gui_general_bGraphics::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["msg"] = msg;
}

void gui_general_bWaveshader::onCreate() {
  sprite = engine().images().find("spr_cmd_Waveshader");
  gui_button::onCreate();
  frame = state().wave_shader != 0 ? 1 : 0;
}

void gui_general_bWaveshader::onClick() {
  gui_button::onClick();
  SharedState& s = state();
  s.wave_shader = s.wave_shader != 0 ? 0 : 1;
  frame = float(s.wave_shader);
  game().settings().write(SettingKey::wave_shader, s.wave_shader);
}

}  // namespace tess
