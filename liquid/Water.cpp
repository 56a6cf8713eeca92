#include "liquid/Water.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "liquid/LiquidOps.h"

namespace tess {

namespace {

constexpr const char* kWarning = "WATER MAX!!!";
const Color kCounterColor = Color::rgb(0xF2F5F7);
/// How close to the limit the counter turns into the warning.
constexpr int kWarningMargin = 50;

/// The particle limit of the settings as a count (the settings file may hold anything).
int32_t limitOf(double waterCount) {
  if (!(waterCount >= 0)) return 0;
  return int32_t(std::min(waterCount, double(1 << 22)));
}

}  // namespace

void logic_water::onCreate() {
  GameObject::onCreate();
  LiquidDef def;
  def.radius = 9;
  def.density = 0.5f;
  def.gravityScale = 0.5f;
  def.damping = 1;
  // The limit chosen in the main menu holds for this whole visit of the sandbox.
  def.maxCount = limitOf(state().water_count);
  liquid_ = std::make_unique<LiquidWorld>(def);
  // The threads of the step: the setting, or what the machine's cores allow.
  liquid_->setThreads(tess::liquidThreads(game().settings().read(SettingKey::liquid_threads), engine().cpuCount()));
  sin_i = 0;
  drop_ = engine().images().find("spr_drop");
  if (logic_physics* p = world().first<logic_physics>()) p->attachLiquid(handle());
  Engine& e = engine();
  game().addDumpSection("liquid", [&e](nlohmann::json& out) {
    logic_water* w = e.world().first<logic_water>();
    out = {{"count", w ? w->liquid().count() : 0}};
    if (!w) return;
    const LiquidWorld& l = w->liquid();
    out["max"] = l.maxCount();
    out["threads"] = l.threads();
    // The particles' bounding box (null without particles) and the hash of their state.
    if (l.count() > 0) {
      Vec2 lo = l.position(0), hi = lo;
      for (int32_t i = 1; i < l.count(); ++i) {
        const Vec2 p = l.position(i);
        lo = Vec2{std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = Vec2{std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      out["aabb"] = {{"x", lo.x}, {"y", lo.y}, {"w", hi.x - lo.x}, {"h", hi.y - lo.y}};
    } else {
      out["aabb"] = nullptr;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(l.stateHash()));
    out["hash"] = hex;
  });
}

void logic_water::liquidStep(PhysicsWorld& physics) { liquid_->step(physics); }

void logic_water::liquid_deleteBox(float x1, float y1, float x2, float y2) {
  liquid_->deleteBox((x1 + x2) / 2, (y1 + y2) / 2, std::fabs(x2 - x1) / 2, std::fabs(y2 - y1) / 2);
}

int logic_water::liquidCount() const { return liquid_ ? int(liquid_->count()) : 0; }
float logic_water::liquidStepMs() const { return liquid_ ? liquid_->stats().stepMs : 0.0f; }
int logic_water::liquidThreads() const { return liquid_ ? int(liquid_->threads()) : 1; }

void logic_water::deleteOutsideScene() {
  const float W = float(engine().sceneWidth()), H = float(engine().sceneHeight());
  LiquidWorld& l = *liquid_;
  l.deleteBox(W / 2, H + 600, W / 2, 600);          // below
  l.deleteBox(W / 2, -1200, W / 2, 600);            // above, from 600 to 1800 over the top edge
  l.deleteBox(1.5f * W, H / 2, W / 2, H / 2);       // right
  l.deleteBox(-0.5f * W, H / 2, W / 2, H / 2);      // left
  l.deleteBox(-W / 2, -H / 2, W / 2, H / 2);        // top-left corner
  l.deleteBox(-W / 2, 1.5f * H, W / 2, H / 2);      // bottom-left corner
  l.deleteBox(1.5f * W, 1.5f * H, W / 2, H / 2);    // bottom-right corner
  l.deleteBox(1.5f * W, -H / 2, W / 2, H / 2);      // top-right corner
}

void logic_water::onEnd() {
  GameObject::onEnd();
  deleteOutsideScene();
  // The brush wipes on every frame the pointer is held, running or not.
  const SharedState& s = state();
  const PointerState& p = engine().input().pointer();
  if (s.deleteState == 1 && (p.down || p.pressed)) {
    const Vec2 at = game().pointerWorld();
    liquid_->deleteCircle(at.x, at.y, float(s.DELETE_DIST) / 2);
  }
}

Rect logic_water::dropCull(ImageId image) const {
  // Drops just outside the view still reach into it by their image's half size.
  const Image* img = engine().images().get(image);
  const float reach = img ? float(std::max(img->frameW, img->frameH)) * kDropScale : 64.0f;
  const Rect& v = engine().camera(0).view;
  return Rect{v.x - reach, v.y - reach, v.w + 2 * reach, v.h + 2 * reach};
}

int logic_water::drawLiquid(uint32_t mask, ImageId image, int imageFrame) {
  if (!engine().usesCameras()) return liquid_->draw(renderer(), mask, image, imageFrame, kDropScale, nullptr);
  const Rect cull = dropCull(image);
  return liquid_->draw(renderer(), mask, image, imageFrame, kDropScale, &cull);
}

void logic_water::drawSurface(int camera) {
  // The panel column never shows liquid, even liquid that flowed into its strip.
  if (camera != 0 || !visible) return;
  if (!surfacePass) {
    drawLiquid(liquid_flagBits(state().water_flag), drop_, 0);
    return;
  }
  const Camera& c = engine().camera(0);
  surface_.draw(renderer(), *liquid_, liquid_flagBits(state().water_flag), c.view, c.port, drop_, 0, kDropScale,
                dropCull(drop_), engine().assetPath("shaders/shd_liquid.frag"));
}

void logic_water::onDestroy() {
  GameObject::onDestroy();
  surface_.release(renderer());
}

void water_drawSurface(World& world, int camera) {
  if (logic_water* w = world.first<logic_water>()) w->drawSurface(camera);
}

void logic_water::onOverlay() {
  GameObject::onOverlay();
  Renderer& r = renderer();
  const int n = liquid_->count();
  if (double(n) > state().water_count - kWarningMargin) {
    r.setColor(colors::red);
    r.setAlpha(1);
    r.drawText(20 + 20 * float(std::sin(sin_i)), 10, kWarning, 2, 2, 0);
    sin_i += 0.1;
  } else {
    r.setColor(kCounterColor);
    r.drawText(10, 10, "Water: " + std::to_string(n), 2, 2, 0);
  }
  r.setColor(colors::black);
}

void logic_water::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["sin_i"] = sin_i;
  out["count"] = liquid_->count();
  out["maxCount"] = liquid_->maxCount();
  out["threads"] = liquid_->threads();
  out["radius"] = liquid_->radius();
  out["density"] = liquid_->density();
  out["damping"] = liquid_->damping();
  out["gravityScale"] = liquid_->gravityScale();
}

}  // namespace tess
