#include "items/ItemClasses.h"

#include "items/Item.h"
#include "items/ItemButton.h"
#include "items/ItemGrid.h"
#include "items/PhysicsObject.h"
#include "items/PhysicsObjectPanel.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

void registerItemClasses(ClassRegistry& r) {
  r.add<map_item, map>("map_item");
  r.add<map_item_box2D, map_item>("map_item_box2D");
  r.add<map_item_box2D_box1, map_item_box2D>("map_item_box2D_box1");
  r.add<map_item_box2D_box2, map_item_box2D>("map_item_box2D_box2");
  r.add<map_item_box2D_box3, map_item_box2D>("map_item_box2D_box3");
  r.add<map_item_box2D_triangle1, map_item_box2D>("map_item_box2D_triangle1");
  r.add<map_item_box2D_triangle2, map_item_box2D>("map_item_box2D_triangle2");
  r.add<map_item_box2D_circle, map_item_box2D>("map_item_box2D_circle");
  r.add<map_item_box2D_boat, map_item_box2D>("map_item_box2D_boat");
  r.add<map_item_box2D_bob, map_item_box2D>("map_item_box2D_bob");

  // The item grid and button that the item panels share, then the physics-objects panel.
  r.add<gui_itemGrid, gui_grid>("gui_itemGrid");
  r.add<gui_itemButton, gui_gridButton>("gui_itemButton");
  r.add<gui_layer_element_item_box2D, gui_layer>("gui_layer_element_item_box2D");
  r.add<gui_layer_element_item_box2D_gItems, gui_itemGrid>("gui_layer_element_item_box2D_gItems");
  r.add<gui_layer_element_item_box2D_bItems, gui_itemButton>("gui_layer_element_item_box2D_bItems");
  r.add<gui_layer_element_item_box2D_sDensity, gui_slider>("gui_layer_element_item_box2D_sDensity");
  r.add<gui_layer_element_item_box2D_sFriction, gui_slider>("gui_layer_element_item_box2D_sFriction");
  r.add<gui_layer_element_item_box2D_sRestitution, gui_slider>("gui_layer_element_item_box2D_sRestitution");
  r.add<gui_layer_element_item_box2D_sSpeedX, gui_slider>("gui_layer_element_item_box2D_sSpeedX");
  r.add<gui_layer_element_item_box2D_sSpeedY, gui_slider>("gui_layer_element_item_box2D_sSpeedY");
  r.add<gui_layer_element_item_box2D_sAngSpeed, gui_slider>("gui_layer_element_item_box2D_sAngSpeed");
  r.add<gui_layer_element_item_box2D_sRotation, gui_slider>("gui_layer_element_item_box2D_sRotation");
}

}  // namespace tess
