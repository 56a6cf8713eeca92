#include "ui/Messages.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "ui/TextUtil.h"

namespace tess {

namespace {
constexpr float kHandPhaseStep = 0.02f;
constexpr float kHandCaptionAbove = 30;
constexpr float kCaptionHalo = 2;  ///< the caption's pale outline reaches this far beyond its text
constexpr float kCaptionMargin = 12;  ///< room kept between the caption and the world view's edge
const Color kToastRim = Color::rgb(0xC0C0C0);
// The toast's look: the panel column's slate and the amber accent.
constexpr float kToastTextScale = 0.75f;
const Color kToastFill = Color::rgb(0x1E242B, 235);
const Color kToastFillRim = Color::rgb(0x161B20, 235);
const Color kToastEdge = Color::rgb(0xFFB23F);
const Color kToastText = Color::rgb(0xF2F5F7);
const Color kToastShadow = Color::rgb(0x000000);
}  // namespace

LayerId messageLayer(const Engine& engine) {
  LayerId l = engine.layerId("Instances_Gui");
  if (l == kNone) l = engine.layerId("Instances");
  return l == kNone ? 0 : l;
}

// --- text box -------------------------------------------------------------------------------

void misc_textBox::onMain() {
  GameObject::onMain();
  if (timeI++ > time) world().destroy(handle());
}

void misc_textBox::onOverlay() {
  GameObject::onOverlay();
  Renderer& r = renderer();
  if (fontStart != kNone) r.setFont(fontStart);
  FontId f = r.font();
  text_center(r);
  const Fonts& fonts = engine().fonts();
  // The game's own look: a slate card with an amber rim over a soft shadow, light text at a
  // size that reads on a phone (about 34 pixels of the display).
  const float scale = kToastTextScale;
  const float w = float(fonts.width(f, text)) * scale, h = float(fonts.height(f, text)) * scale;
  const float padX = h * 0.45f, padY = h * 0.18f;
  const float x1 = xx - w / 2 - padX, y1 = yy - h / 2 - padY, x2 = xx + w / 2 + padX, y2 = yy + h / 2 + padY;
  for (int k = 3; k >= 1; --k) {
    const float g = 3.0f * float(k);
    r.setAlpha(alpha * 0.12f);
    r.drawRoundBox(x1 - g, y1 - g + 5, x2 + g, y2 + g + 5, kToastShadow, kToastShadow, false);
  }
  r.setAlpha(alpha);
  r.drawRoundBox(x1, y1, x2, y2, kToastFill, kToastFillRim, false);
  r.drawRoundBox(x1, y1, x2, y2, kToastEdge, kToastEdge, true);
  r.drawRoundBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kToastEdge, kToastEdge, true);
  r.setColor(kToastText);
  r.drawText(xx, yy, text, scale, scale, 0);
  r.setColor(colors::black);
  r.setAlpha(1);
  if (fontStart != kNone) r.setFont(fontEnd);
  text_reset(r);
}

void misc_textBox::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["text"] = text;
  out["time"] = time;
  out["timeI"] = timeI;
  out["xx"] = xx;
  out["yy"] = yy;
  out["alpha"] = alpha;
}

misc_textBox* draw_text_box_ext(Engine& engine, float xx, float yy, const std::string& text, int time,
                                FontId fontStart, FontId fontEnd, float alpha, Color c1, Color c2) {
  World& w = engine.world();
  w.eachIncludingInactive<misc_textBox>([&](misc_textBox& b) { w.destroy(b.handle()); });
  auto* b = w.create<misc_textBox>(0, 0, messageLayer(engine));
  b->text = text;
  b->time = time;
  b->xx = xx;
  b->yy = yy;
  b->fontStart = fontStart;
  b->fontEnd = fontEnd;
  b->alpha = alpha;
  b->c1 = c1;
  b->c2 = c2;
  return b;
}

misc_textBox* draw_text_box(Engine& engine, float xx, float yy, const std::string& text, int time) {
  return draw_text_box_ext(engine, xx, yy, text, time, kNone, kNone, 1, colors::white, Color::rgb(0x808080));
}

misc_textBox* toast(Engine& engine, const std::string& text) {
  const SharedState& s = static_cast<Game&>(*engine.client()).state();
  // Over the world view, or in the middle of the screen while the panel column is narrowed.
  float xx = float(kDisplayW) * (s.viewHideState ? 0.5f : 0.4f);
  float yy = float(kDisplayH) * 0.95f;
  return draw_text_box_ext(engine, xx, yy, text, int(s.TOAST_TIME), s.font_animation, s.font_normal, 1,
                           colors::white, kToastRim);
}

// --- floating text --------------------------------------------------------------------------

void misc_animation::onMain() {
  GameObject::onMain();
  if (currStep++ < steps) {
    float d = degToRad(dir);
    x += spd * std::cos(d);
    y -= spd * std::sin(d);
  } else {
    world().destroy(handle());
  }
}

void misc_animation::onDraw(int camera) {
  GameObject::onDraw(camera);
  Renderer& r = renderer();
  r.setFont(state().font_animation);
  text_center(r);
  r.drawTextColors(x, y, text, scale, scale, 0, c1, c2, c3, c4, alpha);
  r.setFont(state().font_normal);
  text_reset(r);
}

void misc_animation::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["text"] = text;
  out["steps"] = steps;
  out["currStep"] = currStep;
  out["dir"] = dir;
  out["spd"] = spd;
  out["scale"] = scale;
}

misc_animation* draw_text_anim_ext(Engine& engine, const std::string& text, int steps, float x, float y,
                                   float spd, float dir, Color c1, Color c2, Color c3, Color c4,
                                   float alpha, float scale) {
  auto* a = engine.world().create<misc_animation>(x, y, messageLayer(engine));
  a->text = text;
  a->steps = steps;
  a->spd = spd;
  a->dir = dir;
  a->c1 = c1;
  a->c2 = c2;
  a->c3 = c3;
  a->c4 = c4;
  a->alpha = alpha;
  a->scale = scale;
  return a;
}

misc_animation* draw_text_anim(Engine& engine, const std::string& text, int steps, float x, float y,
                               Color colour) {
  return draw_text_anim_ext(engine, text, steps, x, y, 1, 45, colour, colour, colour, colour, 1, 1);
}

// --- hint hand ------------------------------------------------------------------------------

void misc_userhelp_hand::onCreate() {
  GameObject::onCreate();
  ImageStore& images = engine().images();
  ImageId hand = images.find("spr_userhelp_hand");
  const Image* img = images.get(hand);
  sprite = (img && !img->placeholder) ? hand : kNone;
}

void misc_userhelp_hand::onTimer(int index) {
  GameObject::onTimer(index);
  if (index == 0) world().destroy(handle());
}

void misc_userhelp_hand::onMain() {
  GameObject::onMain();
  // A release over the world ends the hint (not one a dialog or a new layout took); the tap
  // still acts on the world.
  if (engine().input().pointer().tapReleased() && mouse_get_camera(game()) == 0) world().destroy(handle());
}

void misc_userhelp_hand::onDraw(int camera) {
  GameObject::onDraw(camera);
  // The phase advances in every camera's draw, so two cameras sweep twice as fast.
  float s = std::sin(sinVal);
  sinVal += kHandPhaseStep;
  x = xMid + xDiff * s;
  y = yMid + yDiff * s;
  Renderer& r = renderer();
  if (sprite != kNone) {
    drawSelf();
  } else {
    // Until the art set has a hand: a fingertip disc.
    r.setColor(colors::white);
    r.drawCircle(x, y, 18, false);
    r.setColor(colors::black);
    r.drawCircle(x, y, 18, true);
  }
  r.setFont(state().font_animation);
  text_center(r);
  const Rect box = captionBox();
  const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  // The caption is black; a soft pale halo keeps it readable on the dark world background.
  r.setColor(Color::rgb(0xF2F5F7));
  r.setAlpha(0.55f);
  for (float d : {-2.0f, 2.0f}) {
    r.drawText(cx + d, cy, text);
    r.drawText(cx, cy + d, text);
  }
  r.setAlpha(1);
  r.setColor(colors::black);
  r.drawText(cx, cy, text);
  r.setFont(state().font_normal);
  text_reset(r);
}

Rect misc_userhelp_hand::captionBox() const {
  Engine& e = engine();
  const float w = float(e.fonts().width(state().font_animation, text)) + 2 * kCaptionHalo;
  const float h = float(e.fonts().height(state().font_animation, text)) + 2 * kCaptionHalo;
  float cx = x, cy = y - kHandCaptionAbove;
  if (e.usesCameras() && e.camera(0).enabled) {
    // The sweep may take the hand close to the view's edge; the caption stops short of it (a
    // caption wider than the view is centred on it).
    const Rect& v = e.camera(0).view;
    auto keepInside = [](float c, float lo, float hi, float size) {
      return size >= hi - lo ? (lo + hi) / 2 : std::clamp(c, lo + size / 2, hi - size / 2);
    };
    cx = keepInside(cx, v.x + kCaptionMargin, v.x + v.w - kCaptionMargin, w);
    cy = keepInside(cy, v.y + kCaptionMargin, v.y + v.h - kCaptionMargin, h);
  }
  return Rect{cx - w / 2, cy - h / 2, w, h};
}

void misc_userhelp_hand::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["text"] = text;
  out["xMid"] = xMid;
  out["yMid"] = yMid;
  out["xDiff"] = xDiff;
  out["yDiff"] = yDiff;
  out["sinVal"] = sinVal;
  out["timer0"] = timer[0];
}

misc_userhelp_hand* draw_userhelp_hand(Engine& engine, float x1, float y1, float x2, float y2, int time,
                                       const std::string& text) {
  World& w = engine.world();
  w.eachIncludingInactive<misc_userhelp_hand>([&](misc_userhelp_hand& h) { w.destroy(h.handle()); });
  auto* h = w.create<misc_userhelp_hand>(x1, y1, messageLayer(engine));
  h->xDiff = x2 - x1;
  h->yDiff = y2 - y1;
  h->xMid = (x1 + x2) / 2;
  h->yMid = (y1 + y2) / 2;
  h->text = text;
  h->timer[0] = time;
  return h;
}

}  // namespace tess
