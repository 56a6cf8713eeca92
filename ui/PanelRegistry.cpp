/*
 * Keeps the menu tree of the panel column as constant tables and turns it into classes that can be
 * created by name. One table gives a panel its title, back target, placed class and help; smaller
 * tables hold the buttons of the menu panels and are matched to them by position. A new gui_layer
 * looks up its own row by class name in onCreate, while changing panels goes through the class
 * registry, so a panel's name has to agree in both. Registration has two steps: menu panels and
 * buttons first, then placeholders for the names still free once the concrete panels are in.
 */
#include "ui/PanelRegistry.h"

#include <array>
#include <utility>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "ui/MenuPanel.h"

namespace tess {

namespace {

// clang-format off
constexpr std::array kPanels = {
  //        class                                  title                    back                              places                   help                  help caption
  PanelInfo{"gui_layer_main",                     "Main",                  "return",                         "",                      "",                   ""},
  PanelInfo{"gui_layer_category_spawner",         "Main>Spawner",          "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_category_deSpawner",       "Main>Despawner",        "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_category_terrain",         "Main>Terrain",          "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_category_item",            "Main>Items",            "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_category_item_utils",      ">Item>Utils",           "gui_layer_category_item",        "",                      "",                   ""},
  PanelInfo{"gui_layer_category_logic",           "Main>Logic",            "gui_layer_main",                 "",                      "",                   ""},
  // The connectors go back to the main panel, not to the logic category.
  PanelInfo{"gui_layer_category_logic_con",       ">Logic>Connectors",     "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_element_spawner_source",   "Spawner>Source",        "gui_layer_category_spawner",     "map_spawner_source",    "spr_help_source",    "Tap the world to place a source"},
  PanelInfo{"gui_layer_element_static_rain",      "Spawner>Rain",          "gui_layer_category_spawner",     "",                      "spr_help_rain",      "Rain falls from the sky while it runs"},
  PanelInfo{"gui_layer_element_spawner_geo",      "Spawner>Geometry",      "gui_layer_category_spawner",     "map_spawner_geo",       "spr_help_geo",       "Tap the world to place a block of liquid"},
  PanelInfo{"gui_layer_element_deSpawner_box",    "Despawner>Box",         "gui_layer_category_deSpawner",   "map_deSpawner_box",     "spr_help_despawner", "Tap to place: it swallows liquid"},
  PanelInfo{"gui_layer_element_deSpawner_circle", "Despawner>Circle",      "gui_layer_category_deSpawner",   "map_deSpawner_circle",  "spr_help_despawner", "Tap to place: it swallows liquid"},
  PanelInfo{"gui_layer_element_terrain_dynamic",  "Terrain>Dynamic",       "gui_layer_category_terrain",     "",                      "spr_help_draw",      "Tap to place items, draw terrain"},
  PanelInfo{"gui_layer_element_terrain_static",   "Terrain>Static",        "gui_layer_category_terrain",     "",                      "spr_help_draw",      "Tap to place items, draw terrain"},
  PanelInfo{"gui_layer_element_terrain_edge",     "Terrain>Line",          "gui_layer_category_terrain",     "",                      "",                   ""},
  PanelInfo{"gui_layer_element_item_box2D",       "Item>Physics Objects",  "gui_layer_category_item",        "map_item_box2D_boat",   "spr_help_draw",      "Tap to place items, draw terrain"},
  PanelInfo{"gui_layer_element_item_utils_bomb",  "Item>Utils>Bomb",       "gui_layer_category_item_utils",  "map_item_utils_bomb",   "",                   ""},
  PanelInfo{"gui_layer_element_item_utils_engine","Item>Utils>Engine",     "gui_layer_category_item_utils",  "map_item_utils_engine", "spr_help_engine",    "Tap to place an engine that pushes"},
  PanelInfo{"gui_layer_element_item_utils_creator","Item>Utils>Creator",   "gui_layer_category_item_utils",  "map_item_utils_creator","spr_help_creator",   "Tap to place a creator of items"},
  PanelInfo{"gui_layer_element_worldsettings",    "Main>Physics Settings", "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_scenes",                   "Main>Scenes",           "gui_layer_main",                 "",                      "",                   ""},
  PanelInfo{"gui_layer_element_logic_mov",        "Logic>Mover",           "gui_layer_category_logic",       "",                      "spr_help_mover",     "Pick an item, then draw its path"},
  PanelInfo{"gui_layer_element_logic_rot",        "Logic>Rotator",         "gui_layer_category_logic",       "",                      "spr_help_rotator",   "Pick an item to make it turn"},
  PanelInfo{"gui_layer_element_logic_des",        "Logic>Destroyer",       "gui_layer_category_logic",       "",                      "",                   ""},
  PanelInfo{"gui_layer_element_logic_conDist",    ">Connector>Distance",   "gui_layer_category_logic_con",   "",                      "spr_help_conDist",   "Draw from item to item: distance"},
  PanelInfo{"gui_layer_element_logic_conMot",     ">Connector>Motor",      "gui_layer_category_logic_con",   "",                      "spr_help_conMot",    "Draw from item to item: motor"},
  PanelInfo{"gui_layer_element_logic_conRope",    ">Connector>Rope",       "gui_layer_category_logic_con",   "",                      "spr_help_conRope",   "Draw from item to item: rope"},
  PanelInfo{"gui_layer_element_logic_conFixed",   ">Connector>Line",       "gui_layer_category_logic_con",   "",                      "spr_help_conFixed",  "Draw from item to item: fixed line"},
};

// Menu panels come first in the registry.
constexpr size_t kMenuPanelCount = 8;

// The main menu fills the second column and leaves the last one empty; the category menus below do
// the reverse. The third column has to repeat a class name from kPanels exactly, since panels are
// found by name.
constexpr std::array kMainButtons = {
  MenuButtonInfo{"gui_layer_main_bSpawner",       "Spawner",          "gui_layer_category_spawner",      ""},
  MenuButtonInfo{"gui_layer_main_bDeSpawner",     "De-Spawner",       "gui_layer_category_deSpawner",    ""},
  MenuButtonInfo{"gui_layer_main_bTerrain",       "Terrain",          "gui_layer_category_terrain",      ""},
  MenuButtonInfo{"gui_layer_main_bItem",          "Items",            "gui_layer_category_item",         ""},
  MenuButtonInfo{"gui_layer_main_bLogic",         "Logic",            "gui_layer_category_logic",        ""},
  MenuButtonInfo{"gui_layer_main_bWorldsettings", "Physics Settings", "gui_layer_element_worldsettings", ""},
  // After the six of the menu tree: saved scenes.
  MenuButtonInfo{"gui_layer_main_bScenes",        "Scenes",           "gui_layer_scenes",                ""},
};
constexpr std::array kSpawnerButtons = {
  MenuButtonInfo{"gui_layer_category_spawner_bSource", "", "gui_layer_element_spawner_source", "spr_cat_Source"},
  MenuButtonInfo{"gui_layer_category_spawner_bRain",   "", "gui_layer_element_static_rain",    "spr_cat_Rain"},
  MenuButtonInfo{"gui_layer_category_spawner_bGeo",    "", "gui_layer_element_spawner_geo",    "spr_cat_Geo"},
};
constexpr std::array kDeSpawnerButtons = {
  MenuButtonInfo{"gui_layer_category_deSpawner_bBox",    "", "gui_layer_element_deSpawner_box",    "spr_cat_Box"},
  MenuButtonInfo{"gui_layer_category_deSpawner_bCircle", "", "gui_layer_element_deSpawner_circle", "spr_cat_Circle"},
};
constexpr std::array kTerrainButtons = {
  MenuButtonInfo{"gui_layer_category_terrain_bDynamic", "", "gui_layer_element_terrain_dynamic", "spr_cat_Dynamic"},
  MenuButtonInfo{"gui_layer_category_terrain_bStatic",  "", "gui_layer_element_terrain_static",  "spr_cat_Static"},
  MenuButtonInfo{"gui_layer_category_terrain_bEdge",    "", "gui_layer_element_terrain_edge",    "spr_cat_Edge"},
};
// The first button leads to another menu, not to an element panel. That menu's row in kPanels
// names this one as its back target, so the two stay in step only if both are edited.
constexpr std::array kItemButtons = {
  MenuButtonInfo{"gui_layer_category_item_bUtils", "", "gui_layer_category_item_utils", "spr_cat_Utils"},
  MenuButtonInfo{"gui_layer_category_item_bBox2D", "", "gui_layer_element_item_box2D",  "spr_cat_Box2D"},
};
constexpr std::array kUtilsButtons = {
  MenuButtonInfo{"gui_layer_category_item_utils_bBomb",    "", "gui_layer_element_item_utils_bomb",    "spr_cat_Bomb"},
  MenuButtonInfo{"gui_layer_category_item_utils_bEngine",  "", "gui_layer_element_item_utils_engine",  "spr_cat_Engine"},
  MenuButtonInfo{"gui_layer_category_item_utils_bCreator", "", "gui_layer_element_item_utils_creator", "spr_cat_Creator"},
};
// The last button opens the connectors menu, which has its own row in kPanels and its own button
// table, kConButtons.
constexpr std::array kLogicButtons = {
  MenuButtonInfo{"gui_layer_category_logic_bMov", "", "gui_layer_element_logic_mov",  "spr_cat_Mov"},
  MenuButtonInfo{"gui_layer_category_logic_bRot", "", "gui_layer_element_logic_rot",  "spr_cat_Rot"},
  MenuButtonInfo{"gui_layer_category_logic_bDes", "", "gui_layer_element_logic_des",  "spr_cat_Des"},
  MenuButtonInfo{"gui_layer_category_logic_bCon", "", "gui_layer_category_logic_con", "spr_cat_Con"},
};
constexpr std::array kConButtons = {
  MenuButtonInfo{"gui_layer_category_logic_con_bDist",  "", "gui_layer_element_logic_conDist",  "spr_cat_Dist"},
  MenuButtonInfo{"gui_layer_category_logic_con_bMot",   "", "gui_layer_element_logic_conMot",   "spr_cat_Mot"},
  MenuButtonInfo{"gui_layer_category_logic_con_bRope",  "", "gui_layer_element_logic_conRope",  "spr_cat_Rope"},
  MenuButtonInfo{"gui_layer_category_logic_con_bFixed", "", "gui_layer_element_logic_conFixed", "spr_cat_Fixed"},
};
// clang-format on

/// The buttons of each menu panel, in the order of kPanels.
constexpr std::array<std::span<const MenuButtonInfo>, kMenuPanelCount> kMenus = {
    kMainButtons, kSpawnerButtons, kDeSpawnerButtons, kTerrainButtons,
    kItemButtons, kUtilsButtons,   kLogicButtons,     kConButtons,
};

/// Every menu button, flat, so that each gets a class of its own.
constexpr size_t kButtonCount = kMainButtons.size() + kSpawnerButtons.size() + kDeSpawnerButtons.size() +
                                kTerrainButtons.size() + kItemButtons.size() + kUtilsButtons.size() +
                                kLogicButtons.size() + kConButtons.size();

// Joins the menus into one array at compile time, in the order of kMenus: the main menu's seven
// buttons take indices 0 to 6, the spawner's three take 7 to 9, and the connectors' four end the
// array at 24 to 27. The sizes must agree with kButtonCount. A menu added to kMenus but not to
// that sum would write past the array, which a constant expression rejects, so the build stops.
// One added only to the sum would leave entries with empty names at the end.
constexpr std::array<MenuButtonInfo, kButtonCount> allButtons() {
  std::array<MenuButtonInfo, kButtonCount> out{};
  size_t n = 0;
  for (auto menu : kMenus)
    for (const MenuButtonInfo& b : menu) out[n++] = b;
  return out;
}
constexpr auto kAllButtons = allButtons();

// One distinct C++ type per registered name: the class registry tells classes apart by type.
template <size_t I>
class gui_layer_menu_at final : public gui_layer_menu {};
template <size_t I>
class gui_menuButton_at final : public gui_menuButton {};
template <size_t I>
class gui_layer_placeholder_at final : public gui_layer {};

// Pairs type number Is with row Is of kPanels, which is right only while the menu panels fill the
// first kMenuPanelCount rows. The fold over the comma operator adds them in row order.
template <size_t... Is>
void addMenus(ClassRegistry& r, std::index_sequence<Is...>) {
  (r.add<gui_layer_menu_at<Is>, gui_layer>(std::string(kPanels[Is].cls)), ...);
}
// Takes the names from the flat array, so one index sequence covers the buttons of all menus.
template <size_t... Is>
void addButtons(ClassRegistry& r, std::index_sequence<Is...>) {
  (r.add<gui_menuButton_at<Is>, gui_button>(std::string(kAllButtons[Is].cls)), ...);
}
template <size_t I>
void addPlaceholder(ClassRegistry& r) {
  std::string name(kPanels[I].cls);
  // The test happens at run time, so a placeholder type is compiled for all 29 rows, even for
  // those whose name turns out to be taken.
  if (r.find(name) == kNoClass) r.add<gui_layer_placeholder_at<I>, gui_layer>(name);
}
template <size_t... Is>
void addPlaceholders(ClassRegistry& r, std::index_sequence<Is...>) {
  (addPlaceholder<Is>(r), ...);
}

}  // namespace

std::span<const PanelInfo> panelRegistry() { return kPanels; }

// Compares the whole name, case included, row by row. The pointer refers to the constant table, so
// it stays valid for the whole run and must not be freed.
const PanelInfo* panelInfo(std::string_view cls) {
  for (const PanelInfo& p : kPanels)
    if (p.cls == cls) return &p;
  // A class without a row is no error: gui_layer::onCreate then keeps its empty title, back target
  // and placed class.
  return nullptr;
}

// Uses the row number in kPanels as the index into kMenus. For example, "gui_layer_category_item"
// is row 4, and kMenus[4] is kItemButtons with its two buttons. Moving a menu row in one table
// without the other would give panels the wrong buttons.
std::span<const MenuButtonInfo> menuButtons(std::string_view panelCls) {
  for (size_t i = 0; i < kMenuPanelCount; ++i)
    if (kPanels[i].cls == panelCls) return kMenus[i];
  // Element panels lie beyond the searched rows, so they get an empty span, just like unknown
  // names.
  return {};
}

// Searches the flat array, so the caller needn't know which menu the button belongs to. The result
// is nullptr for a class that is not a menu button.
const MenuButtonInfo* menuButtonInfo(std::string_view buttonCls) {
  for (const MenuButtonInfo& b : kAllButtons)
    if (b.cls == buttonCls) return &b;
  return nullptr;
}

// Creates a panel directly, without an earlier panel to replace. It does not destroy a panel that
// already exists, so callers must keep to the rule of one panel at a time; changePanel is the way
// to switch.
gui_layer* openPanel(Engine& engine, const std::string& cls, float x, float y, LayerId layer) {
  ClassRegistry& reg = engine.registry();
  ClassId id = reg.find(cls);
  // An unknown name is caught before isA sees its id. The second test keeps the cast below valid:
  // "gui_layer_main_bSpawner", for instance, is a registered name but belongs to a button, so it
  // is refused.
  if (id == kNoClass || !reg.isA(id, ClassTag<gui_layer>::id)) {
    debugLog("no panel class " + cls);
    return nullptr;
  }
  return static_cast<gui_layer*>(engine.world().createByClass(id, x, y, layer));
}

// Has to run before registerPanelPlaceholders. Otherwise the menu names would still be free there
// and would go to plain panels without buttons.
void registerPanelClasses(ClassRegistry& r) {
  addMenus(r, std::make_index_sequence<kMenuPanelCount>{});
  addButtons(r, std::make_index_sequence<kButtonCount>{});
}

// Goes over all rows of kPanels, menus included, and relies on the names already taken. Call it
// after the concrete panels are registered, or a placeholder claims their names first.
void registerPanelPlaceholders(ClassRegistry& r) { addPlaceholders(r, std::make_index_sequence<kPanels.size()>{}); }

}  // namespace tess
