/*
 * Turns the pointer state of each frame into at most one of onClick, onPress and onHold, and asks
 * for a new panel image when isActive changes. Drawing puts the label over the sprite, from a
 * render target made on first use and made again whenever it is gone. Drawing does not compare
 * that target with the text, so code that changes the text later has to call resizeLabel.
 */
#include "ui/Button.h"

#include <nlohmann/json.hpp>

#include "ui/Panel.h"
#include "ui/TextUtil.h"

namespace tess {

void gui_button::onCreate() {
  GameObject::onCreate();
  if (sprite == kNone) sprite = engine().images().find("spr_button");
  drawEnable = engine().sceneName() == kSceneMainMenu ? 1 : 0;
  isActiveLastState = isActive;
}

void gui_button::onDestroy() {
  GameObject::onDestroy();
  if (surf_text != kNone) renderer().freeTarget(surf_text);
  surf_text = kNone;
}

bool gui_button::pointerOver() const {
  Vec2 p = game().pointerWorld();
  Rect b = bbox();
  return b.contains(p.x, p.y);
}

void gui_button::onMain() {
  GameObject::onMain();
  // Comparing with the last state catches a write to isActive from anywhere. It comes before the
  // inactive return, or a button being switched off would keep its old look.
  if (isActive != isActiveLastState) {
    alpha = isActive ? 1.0f : 0.8f;
    isActiveLastState = isActive;
    game().invalidatePanelImage();
  }
  if (!isActive) return;
  const PointerState& p = engine().input().pointer();
  // A button the narrowed column does not show is never under the pointer.
  const bool over = pointerOver() && column_showsWidget(*this);
  // The click is tested first, so a press and release within one frame gives onClick alone. Held
  // for three frames and then released, a press gives one onPress, two onHold and one onClick.
  if (tap_.tap(p, over)) {
    game().playClick(80);
    onClick();
  } else if (over && p.pressed) {
    onPress();
  } else if (over && p.down && tap_.armed(p)) {
    onHold();
  }
}

void gui_button::renderLabel() {
  Renderer& r = renderer();
  Fonts& fonts = engine().fonts();
  FontId f = state().font_label;
  // An existing target keeps its size here, so a longer text needs resizeLabel.
  if (!r.targetExists(surf_text)) {
    surf_text = r.createTarget(std::max(1, fonts.width(f, text)), std::max(1, fonts.height(f, text)));
  }
  surfWidth = float(r.targetWidth(surf_text));
  surfHeight = float(r.targetHeight(surf_text));
  r.setTarget(surf_text);
  // Clearing to transparent removes the old text and lets the sprite show through.
  r.clear(Color{0, 0, 0, 0});
  r.setFont(f);
  r.setColor(colors::white);
  r.drawText(0, 0, text);
  r.resetTarget();
  r.setColor(colors::black);
  r.setFont(state().font_normal);
}

void gui_button::resizeLabel() {
  Renderer& r = renderer();
  if (r.targetExists(surf_text)) {
    Fonts& fonts = engine().fonts();
    FontId f = state().font_label;
    r.resizeTarget(surf_text, std::max(1, fonts.width(f, text)), std::max(1, fonts.height(f, text)));
  }
  renderLabel();
}

void gui_button::drawLabelAt(float cx, float cy, Color labelTint) {
  Renderer& r = renderer();
  if (!r.targetExists(surf_text)) renderLabel();
  r.drawTarget(surf_text, cx - surfWidth / 2, cy - surfHeight / 2, 1, 1, 0, labelTint, alpha);
}

bool gui_button::drawsInCamera(int camera) const {
  return (camera == 1 || camera == kNoCamera) && column_showsWidget(*this);
}

void gui_button::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (!drawsInCamera(camera)) return;
  if (drawEnable) drawSelf();
  if (text_enable) drawLabelAt(x, y);
}

void gui_button::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["kind"] = "button";
  out["text"] = text;
  out["text_enable"] = text_enable;
  out["isActive"] = isActive;
  out["drawEnable"] = drawEnable;
  out["frame"] = int(frame);
}

}  // namespace tess
