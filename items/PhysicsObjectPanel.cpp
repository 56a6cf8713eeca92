#include "items/PhysicsObjectPanel.h"

#include <array>
#include <nlohmann/json.hpp>

namespace tess {

namespace {

// clang-format off
constexpr std::array<PhysicsSliderInfo, kPhysicsSliderCount> kSliders = {{
  {"gui_layer_element_item_box2D_sDensity",     "Weight (Density): ", 0.1,  5,   0.5},
  {"gui_layer_element_item_box2D_sFriction",    "Friction: ",         0.1,  5,   0.8},
  {"gui_layer_element_item_box2D_sRestitution", "Elastic Value: ",    0,    1,   0.1},
  {"gui_layer_element_item_box2D_sSpeedX",      "X Speed: ",          -50,  50,  0},
  {"gui_layer_element_item_box2D_sSpeedY",      "Y Speed: ",          -50,  50,  0},
  {"gui_layer_element_item_box2D_sAngSpeed",    "Rotation Speed: ",   -500, 500, 0},
  // The start angle, as the direction sliders of the other panels give it.
  {"gui_layer_element_item_box2D_sRotation",    "Rotation: ",         0,    360, 0},
}};
// clang-format on

// The column: the item button in the top of the widget area (y 230 to 820), the sliders
// stacked below it down to the bottom of that area, each with its label above the track.
constexpr float kButtonY = 288;
constexpr float kButtonScale = 0.72f;  // 115 of the frame's 160 pixels: room for seven sliders
constexpr float kFirstSliderY = 400;
constexpr float kSliderStep = 70;

template <int K>
Handle addSlider(gui_layer& p, float y) {
  return p.addWidget<gui_physicsSlider<K>>(p.centreX(), y)->handle();
}

template <int... Ks>
void addSliders(gui_layer& p, std::array<Handle, kPhysicsSliderCount>& out, std::integer_sequence<int, Ks...>) {
  ((out[size_t(Ks)] = addSlider<Ks>(p, kFirstSliderY + kSliderStep * float(Ks))), ...);
}

}  // namespace

std::span<const PhysicsSliderInfo> physicsSliders() { return kSliders; }

void gui_layer_element_item_box2D::onCreate() {
  gui_layer::onCreate();
  auto* b = addWidget<gui_layer_element_item_box2D_bItems>(centreX(), kButtonY);
  b->xscale = b->yscale = kButtonScale;
  b->updateIcon();  // fitted to the button as it is drawn
  bItems = b->handle();
  // The grid is the button's; listed with the panel's widgets so the panel knows all it shows.
  if (b->grid) gui_instances.push_back(b->grid);
  addSliders(*this, sliders, std::make_integer_sequence<int, kPhysicsSliderCount>{});
}

gui_slider* gui_layer_element_item_box2D::slider(int index) const {
  if (index < 0 || index >= kPhysicsSliderCount) return nullptr;
  return world().get<gui_slider>(sliders[size_t(index)]);
}

bool gui_layer_element_item_box2D::anyKnobReleased() const {
  for (int i = 0; i < kPhysicsSliderCount; ++i)
    if (const gui_slider* s = slider(i); s && s->knobReleased) return true;
  return false;
}

void gui_layer_element_item_box2D::dump(nlohmann::json& out) const {
  gui_layer::dump(out);
  out["bItems"] = bItems.packed();
}

void gui_layer_element_item_box2D_gItems::onCellChosen() {
  gui_itemGrid::onCellChosen();
  gui_layer_element_item_box2D* p = physicsObjectPanel(world());
  if (!p) return;
  const std::string cls = cellClass(grid_currentId);
  if (!cls.empty()) p->spawnObject_Id = cls;
  if (auto* b = world().get<gui_itemButton>(p->bItems)) b->updateIcon();
}

std::string gui_layer_element_item_box2D_bItems::chosenItem() const {
  const gui_layer_element_item_box2D* p = physicsObjectPanel(world());
  return p ? p->spawnObject_Id : std::string();
}

gui_layer_element_item_box2D* physicsObjectPanel(World& world) {
  gui_layer* p = currentPanel(world);
  return p && p->is<gui_layer_element_item_box2D>() ? static_cast<gui_layer_element_item_box2D*>(p) : nullptr;
}

}  // namespace tess
