#include "app/scenes/Sandbox.h"

#include "app/scenes/MainMenu.h"
#include "core/Element.h"
#include "core/Game.h"
#include "core/Physics.h"
#include "core/SandboxController.h"
#include "core/Undo.h"
#include "logic/Joints.h"
#include "liquid/Rain.h"
#include "liquid/Water.h"
#include "logic/Mover.h"
#include "shell/SandboxBackground.h"
#include "shell/ShellClasses.h"
#include "terrain/cut/CutTool.h"
#include "terrain/edge/EdgeShape.h"
#include "terrain/tool/TerrainCreator.h"

namespace tess {

void buildSandbox(Engine& e) {
  // The backdrop's layer: the screen effects draw it through the background shader.
  LayerId bg = e.addLayer(kBackgroundLayer, 100);
  LayerId inst = e.addLayer("Instances", 0);
  LayerId gui = e.addLayer("Instances_Gui", -10);
  // The world view draws the elements, then the liquid over them (a floating hull lies under its
  // surface), then the focus marks over the liquid; the panel layer (grids, hints) comes last.
  e.layer(inst)->endDraw = [&e](int camera) { water_drawSurface(e.world(), camera); };
  e.layer(gui)->beginDraw = [&e](int camera) { map_drawFocusMarks(e.world(), camera); };

  // Camera 0: the world, starting at its bottom-left, one world unit a display pixel; camera 1:
  // the panel column right of the world, on the display's right edge. These are the ports of the
  // shown-column layout, so the first panel change moves nothing.
  Camera& world = e.camera(0);
  world.enabled = true;
  world.port = Rect{0, 0, float(kWorldViewW), float(kDisplayH)};
  world.view = Rect{0, float(kSandboxHeight - kDisplayH), float(kWorldViewW), float(kDisplayH)};
  Camera& panel = e.camera(1);
  panel.enabled = true;
  panel.port = Rect{float(kDisplayW - kPanelPortW), 0, float(kPanelPortW), float(kDisplayH)};
  panel.view = Rect{float(kSandboxWidth - kPanelViewW), 0, float(kPanelViewW), float(kDisplayH)};

  // The backdrop reaches a little past the world's edges, so the shake of an explosion at the
  // edge of the world shows more backdrop rather than the bare screen.
  constexpr float kBackdropMargin = 32;
  auto* back = e.world().create<misc_decoration>(-kBackdropMargin, -kBackdropMargin, bg);
  back->sprite = e.images().find("spr_world_bg");
  back->xscale = (float(kSandboxWidth) + 2 * kBackdropMargin) / float(kDisplayW);
  back->yscale = (float(kSandboxHeight) + 2 * kBackdropMargin) / float(kDisplayH);

  // The physics world first: everything after it may make bodies. The mover's path sheet and the
  // joint preview draw before every element, so the elements stay in sight on top of them; the
  // controller sets the shared state the shell's buttons read at their creation.
  World& w = e.world();
  w.create<logic_physics>(0, 0, inst);
  w.create<logic_undo>(0, 0, inst);
  w.create<logic_createMovinator>(0, 0, inst);
  w.create<logic_handleJoints>(0, 0, inst);
  w.create<logic_sandboxController>(0, 0, inst);
  w.create<logic_console>(0, 0, inst);
  w.create<logic_handyButtons>(0, 0, inst);
  // The scene's systems.
  w.create<logic_water>(0, 0, inst);
  // The rain's cloud hangs over the middle of the world's top edge, where the rain comes in.
  w.create<map_static_rain>(float(kSandboxWidth - kPanelViewW) / 2, kRainImageY, inst);
  w.create<logic_terrainCreator>(0, 0, inst);
  // Before the shell's buttons, so a stroke sees its release before a button acts on it.
  w.create<logic_cut>(0, 0, inst);
  w.create<logic_edgeShape>(0, 0, inst);
  createSandboxShell(e);
  createScreenEffects(e);
}

}  // namespace tess
