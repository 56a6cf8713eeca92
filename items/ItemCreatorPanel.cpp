/*
 * Builds the creator's panel and keeps track of which object class is chosen. The sliders come
 * from one table, indexed by CreatorSliderIndex. A choice in the grid is stored as a class name in
 * the item button, from where the creator's applyPanel copies it; loadPanel writes it back when a
 * creator's settings are shown.
 */
#include "items/ItemCreatorPanel.h"

#include <nlohmann/json.hpp>

#include "items/ItemCreator.h"

namespace tess {

namespace {

// One slider's caption, limits and starting value; the rows must stand in the order of
// CreatorSliderIndex.
struct CreatorSliderInfo {
  const char* text;
  double min, max, def;
};

// clang-format off
constexpr CreatorSliderInfo kSliders[kCreatorSliderCount] = {
  {"Timer: ",          kCreatorTimerRange.lo,      kCreatorTimerRange.hi,      3},
  {"Lifetime: ",       kCreatorDeathTimerRange.lo, kCreatorDeathTimerRange.hi, 5},
  {"Rotation Speed: ", kCreatorAngSpdRange.lo,     kCreatorAngSpdRange.hi,     0},
  {"Speed: ",          kCreatorSpdRange.lo,        kCreatorSpdRange.hi,        10},
  // The launch direction, as the direction sliders of the other panels give it.
  {"Rotation: ",       kCreatorDirRange.lo,        kCreatorDirRange.hi,        0},
};
// clang-format on

// One column in the widget area (y 230 to 820): the check box, the item button, the sliders.
constexpr float kDieY = 258;
// The check box adds another 25 in its own onCreate, so it ends up 45 right of the centre.
constexpr float kDieColumnOffset = 20;
constexpr float kButtonY = 342;
constexpr float kButtonScale = 0.56f;
// Five sliders reach y = 466 + 4 * 74 = 762; a sixth would lie at 836, below the widget area.
constexpr float kFirstSliderY = 466, kSliderStep = 74;

template <int K>
Handle addSlider(gui_layer& p, float y) {
  return p.addWidget<gui_creatorSlider<K>>(p.centreX(), y)->handle();
}

// The comma fold runs left to right, so the sliders are created from top to bottom.
template <int... Ks>
void addSliders(gui_layer& p, std::array<Handle, kCreatorSliderCount>& out, std::integer_sequence<int, Ks...>) {
  ((out[size_t(Ks)] = addSlider<Ks>(p, kFirstSliderY + kSliderStep * float(Ks))), ...);
}

}  // namespace

template <int K>
void gui_creatorSlider<K>::onCreate() {
  const CreatorSliderInfo& s = kSliders[K];
  // The settings are defined before the base's creation runs, so that it finds them in place.
  defineSlider(s.min, s.max, s.def, s.text);
  gui_slider::onCreate();
}

// The body of onCreate is visible only in this source file, so each index needs its instantiation
// here; without it, other sources that use the class would fail to link.
template class gui_creatorSlider<kCreatorTimer>;
template class gui_creatorSlider<kCreatorDTimer>;
template class gui_creatorSlider<kCreatorAngSpd>;
template class gui_creatorSlider<kCreatorSpd>;
template class gui_creatorSlider<kCreatorDir>;

// --- the panel ----------------------------------------------------------------------------

void gui_layer_element_item_utils_creator::onCreate() {
  gui_layer::onCreate();
  rDie = addWidget<gui_layer_element_item_utils_creator_rDie>(centreX() + kDieColumnOffset, kDieY)->handle();
  auto* b = addWidget<gui_layer_element_item_utils_creator_bItems>(centreX(), kButtonY);
  // The button's creation has already fitted an icon at the earlier scale, hence the second
  // updateIcon after this change.
  b->xscale = b->yscale = kButtonScale;
  b->updateIcon();  // fitted to the button as it is drawn
  bItems = b->handle();
  // The grid is the button's; listed with the panel's widgets so the panel knows all it shows.
  if (b->grid) gui_instances.push_back(b->grid);
  addSliders(*this, sliders, std::make_integer_sequence<int, kCreatorSliderCount>{});
}

void gui_layer_element_item_utils_creator::refreshPanel() {
  gui_layer::refreshPanel();
  const gui_checkBox* d = die();
  // Only the slider's activity changes. Its value stays and is still applied, but has no effect
  // while creator_kill is 0.
  if (gui_slider* s = slider(kCreatorDTimer); s && d) s->isActive = d->checkBoxState ? 1 : 0;
}

gui_slider* gui_layer_element_item_utils_creator::slider(int i) const {
  if (i < 0 || i >= kCreatorSliderCount) return nullptr;
  return world().get<gui_slider>(sliders[size_t(i)]);
}

// --- item grid and button -------------------------------------------------------------------

void gui_layer_element_item_utils_creator_gItems::onCreate() {
  gui_itemGrid::onCreate();
  // Set after the base's creation so that these values stand. Eight cells take 8 * 140 = 1120 of
  // the 1200 wide view, and ten columns keep them in one row.
  grid_default_cell_w = grid_default_cell_h = kCreatorGridCell;
  grid_cellsX = 10;
}

void gui_layer_element_item_utils_creator_gItems::onCellChosen() {
  gui_itemGrid::onCellChosen();
  gui_layer_element_item_utils_creator* p = creatorPanel(world());
  if (!p) return;
  auto* b = p->items();
  if (!b) return;
  const std::string cls = cellClass(grid_currentId);
  // A cell without a class leaves the earlier choice in place.
  if (!cls.empty()) b->spawn_index = cls;
  b->updateIcon();
}

void gui_layer_element_item_utils_creator_bItems::onGridCreated(gui_grid& g) {
  gui_itemButton::onGridCreated(g);
  // The grid's current cell at creation: the square crate.
  if (g.is<gui_itemGrid>()) spawn_index = static_cast<gui_itemGrid&>(g).cellClass(g.grid_currentId);
}

void gui_layer_element_item_utils_creator_bItems::dump(nlohmann::json& out) const {
  gui_itemButton::dump(out);
  out["spawn_index"] = spawn_index;
}

gui_layer_element_item_utils_creator* creatorPanel(World& world) {
  gui_layer* p = currentPanel(world);
  // The type test guards the cast. With another panel current the result is nullptr, and
  // applyPanel and loadPanel then leave the creator's settings alone.
  return p && p->is<gui_layer_element_item_utils_creator>() ? static_cast<gui_layer_element_item_utils_creator*>(p)
                                                             : nullptr;
}

}  // namespace tess
