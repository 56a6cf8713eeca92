#pragma once
// The sandbox with crates to connect and give behaviours to, and the moves a finger makes on the
// Logic panels: a button held for a few frames and let go, a press held on one element and
// dragged along a wandering line to another, a stroke of the mover's path, a slider's knob
// dragged to a value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/ItemFixture.h"
#include "logic/BehaviourPanels.h"
#include "logic/ConnectorPanels.h"
#include "logic/Mover.h"
#include "logic/MoverPanel.h"

namespace tess::test {

class LogicTest : public ItemTest {
 protected:
  /// A kept square crate (120 × 120, solid to its edges) placed by a tap.
  map_item_box2D* crate(float x, float y) { return placeItem(x, y, "map_item_box2D_box1"); }

  /// Opens a panel as the menu would (the menu walk itself is tested once, with held presses).
  void openPanel(const std::string& cls) {
    panelsChangeTo(world(), cls);
    run("frames 2");
    ASSERT_NE(currentPanel(world()), nullptr);
    ASSERT_EQ(currentPanel(world())->className(), cls);
  }

  /// The first live instance of a class (a widget, a command button).
  Entity* first(const std::string& cls) {
    Entity* found = nullptr;
    world().forEachOf(runner->engine().registry().find(cls), false, [&](Entity& e) {
      if (!found) found = &e;
    });
    return found;
  }
  template <class T>
  T* first(const std::string& cls) {
    return static_cast<T*>(first(cls));
  }

  /// A finger on a widget: pressed, held for some frames, lifted, and one frame more.
  void hold(const std::string& cls, int frames = 4) {
    Entity* e = first(cls);
    ASSERT_NE(e, nullptr) << cls;
    const std::string p = at({e->x, e->y}, 1);
    // Two frames after the release: a panel opened by it refreshes its widgets in the second.
    run("press " + p + "\nframes " + std::to_string(frames) + "\nrelease\nframes 2");
  }

  /// A press held on a world point, dragged along a wandering line and let go on another.
  void stroke(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const Vec2 side{-d.y * 0.15f, d.x * 0.15f};
    const Vec2 m1 = from + d * 0.3f + side, m2 = from + d * 0.7f - side;
    run("pressw " + w(from) + "\nframes 3\nmovew " + w(m1) + "\nframes 2\nmovew " + w(m2) + "\nframes 2\nmovew " +
        w(to) + "\nframes 2\nrelease\nframes 1");
  }

  /// One stroke of the finger through the points, two frames at each.
  void drawPath(const std::vector<Vec2>& pts) {
    std::string s = "pressw " + w(pts.front()) + "\nframes 2";
    for (size_t i = 1; i < pts.size(); ++i) s += "\nmovew " + w(pts[i]) + "\nframes 2";
    run(s + "\nrelease\nframes 1");
  }

  /// Drags a slider's knob to a value with the finger and lets go.
  void dragSlider(const std::string& cls, double v) {
    auto* s = first<gui_slider>(cls);
    ASSERT_NE(s, nullptr) << cls;
    misc_knob* k = s->knob();
    const float tx = s->x + float(remap(v, s->slider_min, s->slider_max, 15, s->trackWidth() - 15));
    run("press " + at({k->x, k->y}, 1) + "\nframes 2\nmove " + at({(k->x + tx) / 2, k->y + 4}, 1) +
        "\nframes 2\nmove " + at({tx, k->y}, 1) + "\nframes 2\nrelease\nframes 1");
  }

  static std::string w(Vec2 p) { return num(p.x) + " " + num(p.y); }

  gui_layer_element_logic_con* conPanel() { return currentConnectorPanel(world()); }
  gui_connectorSelect* select() { return conPanel() ? conPanel()->select() : nullptr; }
  logic_createMovinator& mover() { return *createMovinator(world()); }
  /// Whether a button or slider of the current panel is active.
  bool active(const std::string& widgetCls) {
    Entity* e = first(widgetCls);
    if (e && e->is<gui_button>()) return static_cast<gui_button*>(e)->isActive != 0;
    if (e && e->is<gui_slider>()) return static_cast<gui_slider*>(e)->isActive != 0;
    ADD_FAILURE() << "no widget " << widgetCls;
    return false;
  }
  /// The frozen flag the pick and select buttons own.
  int frozen() { return st().freezeInput; }
};

}  // namespace tess::test
