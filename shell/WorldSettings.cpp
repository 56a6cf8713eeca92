#include "shell/WorldSettings.h"

#include <nlohmann/json.hpp>

#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "ui/Messages.h"
#include "ui/TextUtil.h"

namespace tess {

namespace {

// Rows of the column, world y, top to bottom.
constexpr float kDampingY = 250, kDensityY = 350, kGravityY = 470, kTextureY = 630, kSaveY = 750;
constexpr const char* kSetGravity = "set Gravity";
constexpr const char* kCancel = "Cancel";
constexpr float kArrowHead = 15;
/// Share of the texture button the texture fills.
constexpr float kTextureFill = 0.72f;
constexpr float kTextureButtonScale = 0.85f;
const Color kArrowColour = Color::rgb(0xFFB23F);

void textButton(gui_button& b, const char* text) {
  b.text = text;
  b.text_enable = 1;
  b.resizeLabel();
}

}  // namespace

Vec2 worldsettings_gravityOf(Vec2 start, Vec2 end) { return Vec2{0.02f * (end.x - start.x), 0.02f * (end.y - start.y)}; }

std::string worldsettings_gravityText(Vec2 g) {
  return "X: " + numberToText(g.x / 10) + " g     Y: " + numberToText(g.y / 10) + " g";
}

// --- the panel ------------------------------------------------------------------------------

void gui_layer_element_worldsettings::onCreate() {
  gui_layer::onCreate();
  const float cx = centreX();
  addWidget<gui_layer_element_worldsettings_sDamping>(cx, kDampingY);
  addWidget<gui_layer_element_worldsettings_sDensity>(cx, kDensityY);
  addWidget<gui_layer_element_worldsettings_bGravity>(cx, kGravityY);
  // The texture button's frame drawn a little smaller, so that it clears the rows around it.
  auto* t = addWidget<gui_layer_element_worldsettings_bTexture>(cx, kTextureY);
  t->xscale = t->yscale = kTextureButtonScale;
  addWidget<gui_layer_element_worldsettings_bSave>(cx, kSaveY);
}

// --- the liquid sliders -----------------------------------------------------------------------

void gui_layer_element_worldsettings_sDamping::onCreate() {
  // Opens at the value in force, so the panel always shows what the liquid does now.
  defineSlider(kLiquidDampingRange.lo, kLiquidDampingRange.hi, liquid_getDamping(world()), "Water Damping: ");
  gui_slider::onCreate();
}

void gui_layer_element_worldsettings_sDensity::onCreate() {
  defineSlider(kLiquidDensityRange.lo, kLiquidDensityRange.hi, liquid_getDensity(world()), "Water Density: ");
  gui_slider::onCreate();
}

// --- gravity ----------------------------------------------------------------------------------

void gui_layer_element_worldsettings_bGravity::onCreate() {
  gui_button::onCreate();
  isChangingGrav = isPressed = 0;
  mouseStartX = mouseStartY = 0;
  textButton(*this, kSetGravity);
}

void gui_layer_element_worldsettings_bGravity::setLabel(const char* label) {
  text = label;
  resizeLabel();
}

void gui_layer_element_worldsettings_bGravity::onClick() {
  gui_button::onClick();
  isChangingGrav = isChangingGrav ? 0 : 1;
  if (isChangingGrav) {
    setLabel(kCancel);
    // The hand shows where to draw: across the middle of the world view.
    const Rect& v = engine().camera(0).view;
    draw_userhelp_hand(engine(), v.x + 0.44f * v.w, v.y + 0.44f * v.h, v.x + 0.56f * v.w, v.y + 0.56f * v.h, 3 * R,
                       "draw gravity vector");
  } else {
    isPressed = 0;
    setLabel(kSetGravity);
  }
}

void gui_layer_element_worldsettings_bGravity::onMain() {
  // The button's own step first: a tap on "Cancel" has disarmed it before a release could end a
  // vector that began on the button.
  gui_button::onMain();
  if (!isChangingGrav) return;
  const PointerState& p = engine().input().pointer();
  const Vec2 at = game().pointerWorld();
  // The release that armed it does not end a vector: none has begun yet.
  if (p.released && isPressed) {
    const Vec2 g = worldsettings_gravityOf(Vec2{mouseStartX, mouseStartY}, at);
    if (PhysicsWorld* w = scenePhysics(world())) w->setGravity(g);
    isPressed = 0;
    isChangingGrav = 0;
    setLabel(kSetGravity);
    draw_text_anim(engine(), worldsettings_gravityText(g), 3 * R, at.x, at.y, colors::black);
  }
  if (p.pressed) {
    mouseStartX = at.x;
    mouseStartY = at.y;
    isPressed = 1;
  }
}

void gui_layer_element_worldsettings_bGravity::onDraw(int camera) {
  gui_button::onDraw(camera);
  if (!isPressed) return;
  // The vector being drawn, in every camera.
  const Vec2 at = game().pointerWorld();
  Renderer& r = renderer();
  r.setColor(kArrowColour);
  r.drawArrow(mouseStartX, mouseStartY, at.x, at.y, kArrowHead, 3);
  r.setColor(colors::black);
}

void gui_layer_element_worldsettings_bGravity::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["isChangingGrav"] = isChangingGrav;
  out["isPressed"] = isPressed;
  out["mouseStartX"] = mouseStartX;
  out["mouseStartY"] = mouseStartY;
}

// --- terrain texture --------------------------------------------------------------------------

void gui_layer_element_worldsettings_bTexture::onCreate() {
  sprite = engine().images().find("spr_item_button");
  gui_button::onCreate();
  text = "change texture";
  text_enable = 0;
  current_sprite = 0;
  // The last entry that matches the texture in force (0 when none does).
  const double t = state().terrainTexture;
  for (size_t i = 0; i < sprites.size(); ++i)
    if (double(sprites[i]) == t) current_sprite = int(i);
}

void gui_layer_element_worldsettings_bTexture::onClick() {
  gui_button::onClick();
  current_sprite = (current_sprite + 1) % int(sprites.size());
  const int id = sprites[size_t(current_sprite)];
  state().terrainTexture = id;
  // Stored at once: the next start draws terrain in it too.
  game().settings().write(SettingKey::terrainTexture, id);
}

ImageId gui_layer_element_worldsettings_bTexture::textureImage() const {
  const int id = sprites[size_t(current_sprite) % sprites.size()];
  return engine().images().find("tex_" + std::to_string(id));
}

void gui_layer_element_worldsettings_bTexture::onDraw(int camera) {
  gui_button::onDraw(camera);
  if (!drawsInCamera(camera)) return;
  const ImageId tex = textureImage();
  const Image* img = engine().images().get(tex);
  if (!img || img->frameW <= 0 || img->frameH <= 0) return;
  // The texture as a tile on the button's face, centred whatever its origin.
  const float s = kTextureFill * std::min(spriteWidth() / float(img->frameW), spriteHeight() / float(img->frameH));
  const float ox = (float(img->frameW) / 2 - img->xorigin) * s, oy = (float(img->frameH) / 2 - img->yorigin) * s;
  renderer().drawSprite(tex, 0, x - ox, y - oy, s, s, 0, colors::white, alpha);
}

void gui_layer_element_worldsettings_bTexture::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["current_sprite"] = current_sprite;
  out["texture"] = sprites[size_t(current_sprite) % sprites.size()];
}

// --- save -------------------------------------------------------------------------------------

void gui_layer_element_worldsettings_bSave::onCreate() {
  gui_button::onCreate();
  textButton(*this, "Save Settings");
}

void gui_layer_element_worldsettings_bSave::onClick() {
  gui_button::onClick();
  World& w = world();
  gui_layer* p = currentPanel(w);
  if (!p) return;
  if (auto* s = p->findWidget<gui_layer_element_worldsettings_sDamping>()) liquid_setDamping(w, float(s->slider_value));
  if (auto* s = p->findWidget<gui_layer_element_worldsettings_sDensity>()) liquid_setDensity(w, float(s->slider_value));
  toast(engine(), "saved...");
}

}  // namespace tess
