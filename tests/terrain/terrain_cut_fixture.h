#pragma once
// The sandbox with cut mode at hand: strokes driven as a finger draws them (a press held, a drag
// that wanders off the straight line over several frames, a release), and the cut controller.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "terrain/cut/CutTool.h"
#include "terrain_tool_fixture.h"

namespace tess::test {

class CutSandbox : public TerrainSandbox {
 protected:
  logic_cut& cutTool() { return *world().first<logic_cut>(); }

  /// Switches cut mode on with the top-bar button, as the user does.
  void cutModeOn() {
    run("click gui_general_bCut\nframes 1");
    ASSERT_EQ(st().cutState, 1);
  }

  /// Presses at `a`, holds, wanders toward `b` over several frames (up to `wobble` pixels off the
  /// straight line) and lets go at `b`. Only the press and release points make the cut.
  void stroke(Vec2 a, Vec2 b, float wobble = 25) {
    run("pressw " + at(a) + "\nframes 2");
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    const float nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 0;
    for (int k = 1; k <= 5; ++k) {
      const float off = wobble * (k % 2 ? 1.0f : -0.6f);
      run("movew " + at({a.x + dx * k / 6 + nx * off, a.y + dy * k / 6 + ny * off}) + "\nframes 1");
    }
    run("movew " + at(b) + "\nframes 2\nrelease\nframes 1");
  }

  /// Every terrain element, active or not, in creation order.
  std::vector<map_terrain*> allTerrains() {
    std::vector<map_terrain*> out;
    world().eachIncludingInactive<map_terrain>([&](map_terrain& t) { out.push_back(&t); });
    return out;
  }

  static std::string at(Vec2 p) { return num(p.x) + " " + num(p.y); }
};

}  // namespace tess::test
