/*
 * Builds the sandbox scene: shared state first, then the layers, two side-by-side cameras, the
 * backdrop, the buttons and the shell.
 */
#include "core/Sandbox.h"

#include "core/Game.h"
#include "core/MainMenu.h"
#include "liquid/LiquidKinds.h"
#include "shell/ShellClasses.h"

namespace tess {

void buildSandbox(Engine& e) {
  Game& game = static_cast<Game&>(*e.client());
  SharedState& s = game.state();
  // 2975 - 375 = 2600: the world ends at this x, and camera 1's view begins there.
  s.SANDBOX_WIDTH = kSandboxWidth - kPanelViewW;
  s.water_colors = waterColors();

  LayerId bg = e.addLayer("Background", 100);
  LayerId inst = e.addLayer("Instances", 0);
  e.addLayer("Instances_Gui", -10);

  // Camera 0: the world, starting at its bottom-left; camera 1: the panel column.
  Camera& world = e.camera(0);
  world.enabled = true;
  world.port = Rect{0, 0, float(kDisplayW - kPanelViewW), float(kDisplayH)};
  // View and port sizes match, so nothing is scaled; the view's lower edge lands on 1350, the
  // scene's bottom.
  world.view = Rect{0, float(kSandboxHeight - kDisplayH), world.port.w, world.port.h};
  Camera& panel = e.camera(1);
  panel.enabled = true;
  panel.port = Rect{float(kDisplayW - kPanelViewW), 0, float(kPanelViewW), float(kDisplayH)};
  panel.view = Rect{float(s.SANDBOX_WIDTH), 0, float(kPanelViewW), float(kDisplayH)};

  auto* back = e.world().create<misc_decoration>(0, 0, bg);
  back->sprite = e.images().find("spr_world_bg");
  // Stretches a display-sized image over the whole scene, the panel column's strip included.
  back->xscale = float(kSandboxWidth) / float(kDisplayW);
  back->yscale = float(kSandboxHeight) / float(kDisplayH);
  e.world().create<logic_handyButtons>(0, 0, inst);
  createSandboxShell(e);
}

}  // namespace tess
