// Tessaly: the desktop game. The platform and the scene builders do everything; the game has
// no command line of its own.
#include <cstdio>
#include <string>

#include "app/GameSetup.h"
#include "platform/app/Host.h"
#include "platform/app/Paths.h"

int main(int, char**) {
  tess::HostOptions opts;
  opts.engine.assetDir = tess::executableDir() + "assets";
  tess::Host host(opts);
  if (!host.glReady()) {
    std::fprintf(stderr, "Tessaly needs a window with OpenGL 3.3; none could be opened.\n");
    return 1;
  }
  auto game = tess::installGame(host.engine());
  return tess::runDesktop(host);
}
