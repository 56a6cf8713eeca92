/*
 * Connects the logic tools to the rest of the program: one half gives the class registry the joint
 * handler, panels and widgets, the other subscribes to editor and simulation notices. Joint
 * notices all go through handleJoints(w), which looks up the scene's joint handler each time, so
 * the lambdas hold no state of their own. Item notices carry handles that are resolved to elements
 * before the mover, rotator or destroyer code runs. Connections are dropped or rebuilt as elements
 * are removed, scenes are cleared or loaded, and the simulation starts or stops.
 */
#include "logic/LogicClasses.h"

#include "core/Notices.h"
#include "core/SceneFile.h"
#include "items/Item.h"
#include "items/ItemNotices.h"
#include "logic/BehaviourPanels.h"
#include "logic/ConnectorPanels.h"
#include "logic/ItemBehaviours.h"
#include "logic/Joints.h"
#include "logic/Mover.h"
#include "logic/MoverPanel.h"
#include "platform/scene/ClassRegistry.h"

namespace tess {

namespace {

// Each call names a class and its parent, with the string spelled exactly like the type. A parent
// that is registered here comes before the classes that name it, as gui_connectorSelect does
// before the four bSelectId buttons; keep that order when adding a panel.
void registerConnectorClasses(ClassRegistry& r) {
  r.add<gui_connectorSelect, gui_button>("gui_connectorSelect");
  r.add<gui_connectorFinish, gui_button>("gui_connectorFinish");
  r.add<gui_layer_element_logic_con, gui_layer>("gui_layer_element_logic_con");

  r.add<gui_layer_element_logic_conDist, gui_layer_element_logic_con>("gui_layer_element_logic_conDist");
  r.add<gui_layer_element_logic_conDist_bSelectId, gui_connectorSelect>("gui_layer_element_logic_conDist_bSelectId");
  r.add<gui_layer_element_logic_conDist_bFinish, gui_connectorFinish>("gui_layer_element_logic_conDist_bFinish");

  r.add<gui_layer_element_logic_conMot, gui_layer_element_logic_con>("gui_layer_element_logic_conMot");
  r.add<gui_layer_element_logic_conMot_bSelectId, gui_connectorSelect>("gui_layer_element_logic_conMot_bSelectId");
  r.add<gui_layer_element_logic_conMot_sTorque, gui_slider>("gui_layer_element_logic_conMot_sTorque");
  r.add<gui_layer_element_logic_conMot_sMotorspd, gui_slider>("gui_layer_element_logic_conMot_sMotorspd");
  r.add<gui_layer_element_logic_conMot_bFinish, gui_connectorFinish>("gui_layer_element_logic_conMot_bFinish");

  r.add<gui_layer_element_logic_conRope, gui_layer_element_logic_con>("gui_layer_element_logic_conRope");
  r.add<gui_layer_element_logic_conRope_bSelectId, gui_connectorSelect>("gui_layer_element_logic_conRope_bSelectId");
  r.add<gui_layer_element_logic_conRope_bFinish, gui_connectorFinish>("gui_layer_element_logic_conRope_bFinish");

  r.add<gui_layer_element_logic_conFixed, gui_layer_element_logic_con>("gui_layer_element_logic_conFixed");
  r.add<gui_layer_element_logic_conFixed_bSelectId, gui_connectorSelect>("gui_layer_element_logic_conFixed_bSelectId");
  r.add<gui_layer_element_logic_conFixed_bFinish, gui_connectorFinish>("gui_layer_element_logic_conFixed_bFinish");
}

// The shared parents (gui_itemPickButton, gui_moverEndBox, gui_layer_element_logic_behaviour,
// gui_behaviourFinish) are added ahead of their children here too. The mover panel derives
// straight from gui_layer, while the rotator and destroyer panels share the behaviour layer.
void registerBehaviourClasses(ClassRegistry& r) {
  r.add<gui_itemPickButton, gui_button>("gui_itemPickButton");

  r.add<logic_createMovinator, GameObject>("logic_createMovinator");
  r.add<gui_layer_element_logic_mov, gui_layer>("gui_layer_element_logic_mov");
  r.add<gui_layer_element_logic_mov_bSelectId, gui_itemPickButton>("gui_layer_element_logic_mov_bSelectId");
  r.add<gui_layer_element_logic_mov_bCreatePath, gui_button>("gui_layer_element_logic_mov_bCreatePath");
  r.add<gui_moverEndBox, gui_checkBox>("gui_moverEndBox");
  r.add<gui_layer_element_logic_mov_rClosed, gui_moverEndBox>("gui_layer_element_logic_mov_rClosed");
  r.add<gui_layer_element_logic_mov_rBounce, gui_moverEndBox>("gui_layer_element_logic_mov_rBounce");
  r.add<gui_layer_element_logic_mov_rRestart, gui_moverEndBox>("gui_layer_element_logic_mov_rRestart");
  r.add<gui_layer_element_logic_mov_sSpeed, gui_slider>("gui_layer_element_logic_mov_sSpeed");
  r.add<gui_layer_element_logic_mov_bFinishPath, gui_button>("gui_layer_element_logic_mov_bFinishPath");

  r.add<gui_layer_element_logic_behaviour, gui_layer>("gui_layer_element_logic_behaviour");
  r.add<gui_behaviourFinish, gui_button>("gui_behaviourFinish");
  r.add<gui_layer_element_logic_rot, gui_layer_element_logic_behaviour>("gui_layer_element_logic_rot");
  r.add<gui_layer_element_logic_rot_bSelectId, gui_itemPickButton>("gui_layer_element_logic_rot_bSelectId");
  r.add<gui_layer_element_logic_rot_sSpeed, gui_slider>("gui_layer_element_logic_rot_sSpeed");
  r.add<gui_layer_element_logic_rot_bFinishRotator, gui_behaviourFinish>("gui_layer_element_logic_rot_bFinishRotator");
  r.add<gui_layer_element_logic_des, gui_layer_element_logic_behaviour>("gui_layer_element_logic_des");
  r.add<gui_layer_element_logic_des_bSelectId, gui_itemPickButton>("gui_layer_element_logic_des_bSelectId");
  r.add<gui_layer_element_logic_des_bFinishDestroyer, gui_behaviourFinish>(
      "gui_layer_element_logic_des_bFinishDestroyer");
}

}  // namespace

void registerLogicClasses(ClassRegistry& r) {
  r.add<logic_handleJoints, GameObject>("logic_handleJoints");
  registerConnectorClasses(r);
  registerBehaviourClasses(r);
}

void registerLogicNotices(Notices& n) {
  // A record naming an element that is gone for good would join a stale handle at the next start.
  n.on<ElementRemoved>([](World& w, ElementRemoved& e) {
    // Every joint handler below makes this same null check, so a notice sent in a scene without a
    // logic_handleJoints object does nothing.
    if (logic_handleJoints* j = handleJoints(w)) j->handleJoint_remove(e.element);
  });
  n.on<ElementPlaced>([](World& w, ElementPlaced&) {
    // Any placed element triggers a redraw, whichever it was, because the preview lines are kept
    // from the last time they were rendered and do not follow an element by themselves.
    if (logic_handleJoints* j = handleJoints(w)) j->renderJoints();
  });
  // The joints follow one frame after a start, before the main phase in which bodies switch on.
  n.on<SimulationStarted>([](World& w, SimulationStarted&) {
    // Engine::frame runs the timers between the Begin and Main phases, so arming a timer, rather
    // than making the joints right here, is what puts them ahead of Main.
    if (logic_handleJoints* j = handleJoints(w)) j->timer[0] = 1;
  });
  n.on<SimulationStopped>([](World& w, SimulationStopped&) {
    // Only the joints are dropped on a stop; this handler does not touch ids, unlike the one for
    // clearing a scene below.
    if (logic_handleJoints* j = handleJoints(w)) j->deleteJoints();
  });
  // Saved scenes: the connections by the file places of their elements.
  n.on<SceneSaving>([](World& w, SceneSaving& s) {
    if (const logic_handleJoints* j = handleJoints(w)) j->saveScene(s.root, s.index);
  });
  n.on<SceneClearing>([](World& w, SceneClearing&) {
    if (logic_handleJoints* j = handleJoints(w)) {
      j->deleteJoints();
      // renderJoints must come after ids is emptied, so that the preview is rebuilt from the empty
      // list and no line of the old scene stays on screen.
      j->ids.clear();
      j->renderJoints();
    }
  });
  n.on<SceneLoading>([](World& w, SceneLoading& s) {
    if (logic_handleJoints* j = handleJoints(w)) j->loadScene(s.root, s.index);
  });
  // The item's behaviours, in the item's main phase: the mover first, so that the rotator knows
  // whether to pin the item or only spin it.
  n.on<ItemBehaviourStep>([](World& w, ItemBehaviourStep& s) {
    // The notice carries a handle, and an item that no longer exists resolves to null; neither
    // step may run then.
    map_item* item = w.get<map_item>(s.item);
    if (!item) return;
    mover_step(*item);
    rotator_step(*item);
  });
  n.on<ItemDestroyerContact>([](World& w, ItemDestroyerContact& c) {
    map_item* item = w.get<map_item>(c.item);
    // The touched element may be any map, terrain included, while the first must be a map_item.
    // Contact is passed on only if both still exist.
    map* other = w.get<map>(c.other);
    if (item && other) destroyer_touch(*item, *other);
  });
}

}  // namespace tess
