/*
 * Runs the scenes panel: it builds the buttons and one page of cells, and shows a window of the
 * scene list through them. A click finds the current panel through panelOf and calls one of its
 * methods; those change the page, the selection or the list, and refreshPanel then pushes that
 * state into cells and buttons. Questions are answered later, so the ask methods store a dialog id
 * that onDialog matches. Prompts and saves also finish later, and their callbacks look the panel
 * up again by handle because it may be gone.
 */
#include "shell/ScenesPanel.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "platform/render/Fonts.h"
#include "shell/SceneKeeper.h"
#include "ui/GuiSurface.h"
#include "ui/Messages.h"

namespace tess {

namespace {

// Rows of the column, world y, top to bottom; the grid's cells left and right of the centre.
constexpr float kSaveY = 215;
constexpr float kCellTopY = 330, kCellStepY = 148;
constexpr float kPageY = 734, kPageButtonOffset = 120;
constexpr float kLoadY = 802;
constexpr float kSaveScale = 0.9f;
constexpr float kHalfButtonScaleX = 0.5f, kHalfButtonScaleY = 0.75f;
constexpr float kPageButtonScale = 0.625f;  // 60 units: 64 pixels, a finger's width
/// Where a cell shows its thumbnail and its name, from its centre, and how big the picture is.
constexpr float kThumbOffsetY = -9, kNameOffsetY = 49, kThumbScale = 0.8f;
/// Room kept free at either side of a name under its card, units.
constexpr float kNameMargin = 6;
/// Thumbnails larger than this on disk are no thumbnail of ours.
constexpr size_t kThumbMaxBytes = 256 * 1024;

void label(gui_button& b, const std::string& text) {
  b.text = text;
  b.text_enable = 1;
  b.resizeLabel();
}

/// Load and Delete: half-width buttons side by side.
void halfButton(gui_button& b, const char* text) {
  b.xscale = kHalfButtonScaleX;
  b.yscale = kHalfButtonScaleY;
  label(b, text);
}

/// The page buttons: small square faces with an arrow.
void pageButton(gui_button& b, const char* text) {
  b.xscale = b.yscale = kPageButtonScale;
  label(b, text);
}

gui_layer_scenes* panelOf(World& w) { return scenesPanel(w); }

}  // namespace

// --- the panel --------------------------------------------------------------------------------

void gui_layer_scenes::onCreate() {
  gui_layer::onCreate();
  const float cx = centreX();
  addWidget<gui_layer_scenes_bSave>(cx, kSaveY);
  cells.clear();
  for (int k = 0; k < kSceneCellsPerPage; ++k) {
    // Even k goes left and odd k right, two to a row: k = 3 is the right cell of the second row,
    // at y 330 + 148 = 478.
    const float cellX = k % kSceneCellColumns == 0 ? leftX() : rightX();
    auto* c = addWidget<gui_sceneCell>(cellX, kCellTopY + kCellStepY * float(k / kSceneCellColumns));
    c->cell = k;
    cells.push_back(c->handle());
  }
  addWidget<gui_layer_scenes_bPrev>(cx - kPageButtonOffset, kPageY);
  addWidget<gui_layer_scenes_bNext>(cx + kPageButtonOffset, kPageY);
  addWidget<gui_layer_scenes_bLoad>(leftX(), kLoadY);
  addWidget<gui_layer_scenes_bDelete>(rightX(), kLoadY);
  // These resets come before reloadList, which reads both the selection and the page.
  page = 0;
  selected = -1;
  saveQuestion = loadQuestion = deleteQuestion = -1;
  reloadList();
  refreshPanel();
}

// Rounds up, with at least one page so that an empty list still has a page 0: 0 to 6 scenes give 1
// page, 7 give (7 + 5) / 6 = 2.
int gui_layer_scenes::pageCount() const {
  return std::max(1, (int(scenes.size()) + kSceneCellsPerPage - 1) / kSceneCellsPerPage);
}

// The pointer leads into scenes, so it holds only until reloadList or showSaved replaces the list.
const StoredScene* gui_layer_scenes::selection() const {
  return selected >= 0 && selected < int(scenes.size()) ? &scenes[size_t(selected)] : nullptr;
}

void gui_layer_scenes::reloadList() {
  // The path is copied before the list it belongs to is replaced; matching by file finds the scene
  // again when its position has shifted.
  const std::string keep = selection() ? selection()->file : std::string();
  scenes = scenes_list(engine());
  selected = -1;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (!keep.empty() && scenes[i].file == keep) selected = int(i);
  // The last page can vanish: with 7 scenes, page 1 becomes page 0 once one is gone.
  page = std::clamp(page, 0, pageCount() - 1);
}

void gui_layer_scenes::refreshPanel() {
  gui_layer::refreshPanel();
  World& w = world();
  for (int k = 0; k < int(cells.size()); ++k)
    if (auto* c = w.get<gui_sceneCell>(cells[size_t(k)])) {
      // Cell 2 of page 1 stands for scene 8. Cells past the end of the list are given -1 and no
      // scene, which hides them.
      const int index = page * kSceneCellsPerPage + k;
      const bool shown = index < int(scenes.size());
      c->show(shown ? index : -1, shown ? &scenes[size_t(index)] : nullptr, index == selected);
    }
  const bool chosen = selection() != nullptr;
  if (auto* b = findWidget<gui_layer_scenes_bLoad>()) b->isActive = chosen;
  if (auto* b = findWidget<gui_layer_scenes_bDelete>()) b->isActive = chosen;
  const bool paged = pageCount() > 1;
  if (auto* b = findWidget<gui_layer_scenes_bPrev>()) {
    b->visible = paged;
    b->isActive = paged && page > 0;
  }
  if (auto* b = findWidget<gui_layer_scenes_bNext>()) {
    b->visible = paged;
    b->isActive = paged && page + 1 < pageCount();
  }
  // The column is drawn from a cached image, which would otherwise keep showing the old state.
  game().invalidatePanelImage();
}

void gui_layer_scenes::selectCell(int cell) {
  const int index = page * kSceneCellsPerPage + cell;
  if (index < 0 || index >= int(scenes.size())) return;
  selected = index;
  refreshPanel();
}

void gui_layer_scenes::turnPage(int step) {
  page = std::clamp(page + step, 0, pageCount() - 1);
  refreshPanel();
}

void gui_layer_scenes::askName() {
  Engine& e = engine();
  const Handle self = handle();
  // The answer comes later, when the panel may be closed, so the lambda keeps a handle instead of
  // a pointer. The name is cleaned before the existence test, so the test and the save concern the
  // same file.
  e.dialogs().prompt(kSceneNamePrompt, scenes_suggestName(e), [&e, self](const std::string& typed) {
    auto* p = e.world().get<gui_layer_scenes>(self);
    if (!p) return;
    const std::string name = scenes_cleanName(typed);
    std::error_code ec;
    if (name.empty()) {
      toast(e, "no name given");
    } else if (std::filesystem::exists(scenes_fileOf(e, name), ec)) {
      p->pendingName = name;
      p->saveQuestion = e.dialogs().ask("Replace scene " + name + "?");
    } else {
      p->saveAs(name);
    }
  });
}

void gui_layer_scenes::saveAs(const std::string& name) {
  // The file is written behind the frame: "saved" is shown once the disk has it, and a failure
  // instead of it.
  const Handle panel = handle();
  // The result is announced even when the panel has closed meanwhile; only the new selection needs
  // the panel.
  scenes_saveBehind(world(), scenes_fileOf(engine(), name), [panel, name](World& w, bool ok, const std::string& why) {
    Engine& e = w.engine();
    if (!ok) {
      e.dialogs().message("Scene not saved: " + why);
      return;
    }
    toast(e, "saved: " + name);
    if (gui_layer_scenes* p = w.get<gui_layer_scenes>(panel)) p->showSaved(scenes_fileOf(e, name));
  });
}

void gui_layer_scenes::showSaved(const std::string& file) {
  scenes = scenes_list(engine());
  selected = -1;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].file == file) selected = int(i);
  if (selected >= 0) page = selected / kSceneCellsPerPage;
  refreshPanel();
}

void gui_layer_scenes::askLoad() {
  const StoredScene* s = selection();
  if (!s) return;
  if (world().count<map>() > 0) {
    // A question still open is not asked again; onDialog sets the id back to -1 once it is
    // answered.
    if (loadQuestion < 0) loadQuestion = engine().dialogs().ask(kReplaceQuestion);
    return;
  }
  const std::string file = s->file;
  if (logic_scenes* k = sceneKeeper(world())) k->load(file);
  else scenes_load(world(), file);
}

void gui_layer_scenes::askDelete() {
  const StoredScene* s = selection();
  if (s && deleteQuestion < 0) deleteQuestion = engine().dialogs().ask(kDeleteQuestionStart + s->name + "?");
}

// Answers are matched by id, and a stored id of -1 matches none, so answers to other dialogs pass
// by. Only the result 1 counts as yes; any other just ends the question.
void gui_layer_scenes::onDialog(const DialogAnswer& a) {
  gui_layer::onDialog(a);
  Engine& e = engine();
  const bool yes = question_async_dialog(e, a.id) == 1;
  if (saveQuestion >= 0 && a.id == saveQuestion) {
    saveQuestion = -1;
    if (yes) saveAs(pendingName);
    // Cleared only after saveAs, which takes it by reference and keeps its own copy for the
    // callback.
    pendingName.clear();
  } else if (loadQuestion >= 0 && a.id == loadQuestion) {
    loadQuestion = -1;
    if (const StoredScene* s = selection(); s && yes) {
      const std::string file = s->file;
      if (logic_scenes* k = sceneKeeper(world())) k->load(file);
      else scenes_load(world(), file);
    }
  } else if (deleteQuestion >= 0 && a.id == deleteQuestion) {
    deleteQuestion = -1;
    if (const StoredScene* s = selection(); s && yes) {
      // The name is copied first: reloadList replaces the list that s points into, and the toast
      // still needs it. Clearing the selection keeps reloadList from looking for the deleted file.
      const std::string name = s->name;
      scenes_delete(*s);
      selected = -1;
      reloadList();
      refreshPanel();
      toast(e, "deleted: " + name);
    }
  }
}

void gui_layer_scenes::onDraw(int camera) {
  gui_layer::onDraw(camera);
  if (camera != 1 || pageCount() <= 1) return;
  Renderer& r = renderer();
  r.setColor(colors::white);
  r.setAlign(HAlign::Center, VAlign::Middle);
  r.drawText(centreX(), kPageY, std::to_string(page + 1) + " / " + std::to_string(pageCount()));
  // The renderer keeps its alignment and colour, so they are put back for whatever draws next.
  r.setAlign(HAlign::Left, VAlign::Top);
  r.setColor(colors::black);
}

void gui_layer_scenes::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  nlohmann::json list = nlohmann::json::array();
  for (const StoredScene& s : scenes) list.push_back({{"name", s.name}, {"lastSession", s.lastSession}});
  out["scenes"] = list;
  out["page"] = page;
  out["selected"] = selected;
}

gui_layer_scenes* scenesPanel(World& world) {
  gui_layer* p = currentPanel(world);
  // The class test makes the cast valid; with another panel current the result is nullptr, and
  // clicks that go through panelOf do nothing more.
  return p && p->is<gui_layer_scenes>() ? static_cast<gui_layer_scenes*>(p) : nullptr;
}

// --- the cells --------------------------------------------------------------------------------

void gui_sceneCell::onCreate() {
  sprite = engine().images().find("spr_scene_cell");
  gui_button::onCreate();
  sceneIndex = -1;
  visible = false;
  isActive = 0;
}

// The panel calls this for its cells at each refreshPanel, so the thumbnail is read from disk
// every time, also when only the selection changed.
void gui_sceneCell::show(int index, const StoredScene* scene, bool isSelected) {
  sceneIndex = scene ? index : -1;
  visible = scene != nullptr;
  isActive = scene ? 1 : 0;
  frame = isSelected ? 1.0f : 0.0f;
  // A name wider than the card shows cut, with "...", in the label's font.
  std::string shown = scene ? scene->name : std::string();
  Fonts& fonts = engine().fonts();
  const FontId font = state().font_label;
  const float room = bbox().w - 2 * kNameMargin;
  if (float(fonts.width(font, shown)) > room) {
    // Measured with the dots included, so the shortened name fits together with them.
    while (!shown.empty() && float(fonts.width(font, shown + "...")) > room) {
      // A whole character at a time: a name from the folder may be any UTF-8.
      do shown.pop_back();
      while (!shown.empty() && (uint8_t(shown.back()) & 0xC0) == 0x80);
    }
    shown += "...";
  }
  // The member name holds the text as shown, already cut, so the label is laid out again only when
  // that text changes.
  if (shown != name || (scene && text != shown)) {
    name = shown;
    if (!name.empty()) label(*this, name);
  }
  // Has to follow label, which switches the text on.
  text_enable = 0;  // the name is drawn under the picture, not across the card
  // Cleared first, so a cell whose scene has no readable picture does not keep the previous one.
  thumb = kNone;
  if (!scene) return;
  Image img;
  std::string why;
  if (ImageStore::loadPng(scene->thumb, kThumbW, kThumbH, kThumbMaxBytes, img, why)) {
    // Named by cell and not by scene, so turning pages goes on using the same six names.
    img.name = "scene_thumb_" + std::to_string(cell);
    thumb = engine().images().add(std::move(img));
  }
}

void gui_sceneCell::onClick() {
  gui_button::onClick();
  if (gui_layer_scenes* p = panelOf(world())) p->selectCell(cell);
}

void gui_sceneCell::onDraw(int camera) {
  gui_button::onDraw(camera);
  if (!drawsInCamera(camera) || !visible) return;
  if (thumb != kNone)
    renderer().drawSprite(thumb, 0, x, y + kThumbOffsetY, kThumbScale, kThumbScale, 0, colors::white, alpha);
  if (!name.empty()) drawLabelAt(x, y + kNameOffsetY);
}

void gui_sceneCell::dump(nlohmann::json& out) const {
  gui_button::dump(out);
  out["cell"] = cell;
  out["sceneIndex"] = sceneIndex;
  out["name"] = name;
  out["thumb"] = thumb != kNone;
}

// --- the buttons ------------------------------------------------------------------------------

void gui_layer_scenes_bSave::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kSaveScale;
  label(*this, "Save");
}

void gui_layer_scenes_bSave::onClick() {
  gui_button::onClick();
  if (gui_layer_scenes* p = panelOf(world())) p->askName();
}

void gui_layer_scenes_bLoad::onCreate() {
  gui_button::onCreate();
  halfButton(*this, "Load");
}

void gui_layer_scenes_bLoad::onClick() {
  gui_button::onClick();
  if (gui_layer_scenes* p = panelOf(world())) p->askLoad();
}

void gui_layer_scenes_bDelete::onCreate() {
  gui_button::onCreate();
  halfButton(*this, "Delete");
}

void gui_layer_scenes_bDelete::onClick() {
  gui_button::onClick();
  if (gui_layer_scenes* p = panelOf(world())) p->askDelete();
}

void gui_layer_scenes_bPrev::onCreate() {
  sprite = engine().images().find("spr_button_square");
  gui_button::onCreate();
  pageButton(*this, "<");
}

void gui_layer_scenes_bPrev::onClick() {
  gui_button::onClick();
  // turnPage keeps the result within the pages, so a click on the first page changes nothing.
  if (gui_layer_scenes* p = panelOf(world())) p->turnPage(-1);
}

void gui_layer_scenes_bNext::onCreate() {
  sprite = engine().images().find("spr_button_square");
  gui_button::onCreate();
  pageButton(*this, ">");
}

void gui_layer_scenes_bNext::onClick() {
  gui_button::onClick();
  if (gui_layer_scenes* p = panelOf(world())) p->turnPage(1);
}

}  // namespace tess
