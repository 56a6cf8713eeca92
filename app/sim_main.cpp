// tessaly-sim: the headless runner. Runs the game from start-up in the main menu, driven by a
// script; see the README for the script language and the dump.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/runner/Runner.h"

namespace {
int usage() {
  std::fprintf(stderr, "usage: tessaly-sim [--config-dir DIR] [--seed N] [--gl] SCRIPT\n");
  return 2;
}
}  // namespace

// Exit codes: 2 for bad arguments, an unreadable script or a script that reports an error, 1 when
// GL was asked for but is not there, and 0 after a clean run.
int main(int argc, char** argv) {
  tess::RunnerOptions opts;
  std::string script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option that needs a value matches only when another argument follows. A trailing --seed
    // therefore falls through to the dash test below and ends in the usage text.
    if (a == "--config-dir" && i + 1 < argc) {
      opts.configDir = argv[++i];
    } else if (a == "--seed" && i + 1 < argc) {
      char* end = nullptr;
      opts.seed = std::strtoull(argv[++i], &end, 10);
      // The whole value has to be digits that strtoull consumes: 12x leaves end at the x and is
      // refused.
      if (!end || *end) return usage();
    } else if (a == "--gl") {
      // A lone dash is let past the next test because it names standard input as the script.
      opts.gl = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      return usage();
    } else if (script.empty()) {
      script = a;
    } else {
      return usage();
    }
  }
  if (script.empty()) return usage();
  std::stringstream text;
  if (script == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream f(script);
    if (!f) {
      std::fprintf(stderr, "tessaly-sim: cannot read %s\n", script.c_str());
      return 2;
    }
    text << f.rdbuf();
  }
  tess::Runner runner(opts);
  if (opts.gl && !runner.engine().renderer().isNull()) {
    // fine: real frames
  } else if (opts.gl) {
    std::fprintf(stderr, "tessaly-sim: --gl asked for, but no GL context could be made\n");
    return 1;
  }
  if (auto err = runner.runScript(text.str())) {
    std::fprintf(stderr, "%s:%d: %s\n", script.c_str(), err->line, err->message.c_str());
    return 2;
  }
  return 0;
}
