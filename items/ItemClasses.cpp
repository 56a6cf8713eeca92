/*
 * Enters the item elements, their panels and the panels' widgets in the class registry, each under
 * a text name and with the class it counts as a kind of. Code can then go from a string to a class
 * and ask about its ancestry: the creator finds the class it produces by a stored name, and makes
 * it only if the registry says it descends from map_item_box2D. A parent that is itself added here
 * stands above its children.
 */
#include "items/ItemClasses.h"

#include "items/Item.h"
#include "items/ItemBomb.h"
#include "items/ItemBombPanel.h"
#include "items/ItemButton.h"
#include "items/ItemCreator.h"
#include "items/ItemCreatorPanel.h"
#include "items/ItemEngine.h"
#include "items/ItemEnginePanel.h"
#include "items/ItemGrid.h"
#include "items/PhysicsObject.h"
#include "items/PhysicsObjectPanel.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

// Parent and name are given by hand beside the class, so a class that is renamed or gets a new
// base needs its line changed as well.
void registerItemClasses(ClassRegistry& r) {
  r.add<map_item, map>("map_item");
  r.add<map_item_box2D, map_item>("map_item_box2D");
  // The eight concrete shapes hang under map_item_box2D, and that link is what the creator's
  // produce and loadScene test: an object entered outside this branch could not be a creator's
  // product. The names are data too. A creator saves its choice as this text, so after a rename an
  // older scene holds a name that finds no class, and loading reports a failure.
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

  // The utility items: the engine and the creator, each with its panel.
  r.add<gui_itemCheckBox, gui_checkBox>("gui_itemCheckBox");
  r.add<map_item_utils_engine, map_item>("map_item_utils_engine");
  r.add<gui_layer_element_item_utils_engine, gui_layer>("gui_layer_element_item_utils_engine");
  r.add<gui_layer_element_item_utils_engine_fixedAngle, gui_itemCheckBox>("gui_layer_element_item_utils_engine_fixedAngle");
  r.add<gui_layer_element_item_utils_engine_fixedX, gui_itemCheckBox>("gui_layer_element_item_utils_engine_fixedX");
  r.add<gui_layer_element_item_utils_engine_fixedY, gui_itemCheckBox>("gui_layer_element_item_utils_engine_fixedY");
  r.add<gui_layer_element_item_utils_engine_angle, gui_slider>("gui_layer_element_item_utils_engine_angle");
  r.add<gui_layer_element_item_utils_engine_force, gui_slider>("gui_layer_element_item_utils_engine_force");

  // The parent is map, not map_item as for the engine and the bomb: the creator has no body and
  // derives from map directly.
  r.add<map_item_utils_creator, map>("map_item_utils_creator");
  // The creator puts this exact string in par_gui_id to name its panel, so the two spellings must
  // agree.
  r.add<gui_layer_element_item_utils_creator, gui_layer>("gui_layer_element_item_utils_creator");
  // An alias for an instance of gui_captionCheckBox. That template layer has no entry, so the
  // parent given is the nearest class that has one.
  r.add<gui_layer_element_item_utils_creator_rDie, gui_itemCheckBox>("gui_layer_element_item_utils_creator_rDie");
  r.add<gui_layer_element_item_utils_creator_gItems, gui_itemGrid>("gui_layer_element_item_utils_creator_gItems");
  r.add<gui_layer_element_item_utils_creator_bItems, gui_itemButton>("gui_layer_element_item_utils_creator_bItems");
  // The five sliders are instances of one template and differ only in its index, yet each is a C++
  // type of its own and so needs its own line and name.
  r.add<gui_layer_element_item_utils_creator_sTimer, gui_slider>("gui_layer_element_item_utils_creator_sTimer");
  r.add<gui_layer_element_item_utils_creator_sDTimer, gui_slider>("gui_layer_element_item_utils_creator_sDTimer");
  r.add<gui_layer_element_item_utils_creator_sAngSpd, gui_slider>("gui_layer_element_item_utils_creator_sAngSpd");
  r.add<gui_layer_element_item_utils_creator_sSpd, gui_slider>("gui_layer_element_item_utils_creator_sSpd");
  r.add<gui_layer_element_item_utils_creator_sDir, gui_slider>("gui_layer_element_item_utils_creator_sDir");

  // The bomb and its panel.
  r.add<map_item_utils_bomb, map_item>("map_item_utils_bomb");
  r.add<gui_layer_element_item_utils_bomb, gui_layer>("gui_layer_element_item_utils_bomb");
  r.add<gui_layer_element_item_utils_bomb_rWater, gui_itemCheckBox>("gui_layer_element_item_utils_bomb_rWater");
  r.add<gui_layer_element_item_utils_bomb_rKiller, gui_itemCheckBox>("gui_layer_element_item_utils_bomb_rKiller");
  r.add<gui_layer_element_item_utils_bomb_rColl, gui_itemCheckBox>("gui_layer_element_item_utils_bomb_rColl");
  r.add<gui_layer_element_item_utils_bomb_rImEx, gui_itemCheckBox>("gui_layer_element_item_utils_bomb_rImEx");
  r.add<gui_layer_element_item_utils_bomb_sTimer, gui_slider>("gui_layer_element_item_utils_bomb_sTimer");
  r.add<gui_layer_element_item_utils_bomb_sRadius, gui_slider>("gui_layer_element_item_utils_bomb_sRadius");
  r.add<gui_layer_element_item_utils_bomb_sNumber, gui_slider>("gui_layer_element_item_utils_bomb_sNumber");
  r.add<gui_layer_element_item_utils_bomb_gColor, gui_colorGrid>("gui_layer_element_item_utils_bomb_gColor");
  // The direct C++ base is an instance of gui_colorPickerButton; the parent given is
  // gui_colorButton, the type by which the bomb panel looks the button up.
  r.add<gui_layer_element_item_utils_bomb_bColor, gui_colorButton>("gui_layer_element_item_utils_bomb_bColor");
}

}  // namespace tess
