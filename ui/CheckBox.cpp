/*
 * A click flips the state, copies it to the sprite frame and, where a subclass asks for it,
 * refreshes the current panel. Press handling and the label come from the button.
 */
#include "ui/CheckBox.h"

#include <nlohmann/json.hpp>

#include "ui/Panel.h"
#include "ui/TextUtil.h"

namespace tess {

void gui_checkBox::onCreate() {
  // Set before the base call, which would otherwise fill in the button's sprite.
  if (sprite == kNone) sprite = engine().images().find("spr_checkbox");
  gui_button::onCreate();
  syncImage();
}

void gui_checkBox::syncImage() {
  // An unchanged frame costs no new panel image.
  if (frame == float(checkBoxState)) return;
  frame = float(checkBoxState);
  game().invalidatePanelImage();
}

void gui_checkBox::onClick() {
  gui_button::onClick();
  checkBoxState = checkBoxState ? 0 : 1;
  syncImage();
  if (refreshesPanel()) refreshCurrentPanel(world());
}

void gui_checkBox::onDraw(int camera) {
  // The check box draws its own sprite whatever drawEnable says; not the base drawing.
  if (!drawsInCamera(camera)) return;
  drawSelf();
  if (text_enable) drawLabelAt(x, y);
  if (!checkBox_text_enable) return;
  Renderer& r = renderer();
  FontId f = state().font_label;
  Fonts& fonts = engine().fonts();
  float w = float(fonts.width(f, checkBox_text));
  r.setFont(f);
  r.setColor(colors::white);
  r.setAlpha(alpha);
  text_center(r);
  // The caption ends one sprite width left of x: with x 500, sprite width 60 and w 100, it is
  // centred at 390 and ends at 440.
  r.drawText(x - spriteWidth() - w / 2, y, checkBox_text);
  text_reset(r);
  r.setAlpha(1);
  r.setColor(colors::black);
  r.setFont(state().font_normal);
}

void gui_checkBox::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["kind"] = "checkbox";
  out["checkBoxState"] = checkBoxState;
  out["checkBox_text"] = checkBox_text;
}

}  // namespace tess
