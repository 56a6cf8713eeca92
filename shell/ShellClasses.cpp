#include "shell/ShellClasses.h"

#include "core/Game.h"
#include "core/Notices.h"
#include "platform/scene/ClassRegistry.h"
#include "shell/Ads.h"
#include "shell/Benchmark.h"
#include "shell/ApplicationSurface.h"
#include "shell/EditButtons.h"
#include "shell/LinkButtons.h"
#include "shell/ModeButtons.h"
#include "shell/SandboxBackground.h"
#include "shell/SceneKeeper.h"
#include "shell/ScenesPanel.h"
#include "shell/SettingButtons.h"
#include "shell/ViewController.h"
#include "shell/WorldSettings.h"
#include "terrain/explosion/ExplosionNotices.h"
#include "ui/GuiSurface.h"
#include "ui/Panel.h"
#include "ui/PanelRegistry.h"
#include "ui/UiClasses.h"

namespace tess {

namespace {
/// Command buttons are drawn at this scale (the art is drawn large for crisp edges).
constexpr float kSandboxCommandScale = 0.625f;
constexpr float kMenuCommandScale = 2.0f / 3;  // 64 px faces, which a finger can hit on a phone

/// The sandbox's top bar: four columns of two in the column's top strip. The first column stays
/// in view while the column is narrowed, so start/stop and the show button remain reachable.
constexpr float kBarColumns[] = {47, 141, 234, 328};
constexpr float kBarRows[] = {45, 115};
/// Redo: the bottom-right corner of the column, right of the longest title.
constexpr float kRedoScale = kSandboxCommandScale, kRedoX = kColumnCornerX + 30, kRedoY = 870;  // a 60-unit face

template <class T>
T* addCommand(Engine& e, float x, float y, LayerId layer, float scale) {
  T* b = e.world().create<T>(x, y, layer);
  b->xscale = b->yscale = scale;
  return b;
}
}  // namespace

void registerShellClasses(ClassRegistry& r) {
  r.add<logic_viewController, GameObject>("logic_viewController");
  r.add<gui_general_bStartStop, gui_button>("gui_general_bStartStop");
  r.add<gui_general_bDelete, gui_button>("gui_general_bDelete");
  r.add<gui_general_bCut, gui_button>("gui_general_bCut");
  r.add<gui_general_bHideView, gui_button>("gui_general_bHideView");
  r.add<gui_general_bUndo, gui_button>("gui_general_bUndo");
  r.add<gui_general_bRedo, gui_button>("gui_general_bRedo");
  r.add<gui_general_bReturn2LastLayer, gui_button>("gui_general_bReturn2LastLayer");
  r.add<gui_general_bHome, gui_button>("gui_general_bHome");
  r.add<gui_general_bRestart, gui_button>("gui_general_bRestart");
  r.add<gui_general_bSound, gui_button>("gui_general_bSound");
  r.add<gui_general_bGraphics, gui_button>("gui_general_bGraphics");
  r.add<gui_general_bWaveshader, gui_button>("gui_general_bWaveshader");
  r.add<gui_general_bRateApp, gui_button>("gui_general_bRateApp");
  r.add<gui_general_bImprint, gui_button>("gui_general_bImprint");
  r.add<gui_general_bFeedback, gui_button>("gui_general_bFeedback");
  r.add<gui_layer_element_worldsettings, gui_layer>("gui_layer_element_worldsettings");
  r.add<gui_layer_element_worldsettings_sDamping, gui_slider>("gui_layer_element_worldsettings_sDamping");
  r.add<gui_layer_element_worldsettings_sDensity, gui_slider>("gui_layer_element_worldsettings_sDensity");
  r.add<gui_layer_element_worldsettings_bGravity, gui_button>("gui_layer_element_worldsettings_bGravity");
  r.add<gui_layer_element_worldsettings_bTexture, gui_button>("gui_layer_element_worldsettings_bTexture");
  r.add<gui_layer_element_worldsettings_bSave, gui_button>("gui_layer_element_worldsettings_bSave");
  r.add<logic_ads, GameObject>("logic_ads");
  r.add<logic_benchmark, GameObject>("logic_benchmark");
  r.add<logic_applicationSurface, GameObject>("logic_applicationSurface");
  r.add<logic_sandboxBackground, GameObject>("logic_sandboxBackground");
  r.add<logic_scenes, GameObject>("logic_scenes");
  r.add<gui_layer_scenes, gui_layer>("gui_layer_scenes");
  r.add<gui_sceneCell, gui_button>("gui_sceneCell");
  r.add<gui_layer_scenes_bSave, gui_button>("gui_layer_scenes_bSave");
  r.add<gui_layer_scenes_bLoad, gui_button>("gui_layer_scenes_bLoad");
  r.add<gui_layer_scenes_bDelete, gui_button>("gui_layer_scenes_bDelete");
  r.add<gui_layer_scenes_bPrev, gui_button>("gui_layer_scenes_bPrev");
  r.add<gui_layer_scenes_bNext, gui_button>("gui_layer_scenes_bNext");
  // Last of all: element panels that no folder provides yet get a title-and-back panel.
  registerPanelPlaceholders(r);
}

void registerShellNotices(Notices& n) {
  n.on<CommandStateChanged>([](World& w, CommandStateChanged& c) {
    const float v = float(c.value);
    using Command = CommandStateChanged::Command;
    switch (c.command) {
      case Command::Undo:
        w.eachIncludingInactive<gui_general_bUndo>([&c](gui_general_bUndo& b) { b.isActive = c.value; });
        break;
      case Command::Redo:
        w.eachIncludingInactive<gui_general_bRedo>([&c](gui_general_bRedo& b) { b.isActive = c.value; });
        break;
      case Command::StartStop:
        w.each<gui_general_bStartStop>([v](gui_general_bStartStop& b) { b.frame = v; });
        guiSurface_renderPanels(w);
        break;
      case Command::Delete: w.each<gui_general_bDelete>([v](gui_general_bDelete& b) { b.frame = v; }); break;
      case Command::Cut: w.each<gui_general_bCut>([v](gui_general_bCut& b) { b.frame = v; }); break;
      case Command::HideView: w.each<gui_general_bHideView>([v](gui_general_bHideView& b) { b.frame = v; }); break;
    }
  });
  n.on<ViewLayoutChanged>([](World& w, ViewLayoutChanged&) { applyViewLayout(w); });
  // The screen effects: explosions start shockwaves, and the effects put each frame on the screen.
  n.on<ShockwaveRequested>([](World& w, ShockwaveRequested& s) {
    if (auto* fx = w.first<logic_applicationSurface>()) s.slot = fx->shockwave_start(s.x, s.y, s.deadTime);
  });
  n.on<FrameComposite>([](World& w, FrameComposite& c) {
    auto* fx = w.first<logic_applicationSurface>();
    if (!fx || !c.renderer) return;
    fx->composite(*c.renderer);
    c.drawn = true;
  });
  // The last moment of the sandbox scene: nothing built is lost.
  n.on<SceneEnding>([](World& w, SceneEnding&) {
    if (logic_scenes* k = sceneKeeper(w)) k->sceneEnding();
  });
  n.on<AppSuspending>([](World& w, AppSuspending&) {
    if (logic_scenes* k = sceneKeeper(w)) k->suspending();
  });
}

void createSandboxShell(Engine& e) {
  Game& game = static_cast<Game&>(*e.client());
  installUiDumpSections(game);
  World& w = e.world();
  LayerId gui = e.layerId("Instances_Gui");
  if (gui == kNone) gui = e.addLayer("Instances_Gui", -10);
  // The cached column image sits on a layer of its own right under the panel layer, so labels,
  // check boxes and knobs always draw over it.
  Layer* guiLayer = e.layer(gui);
  LayerId surfLayer = e.addLayer("Instances_GuiSurface", (guiLayer ? guiLayer->depth : -10) + 1);

  w.create<logic_viewController>(0, 0, gui);
  w.create<logic_guiSurface>(0, 0, surfLayer);

  float left = float(game.state().SANDBOX_WIDTH);
  auto col = [&](int c) { return left + kBarColumns[c]; };
  const float s = kSandboxCommandScale;
  addCommand<gui_general_bStartStop>(e, col(0), kBarRows[0], gui, s);
  addCommand<gui_general_bHideView>(e, col(0), kBarRows[1], gui, s);
  addCommand<gui_general_bDelete>(e, col(1), kBarRows[0], gui, s);
  addCommand<gui_general_bCut>(e, col(1), kBarRows[1], gui, s);
  addCommand<gui_general_bUndo>(e, col(2), kBarRows[0], gui, s);
  addCommand<gui_general_bReturn2LastLayer>(e, col(2), kBarRows[1], gui, s);
  addCommand<gui_general_bHome>(e, col(3), kBarRows[0], gui, s);
  addCommand<gui_general_bRestart>(e, col(3), kBarRows[1], gui, s);
  // The top bar is full: redo waits in the column's bottom-right corner, beside the title.
  addCommand<gui_general_bRedo>(e, left + kRedoX, kRedoY, gui, kRedoScale);
  w.create<logic_scenes>(0, 0, gui);
}

void createAppServices(Engine& e) {
  World& w = e.world();
  LayerId inst = e.layerId("Instances");
  if (inst == kNone) inst = 0;
  // Once per application start: both live on across scene changes.
  if (!w.first<logic_ads>()) w.create<logic_ads>(0, 0, inst);
  if (!w.first<logic_benchmark>()) w.create<logic_benchmark>(0, 0, inst);
}

void createScreenEffects(Engine& e) {
  LayerId inst = e.layerId("Instances");
  e.world().create<logic_applicationSurface>(0, 0, inst == kNone ? 0 : inst);
  if (e.layer(kBackgroundLayer)) e.world().create<logic_sandboxBackground>(0, 0, inst == kNone ? 0 : inst);
}

void createMainMenuCommands(Engine& e) {
  installUiDumpSections(static_cast<Game&>(*e.client()));
  LayerId inst = e.layerId("Instances");
  if (inst == kNone) inst = 0;
  // A row under the liquid buttons, centred on the screen.
  constexpr float kY = 690, kStep = 72, kFirst = 800 - 2.5f * kStep;
  float x = kFirst;
  addCommand<gui_general_bSound>(e, x, kY, inst, kMenuCommandScale);
  addCommand<gui_general_bGraphics>(e, x += kStep, kY, inst, kMenuCommandScale);
  addCommand<gui_general_bWaveshader>(e, x += kStep, kY, inst, kMenuCommandScale);
  addCommand<gui_general_bRateApp>(e, x += kStep, kY, inst, kMenuCommandScale);
  addCommand<gui_general_bImprint>(e, x += kStep, kY, inst, kMenuCommandScale);
  addCommand<gui_general_bFeedback>(e, x += kStep, kY, inst, kMenuCommandScale);
}

}  // namespace tess
