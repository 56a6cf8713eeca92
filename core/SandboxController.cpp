#include "core/SandboxController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Element.h"
#include "core/Physics.h"
#include "core/Undo.h"
#include "platform/core/Log.h"

namespace tess {

namespace {

constexpr const char* kTerrainClass = "map_terrain";
/// The developer's test bomb the Enter key drops (a class of the terrain layer, known by name).
constexpr const char* kDebugBombClass = "map_debug_bomb";
constexpr int kFallbackTexture = 74;
const Color kHeadsUpColor = Color::rgb(0xF2F5F7);

}  // namespace

bool sandbox_hasTerrainTexture(const ImageStore& images, double id) {
  if (!std::isfinite(id) || id != std::floor(id) || id < 0 || id > 1e6) return false;
  const std::string name = "tex_" + std::to_string(int(id));
  for (ImageId i = 0; i < images.count(); ++i) {
    const Image* img = images.get(i);
    if (img && img->name == name) return !img->placeholder;
  }
  return false;
}

double sandbox_startTexture(Game& game) {
  const double t = game.settings().read(SettingKey::terrainTexture);
  return sandbox_hasTerrainTexture(game.engine().images(), t) ? t : kFallbackTexture;
}

// --- scene start --------------------------------------------------------------------------

void logic_sandboxController::onCreate() {
  GameObject::onCreate();
  Engine& e = engine();
  SharedState& s = state();
  terrainClass_ = e.registry().find(kTerrainClass);

  e.setTimingOverlay(false);
  s.vf_terrain = VertexFormat{true, true, true};
  s.vf_preview = VertexFormat{true, false, true};

  s.DELETE_DIST = 80;
  s.SANDBOX_WIDTH = double(e.sceneWidth()) - double(e.camera(1).view.w);
  s.TERRAIN_POINT_DIST = 100;
  s.TERRAIN_MAX_POINTS = 100;
  s.TOAST_TIME = 0.6 * R;
  s.TERRAIN_MAX = 5;
  s.debug = 0;
  s.viewLockState = 0;
  s.freezeInput = 0;
  s.deleteState = 0;
  s.cutState = 0;
  s.viewHideState = 0;
  s.simulationIsRunning = 0;

  s.terrainTexture = sandbox_startTexture(game());

  qst = -1;
  // The features fill in their parts of the state; the panels open the root panel and the hint.
  const LayerId gui = e.layerId("Instances_Gui");
  notify(SandboxOpened{gui == kNone ? layer : gui});
}

// --- tap to place ----------------------------------------------------------------------------

bool logic_sandboxController::overFreeGround() const {
  const Vec2 p = game().pointerWorld();
  if (!(double(p.x) < state().SANDBOX_WIDTH)) return false;
  bool blocked = false;
  const ClassId terrain = terrainClass_;
  world().each<map>([&](map& m) {
    if (blocked) return;
    if (m.pointerHits(kHitImage)) blocked = true;
    else if (terrain != kNoClass && m.isA(terrain) && m.pointerHits(kHitPolygon)) blocked = true;
  });
  return !blocked;
}

bool logic_sandboxController::placementAllowed() {
  const PointerState& ptr = engine().input().pointer();
  if (!ptr.pressed && !ptr.released) return false;
  // A tap places only when its press began on free ground too (not on an element, not on the
  // panel column, not before the layout changed) and it ends there.
  const bool tap = placeTap_.tap(ptr, overFreeGround());
  const SharedState& s = state();
  // The release of a cut stroke places nothing either.
  return tap && s.deleteState == 0 && s.cutState == 0 && s.viewLockState == 0;
}

void logic_sandboxController::onBegin() {
  GameObject::onBegin();
  // The developer key: a test bomb at the pointer on the controller's own layer.
  if (engine().input().keyReleased(Key::Enter)) {
    const Vec2 p = game().pointerWorld();
    world().createByClass(engine().registry().find(kDebugBombClass), p.x, p.y, layer);
  }
  if (placementAllowed()) placeElement();
}

map* logic_sandboxController::placeElement() {
  SharedState& s = state();
  if (s.freezeInput != 0) return nullptr;
  PlacementQuery q;
  notify(q);
  if (q.elementClass.empty()) return nullptr;
  Engine& e = engine();
  const ClassId cls = e.registry().find(q.elementClass);
  if (cls == kNoClass || !e.registry().isA(cls, ClassTag<map>::id)) {
    debugLog("cannot place an element of class " + q.elementClass);
    return nullptr;
  }
  const Vec2 p = game().pointerWorld();
  LayerId inst = e.layerId("Instances");
  Entity* made = world().createByClass(cls, p.x, p.y, inst == kNone ? layer : inst);
  if (!made) return nullptr;
  auto* m = static_cast<map*>(made);
  const Handle h = m->handle();

  undo_push(world(), h, kUndoCreation);
  const bool running = s.simulationIsRunning != 0;
  m->var_isConsisting = running ? 0 : 1;
  if (m->par_isPhysics)
    if (PhysicsWorld* w = m->physics(); w && w->exists(m->body)) w->setActive(m->body, running);
  const Vec2 start = m->elementPosition();
  m->var_start_x = start.x;
  m->var_start_y = start.y;
  m->trigger_onFocus_begin = 1;
  // The new element takes the values the panel shows right now.
  m->applyPanel();
  return world().get<map>(h);
}

// --- start and stop ----------------------------------------------------------------------------

void logic_sandboxController::toggleSimulation() {
  if (state().simulationIsRunning) start();
  else stop();
}

void logic_sandboxController::start() {
  World& w = world();
  if (logic_undo* u = w.first<logic_undo>()) u->commitAll();
  w.each<map>([](map& m) { m.trigger_onGame_begin = 1; });
  notify(SimulationStarted{});
}

void logic_sandboxController::stop() {
  World& w = world();
  // The joints go and all liquid is cleared.
  notify(SimulationStopped{});
  // Everything removed during the run comes back: deleted, fallen out, cut or blown apart.
  w.eachIncludingInactive<map>([&w](map& m) {
    if (!m.active()) w.activate(m.handle());
  });
  bool placedDuringRun = false;
  w.each<map>([&](map& m) { placedDuringRun = placedDuringRun || m.var_isConsisting == 0; });
  if (placedDuringRun) qst = engine().dialogs().ask(kTakePlacedObjects);
  w.each<map>([](map& m) { m.trigger_onGame_end = 1; });
}

// --- keep or drop ----------------------------------------------------------------------------

void logic_sandboxController::onDialog(const DialogAnswer& a) {
  GameObject::onDialog(a);
  if (qst < 0 || a.id != qst) return;
  qst_state = question_async_dialog(engine(), qst);
  qst = -1;
  World& w = world();
  const ClassId terrain = terrainClass_;
  auto isTerrain = [terrain](const map& m) { return terrain != kNoClass && m.isA(terrain); };
  if (qst_state == 1) {
    w.each<map>([&](map& m) {
      // The restored unbroken terrain goes; the pieces that replaced it stay instead.
      if (isTerrain(m) && m.var_isConsisting == 1 && (m.cuttedTerrain || m.explodedTerrain)) {
        w.destroy(m.handle());
        return;
      }
      if (m.var_isConsisting == 0) undo_push(w, m.handle(), kUndoCreation);
      m.var_isConsisting = 1;
    });
  } else {
    w.each<map>([&](map& m) {
      if (m.var_isConsisting == 0) w.destroy(m.handle());
    });
    // Each remaining terrain is the surviving version again.
    w.each<map>([&](map& m) {
      if (isTerrain(m)) m.cuttedTerrain = m.explodedTerrain = 0;
    });
  }
}

// --- drawing ----------------------------------------------------------------------------

void logic_sandboxController::onOverlay() {
  GameObject::onOverlay();
  const int n = terrainClass_ == kNoClass ? 0 : world().countOf(terrainClass_);
  Renderer& r = renderer();
  r.setColor(kHeadsUpColor);
  r.drawText(10, 60, "Terrains: " + std::to_string(n), 2, 2, 0);
  r.setColor(colors::black);
}

void logic_sandboxController::dump(nlohmann::json& out) const {
  GameObject::dump(out);
  out["qst"] = qst;
  out["qst_state"] = qst_state;
}

// --- console ---------------------------------------------------------------------------------

void logic_console::onMain() {
  GameObject::onMain();
  // No command is defined yet: whatever is entered is ignored.
  if (engine().input().keyReleased(Key::F1)) engine().dialogs().prompt("Command: ", "", [](const std::string&) {});
}

logic_sandboxController* sandboxController(World& world) { return world.first<logic_sandboxController>(); }

}  // namespace tess
