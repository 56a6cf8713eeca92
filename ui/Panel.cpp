#include "ui/Panel.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "platform/core/Log.h"
#include "ui/Grid.h"
#include "ui/Slider.h"
#include "ui/GuiSurface.h"
#include "ui/Messages.h"
#include "ui/PanelRegistry.h"
#include "ui/TextUtil.h"

namespace tess {

namespace {
constexpr const char* kLeaveQuestion = "Back to Main Menu?";
constexpr const char* kBackToMenu = "return";
constexpr int kHelpCardW = 600, kHelpCardH = 400;
const Color kTitleColor = Color::rgb(0xF2F5F7);

/// The help image as an image of the art set (kNone when the art set has no such image).
ImageId findHelpImage(Engine& e, std::string_view name) {
  if (name.empty()) return kNone;
  ImageId id = e.images().find(std::string(name));
  const Image* img = e.images().get(id);
  return (img && !img->placeholder) ? id : kNone;
}
}  // namespace

// --- creation and destruction -------------------------------------------------------------

void gui_layer::onCreate() {
  GameObject::onCreate();
  Engine& e = engine();
  camW = e.usesCameras() ? e.camera(1).view.w / 2 : float(e.sceneWidth()) / 2;
  gui_instances.clear();
  layer_text.clear();
  layer_before.clear();
  nextLayer.clear();
  changeLayer = 0;
  showToast = 1;
  spawnObject_Id.clear();
  qst = -1;
  userhelp_spr = kNone;
  userhelp_surf = kNone;
  userhelp_isActive = 1;
  userhelp_caption.clear();
  guiSurface_invalidateNextFrame(world());
  timer[0] = 1;

  if (const PanelInfo* info = panelInfo(className())) {
    layer_text = info->title;
    layer_before = info->back;
    spawnObject_Id = info->places;
    if (!info->help.empty()) {
      userhelp_spr = findHelpImage(e, info->help);
      userhelp_caption = info->helpCaption;
    }
  }
}

void gui_layer::onDestroy() {
  GameObject::onDestroy();
  World& w = world();
  // Every panel change shows the column again, so the next panel measures the full width.
  state().viewHideState = 0;
  notify(CommandStateChanged{CommandStateChanged::Command::HideView, 0});
  notify(ViewLayoutChanged{});

  for (Handle h : gui_instances) w.destroy(h);
  gui_instances.clear();
  if (userhelp_surf != kNone) renderer().freeTarget(userhelp_surf);
  userhelp_surf = kNone;

  if (!changeLayer || nextLayer.empty()) return;
  ClassId cls = engine().registry().find(nextLayer);
  Entity* next = w.createByClass(cls, x, y, layer);
  if (!next) return;
  if (cls == classId() && next->is<gui_layer>()) {
    // Re-opening the same panel shows neither the toast nor the help image.
    auto* p = static_cast<gui_layer*>(next);
    p->showToast = 0;
    p->userhelp_isActive = 0;
  }
}

Entity* gui_layer::addWidget(ClassId cls, float wx, float wy) {
  Entity* e = world().createByClass(cls, wx, wy, layer);
  if (e) gui_instances.push_back(e->handle());
  return e;
}

float gui_layer::centreX() const { return float(engine().sceneWidth()) - camW; }
float gui_layer::rightX() const { return float(engine().sceneWidth()) - 0.5f * camW; }
float gui_layer::leftX() const { return float(engine().sceneWidth()) - 1.5f * camW; }

// --- operations ---------------------------------------------------------------------------

void gui_layer::changePanel() {
  if (nextLayer.empty()) return;
  if (engine().registry().find(nextLayer) == kNoClass) {
    debugLog("no panel class " + nextLayer);
    nextLayer.clear();
    return;
  }
  changeLayer = 1;
  world().destroy(handle());
}

void gui_layer::goBack() {
  if (layer_before.empty()) return;
  if (layer_before == kBackToMenu) {
    if (qst < 0) qst = engine().dialogs().ask(kLeaveQuestion);
    return;
  }
  nextLayer = layer_before;
  changePanel();
}

void gui_layer::onEnd() {
  GameObject::onEnd();
  if (columnFitted_) return;
  columnFitted_ = true;
  fitColumn();
}

void gui_layer::fitColumn() {
  struct Row {
    float y = 0, top = 0, bottom = 0;
  };
  World& w = world();
  const FontId f = state().font_label;
  const float lineH = float(engine().fonts().lineHeight(f));
  std::vector<Row> rows;
  auto extent = [&](Entity& e, float& top, float& bottom) {
    const Rect b = e.bbox();
    top = b.y;
    bottom = b.y + b.h;
    if (auto* s = w.get<gui_slider>(e.handle())) {
      // The label above the track, and the knob that reaches past it.
      if (s->slider_textEnable) top = s->y - s->spriteHeight() - (s->surfHeight > 0 ? s->surfHeight : lineH);
      if (misc_knob* k = s->knob()) {
        const Rect kb = k->bbox();
        top = std::min(top, kb.y);
        bottom = std::max(bottom, kb.y + kb.h);
      }
    }
  };
  // Only what stands in the column: a pick grid opens over the world.
  const float left = float(state().SANDBOX_WIDTH);
  auto inColumn = [&](const Entity& e) { return !e.is<gui_grid>() && e.x >= left; };
  for (Handle h : gui_instances) {
    Entity* e = w.get(h);
    if (!e || !inColumn(*e)) continue;
    float top = 0, bottom = 0;
    extent(*e, top, bottom);
    auto same = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return std::fabs(r.y - e->y) < 1; });
    if (same == rows.end()) {
      rows.push_back(Row{e->y, top, bottom});
    } else {
      same->top = std::min(same->top, top);
      same->bottom = std::max(same->bottom, bottom);
    }
  }
  if (rows.empty()) return;
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.y < b.y; });

  // Pushed down where a row would touch the one above.
  constexpr float kGap = 8;
  constexpr float kMinTall = 64;  ///< rows up to this tall keep their size (60 units is a finger)
  // Rows may reach the title's line box (it has leading of its own above the letters); when they
  // would reach past it, they are spread to leave a gap above it.
  const float titleTop = kPanelTitleY - lineH / 2, areaBottom = titleTop - kGap;
  std::vector<float> to(rows.size());
  float delta = std::max(0.0f, kColumnTop - rows[0].top), lastBottom = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) delta = std::max(delta, lastBottom + kGap - rows[i].top);
    to[i] = rows[i].y + delta;
    lastBottom = rows[i].bottom + delta;
  }
  std::vector<float> shrink(rows.size(), 1.0f);
  if (lastBottom > titleTop) {
    // Too tall for the column: the rows spread evenly from the top bar to the title, with the
    // gaps they had, and a tall button (a picture frame) made smaller to make room, never below
    // 64 units (68 pixels).
    float heights = 0;
    for (const Row& r : rows) heights += r.bottom - r.top;
    const float need = heights + kGap * float(rows.size() - 1) - (areaBottom - kColumnTop);
    float spare = 0;
    for (const Row& r : rows) spare += std::max(0.0f, r.bottom - r.top - kMinTall);
    const float cut = spare > 0 ? std::min(1.0f, need / spare) : 0.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
      const float h = rows[i].bottom - rows[i].top, extra = std::max(0.0f, h - kMinTall);
      if (extra <= 0 || cut <= 0) continue;
      const float nh = h - extra * cut;
      shrink[i] = nh / h;
      const float mid = rows[i].y;
      rows[i].top = mid - (mid - rows[i].top) * shrink[i];
      rows[i].bottom = mid + (rows[i].bottom - mid) * shrink[i];
    }
    heights = 0;
    for (const Row& r : rows) heights += r.bottom - r.top;
    const float gap = rows.size() > 1 ? (areaBottom - kColumnTop - heights) / float(rows.size() - 1) : 0;
    float top = kColumnTop;
    for (size_t i = 0; i < rows.size(); ++i) {
      to[i] = top + (rows[i].y - rows[i].top);
      top += rows[i].bottom - rows[i].top + gap;
    }
  }
  bool moved = false;
  for (Handle h : gui_instances) {
    Entity* e = w.get(h);
    if (!e || !inColumn(*e)) continue;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (std::fabs(rows[i].y - e->y) >= 1 || (std::fabs(to[i] - e->y) < 0.01f && shrink[i] == 1)) continue;
      const float dy = to[i] - e->y;
      e->y += dy;
      if (shrink[i] < 1 && !w.get<gui_slider>(h)) {
        e->xscale *= shrink[i];
        e->yscale *= shrink[i];
      }
      if (auto* s = w.get<gui_slider>(h))
        if (misc_knob* k = s->knob()) k->y += dy;
      moved = true;
      break;
    }
  }
  if (moved) game().invalidatePanelImage();
}

void gui_layer::onTimer(int index) {
  GameObject::onTimer(index);
  if (index != 0) return;
  refreshPanel();
  if (showToast && !layer_text.empty()) toast(engine(), layer_text);
}

void gui_layer::onDialog(const DialogAnswer& a) {
  GameObject::onDialog(a);
  if (a.kind != DialogKind::Question || qst < 0) return;
  if (question_async_dialog(engine(), qst)) engine().gotoScene(kSceneMainMenu);
  qst = -1;
}

// --- drawing ------------------------------------------------------------------------------

Rect gui_layer::titleRect() {
  Engine& e = engine();
  if (layer_text.empty() || !e.usesCameras()) return Rect{};
  const Camera& cam = e.camera(1);
  const FontId f = state().font_label;
  const float w = float(e.fonts().width(f, layer_text)), h = float(e.fonts().lineHeight(f));
  // Centred in the column, moved left where it would reach the command in the bottom-right
  // corner; the narrowed strip shows no title it cannot show whole.
  const float left = cam.view.x;
  float cx = left + cam.view.w / 2;
  if (state().viewHideState != 0) {
    if (w > cam.view.w) return Rect{};
  } else {
    cx = std::max(left + kTitleMargin + w / 2, std::min(cx, left + kColumnCornerX - kTitleMargin - w / 2));
  }
  return Rect{cx - w / 2, kPanelTitleY - h / 2, w, h};
}

void gui_layer::onDraw(int camera) {
  GameObject::onDraw(camera);
  if (camera != 1) return;
  const Rect at = titleRect();
  if (at.w <= 0) return;
  Renderer& r = renderer();
  r.setFont(state().font_label);
  r.setColor(kTitleColor);
  text_center(r);
  r.drawText(at.x + at.w / 2, kPanelTitleY, layer_text);
  text_reset(r);
  r.setFont(state().font_normal);
  r.setColor(colors::black);
}

void gui_layer::renderHelp() {
  Renderer& r = renderer();
  const Image* img = engine().images().get(userhelp_spr);
  int w = img ? img->frameW : kHelpCardW;
  int h = img ? img->frameH : kHelpCardH;
  if (!r.targetExists(userhelp_surf)) userhelp_surf = r.createTarget(w, h);
  r.setTarget(userhelp_surf);
  r.clear(Color{0, 0, 0, 0});
  if (img) {
    r.drawSprite(userhelp_spr, 0, img->xorigin, img->yorigin, 1, 1, 0, colors::white, 1);
  } else {
    // The art set has no picture for this panel yet: a translucent card with the caption.
    r.drawRoundBox(0, 0, float(w), float(h), Color::rgb(0x1E242B, 220), Color::rgb(0x11161B, 220), false);
    r.setColor(Color::rgb(0x3A4550));
    r.drawRoundBox(0, 0, float(w), float(h), Color::rgb(0x3A4550), Color::rgb(0x3A4550), true);
    r.setFont(state().font_animation);
    r.setColor(kTitleColor);
    text_center(r);
    r.drawText(float(w) / 2, float(h) / 2, userhelp_caption, 0.7f, 0.7f, 0);
    text_reset(r);
    r.setFont(state().font_normal);
    r.setColor(colors::black);
  }
  r.resetTarget();
}

Rect gui_layer::helpRect() const {
  const Renderer& r = engine().renderer();
  if (!r.targetExists(userhelp_surf)) return Rect{};
  const float w = float(r.targetWidth(userhelp_surf)), h = float(r.targetHeight(userhelp_surf));
  const float cx = float(kDisplayW) * (state().viewHideState ? 0.5f : 0.4f);
  return Rect{cx - w / 2, kHelpCentreY - h / 2, w, h};
}

bool gui_layer::helpShown() const {
  if (!userhelp_isActive || !hasHelp() || !engine().renderer().targetExists(userhelp_surf)) return false;
  bool gridOpen = false;
  world().each<gui_grid>([&gridOpen](gui_grid& g) { gridOpen = gridOpen || g.grid_isActive; });
  return !gridOpen;
}

void gui_layer::onOverlay() {
  GameObject::onOverlay();
  if (!userhelp_isActive || !hasHelp()) return;
  // The first press in the world view dismisses the help; the press still acts on the world.
  if (engine().input().pointer().pressed && mouse_get_camera(game()) == 0) userhelp_isActive = 0;
  Renderer& r = renderer();
  if (!r.targetExists(userhelp_surf)) {
    renderHelp();
    return;  // drawn from the next frame on
  }
  if (!helpShown()) return;
  const Rect at = helpRect();
  r.drawTarget(userhelp_surf, at.x, at.y, 1, 1, 0, colors::white, 1);
}

void gui_layer::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["camW"] = camW;
  out["layer_text"] = layer_text;
  out["layer_before"] = layer_before;
  out["nextLayer"] = nextLayer;
  out["changeLayer"] = changeLayer;
  out["showToast"] = showToast;
  out["spawnObject_Id"] = spawnObject_Id;
  out["qst"] = qst;
  out["userhelp"] = hasHelp();
  out["userhelp_isActive"] = userhelp_isActive;
  out["userhelp_caption"] = userhelp_caption;

  nlohmann::json ids = nlohmann::json::array();
  for (Handle h : gui_instances) ids.push_back(h.packed());
  out["gui_instances"] = ids;
}

// --- the current panel --------------------------------------------------------------------

gui_layer* currentPanel(World& world) { return world.first<gui_layer>(); }

bool column_showsWidget(const Entity& widget) {
  Engine& e = widget.engine();
  if (!e.usesCameras() || static_cast<Game&>(*e.client()).state().viewHideState == 0) return true;
  if (const gui_layer* p = currentPanel(widget.world()))
    for (Handle h : p->gui_instances)
      if (h == widget.handle()) return false;
  const Rect& v = e.camera(1).view;
  const Rect b = widget.bbox();
  return b.x >= v.x && b.y >= v.y && b.x + b.w <= v.x + v.w && b.y + b.h <= v.y + v.h;
}

void refreshCurrentPanel(World& world) {
  if (gui_layer* p = currentPanel(world)) p->refreshPanel();
}

void panelsGoBack(World& world) {
  // Only the panel that exists now goes back: the one it creates must not go back as well.
  if (gui_layer* p = currentPanel(world)) p->goBack();
}

void panelsChangeTo(World& world, const std::string& cls) {
  if (gui_layer* p = currentPanel(world)) {
    p->nextLayer = cls;
    p->changePanel();
  }
}

}  // namespace tess
