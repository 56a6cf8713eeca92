/*
 * Builds the mover panel and decides from the state of the tool which of its rows can be used. The
 * user picks an item, draws a path, ticks an end mode, sets a speed and saves; refreshPanel opens
 * these steps in turn. The path itself lives in logic_createMovinator, which reads the picked
 * item, end mode and speed back from this panel when saving. Widgets are held by handle, so each
 * read copes with a widget that is gone.
 */
#include "logic/MoverPanel.h"

#include <nlohmann/json.hpp>

#include "items/Item.h"
#include "logic/Mover.h"
#include "logic/PanelRows.h"
#include "ui/Messages.h"

namespace tess {

namespace {

// Rows of the column, top to bottom, between the top bar and the title.
constexpr float kPickY = 250, kCreateY = 335;
// The three boxes sit at 415, 467 and 519, which leaves 86 before the slider at 605.
constexpr float kFirstBoxY = 415, kBoxStep = 52;
constexpr float kSpeedY = 605, kFinishY = 700;
constexpr float kBoxOffsetX = 75;  // the boxes right of the centre, their captions to their left

constexpr float kDefaultSpeed = 0.4f;
constexpr const char* kPathHint = "draw mover path";

// A box that no longer exists counts as unticked, so it adds nothing to endMode and blocks no
// other box.
int ticked(World& w, Handle box) {
  const gui_checkBox* c = w.get<gui_checkBox>(box);
  return c ? c->checkBoxState : 0;
}

}  // namespace

// --- the panel ----------------------------------------------------------------------------

void gui_layer_element_logic_mov::onCreate() {
  gui_layer::onCreate();
  const float cx = centreX(), bx = centreX() + kBoxOffsetX;
  bSelectId = addWidget<gui_layer_element_logic_mov_bSelectId>(cx, kPickY)->handle();
  bCreatePath = addWidget<gui_layer_element_logic_mov_bCreatePath>(cx, kCreateY)->handle();
  rClosed = addWidget<gui_layer_element_logic_mov_rClosed>(bx, kFirstBoxY)->handle();
  rBounce = addWidget<gui_layer_element_logic_mov_rBounce>(bx, kFirstBoxY + kBoxStep)->handle();
  rRestart = addWidget<gui_layer_element_logic_mov_rRestart>(bx, kFirstBoxY + 2 * kBoxStep)->handle();
  sSpeed = addWidget<gui_layer_element_logic_mov_sSpeed>(cx, kSpeedY)->handle();
  bFinishPath = addWidget<gui_layer_element_logic_mov_bFinishPath>(cx, kFinishY)->handle();
}

map_item* gui_layer_element_logic_mov::picked() const {
  const auto* b = world().get<gui_itemPickButton>(bSelectId);
  return b ? b->picked() : nullptr;
}

int gui_layer_element_logic_mov::endMode() const {
  World& w = world();
  // With one box ticked the sum is its weight: Loop alone gives 0 * 1 + 1 * 2 + 0 * 3 = 2, and no
  // tick gives 0. The result is unambiguous only while at most one is ticked, since restart and
  // loop together would give 3, the value of oscillate. refreshPanel keeps to that rule.
  return ticked(w, rRestart) * 1 + ticked(w, rClosed) * 2 + ticked(w, rBounce) * 3;
}

float gui_layer_element_logic_mov::speed() const {
  const gui_slider* s = world().get<gui_slider>(sSpeed);
  return s ? float(s->slider_value) : kDefaultSpeed;
}

void gui_layer_element_logic_mov::refreshPanel() {
  gui_layer::refreshPanel();
  World& w = world();
  const logic_createMovinator* tool = createMovinator(w);
  const bool isPicked = picked() != nullptr;
  // The path needs at least six points before the boxes, the slider and the save button open up.
  const bool pathOk = tool && tool->pointCount() > 5;
  // With Loop ticked, i = 0 finds the other two off and Loop stays usable so that it can be
  // unticked; i = 1 and i = 2 both find Loop ticked and are switched off.
  const Handle boxes[3] = {rClosed, rBounce, rRestart};
  for (int i = 0; i < 3; ++i) {
    // A ticked box must be unticked before another can be ticked.
    const bool othersOff = !ticked(w, boxes[(i + 1) % 3]) && !ticked(w, boxes[(i + 2) % 3]);
    panelRow_setActive(w, boxes[i], othersOff && isPicked && pathOk);
  }
  // Picking and drawing exclude each other: the pick button is active only until an item is
  // picked, the path button only afterwards.
  panelRow_setActive(w, bSelectId, !isPicked);
  panelRow_setActive(w, bCreatePath, isPicked);
  panelRow_setActive(w, sSpeed, isPicked && pathOk);
  panelRow_setActive(w, bFinishPath, isPicked && pathOk);
}

void gui_layer_element_logic_mov::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  out["endMode"] = endMode();
}

gui_layer_element_logic_mov* moverPanel(World& world) {
  // The class is checked before the cast, as the current panel may be any gui_layer or none.
  gui_layer* p = currentPanel(world);
  return p && p->is<gui_layer_element_logic_mov>() ? static_cast<gui_layer_element_logic_mov*>(p) : nullptr;
}

// --- widgets ------------------------------------------------------------------------------

void gui_layer_element_logic_mov_bCreatePath::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kLogicButtonScale;
  panelRow_label(*this, "Create Path");
}

void gui_layer_element_logic_mov_bCreatePath::onClick() {
  gui_button::onClick();
  // The hand sweeps through the middle of the view, wherever the camera looks now.
  const Rect& v = engine().camera(0).view;
  // The hand moves between 44% and 56% of the view on both axes: for a view at x = 200 that is
  // 1000 wide, from 640 to 760.
  draw_userhelp_hand(engine(), v.x + 0.44f * v.w, v.y + 0.44f * v.h, v.x + 0.56f * v.w, v.y + 0.56f * v.h, 3 * R,
                     kPathHint);
  panelRow_label(*this, "Reset Path");
  // The path must begin before the refresh. The new path is empty, so refreshPanel then reads a
  // count of 0 and closes the rows that need a drawn path.
  if (logic_createMovinator* tool = createMovinator(world())) tool->beginPath();
  refreshCurrentPanel(world());
}

void gui_moverEndBox::setCaption(const char* caption, int on) {
  checkBox_text = caption;
  checkBox_text_enable = 1;
  checkBoxState = on;
  // The state is written directly, so the image has to be brought into line with it by hand.
  syncImage();
}

void gui_layer_element_logic_mov_rClosed::onCreate() {
  gui_moverEndBox::onCreate();
  setCaption("Loop", 1);
}

void gui_layer_element_logic_mov_rBounce::onCreate() {
  gui_moverEndBox::onCreate();
  setCaption("oscillate", 0);
}

void gui_layer_element_logic_mov_rRestart::onCreate() {
  gui_moverEndBox::onCreate();
  setCaption("restart", 0);
}

void gui_layer_element_logic_mov_sSpeed::onCreate() {
  // The default lies above the range: the slider starts at its top, 0.4.
  panelRow_slider(*this, kMoverSpeedRange.lo, kMoverSpeedRange.hi, 1, "Speed: ");
  // Unlike in the buttons, the base onCreate comes last, because it makes the slider from the
  // range and default set above.
  gui_slider::onCreate();
}

void gui_layer_element_logic_mov_bFinishPath::onCreate() {
  gui_button::onCreate();
  xscale = yscale = kLogicButtonScale;
  panelRow_label(*this, "Save Mover");
}

void gui_layer_element_logic_mov_bFinishPath::onClick() {
  gui_button::onClick();
  World& w = world();
  // Saving reads the picked item and options from the open panel, so it must come before the panel
  // is replaced below.
  if (logic_createMovinator* tool = createMovinator(w)) tool->saveMover();
  toast(engine(), "Done");
  if (gui_layer* p = currentPanel(w)) panelRow_reopen(*p);
}

}  // namespace tess
