// tessaly-artgen: draws every image and synthesises every sound of the game into one folder.
// Run at build time as `tessaly-artgen <outdir>`; the output is the same on every run.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <thread>

#include "assets/gen/ArtOutput.h"
#include "assets/gen/Bomb.h"
#include "assets/gen/Categories.h"
#include "assets/gen/Hand.h"
#include "assets/gen/HelpLiquid.h"
#include "assets/gen/HelpTools.h"
#include "assets/gen/Icons.h"
#include "assets/gen/ItemPanel.h"
#include "assets/gen/Items.h"
#include "assets/gen/Liquid.h"
#include "assets/gen/LiquidTools.h"
#include "assets/gen/MenuArt.h"
#include "assets/gen/Synth.h"
#include "assets/gen/Terrain.h"
#include "assets/gen/TerrainHelp.h"
#include "assets/gen/Utilities.h"
#include "assets/gen/Widgets.h"

// Fontconfig keeps its configuration until exit on purpose; under LeakSanitizer (the sanitizer
// build runs this program while building) that is not our leak to report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessaly-artgen <outdir>\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  if (ec) {
    std::fprintf(stderr, "tessaly-artgen: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  tess::artgen::ArtOutput out(argv[1]);
  // Sound writes no manifest lines, so it runs beside the images; the manifest order stays fixed.
  std::thread sound([&out] { tess::artgen::writeSounds(out); });
  tess::artgen::drawWidgets(out);
  tess::artgen::drawItems(out);
  tess::artgen::drawUtilityItems(out);
  tess::artgen::drawBomb(out);
  tess::artgen::drawItemPanelArt(out);
  tess::artgen::drawMenuArt(out);
  tess::artgen::drawLiquidArt(out);
  tess::artgen::drawLiquidToolArt(out);
  tess::artgen::drawIcons(out);
  tess::artgen::drawCategoryIcons(out);
  // The help cards read the item and liquid images back, so they come after those families.
  tess::artgen::drawLiquidHelp(out);
  tess::artgen::drawToolHelp(out);
  tess::artgen::drawHintHand(out);
  tess::artgen::drawTerrainTextures(out);
  tess::artgen::drawTerrainHelp(out);
  sound.join();
  out.writeManifest();
  // Drop Cairo's font and glyph caches, so leak checkers see a clean exit.
  cairo_debug_reset_static_data();
  return out.ok() ? 0 : 1;
}
