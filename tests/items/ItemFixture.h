#pragma once
// The sandbox with the physics-objects panel open, and the few moves the item tests make: place
// an item by a tap, work a slider's knob with the pointer, read a body's fixtures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SandboxFixture.h"
#include "items/PhysicsObject.h"
#include "items/PhysicsObjectPanel.h"
#include "platform/physics/Units.h"
#include "ui/TextUtil.h"

namespace tess::test {

class ItemTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    openItemPanel();
  }
  void openItemPanel() {
    panelsChangeTo(world(), "gui_layer_element_item_box2D");
    run("frames 2");
    ASSERT_NE(itemPanel(), nullptr);
  }
  gui_layer_element_item_box2D* itemPanel() { return physicsObjectPanel(world()); }
  gui_slider* slider(int i) { return itemPanel()->slider(i); }

  /// Places the panel's item (or `cls`) by a tap at a world point; it has focus afterwards.
  map_item_box2D* placeItem(float wx, float wy, const std::string& cls = "") {
    if (!cls.empty()) itemPanel()->spawnObject_Id = cls;
    return place<map_item_box2D>(wx, wy);
  }

  /// Logical display point of a world point seen through a camera, as a script's "X Y".
  std::string at(Vec2 w, int cam) {
    Vec2 d = runner->worldToDisplay(w, cam);
    return num(d.x) + " " + num(d.y);
  }
  /// World x of a slider's knob for a value.
  float knobX(int i, double v) {
    gui_slider* s = slider(i);
    return s->x + float(remap(v, s->slider_min, s->slider_max, 15, s->trackWidth() - 15));
  }
  /// Presses a slider's knob (one frame), then moves it to a value (one more frame); no release.
  void grabKnobAndMove(int i, double v) {
    gui_slider* s = slider(i);
    misc_knob* k = s->knob();
    run("press " + at({k->x, k->y}, 1) + "\nframes 1\nmove " + at({knobX(i, v), k->y}, 1) + "\nframes 1");
  }
  /// Lets the pointer go where it is; runs the frame of the release.
  void releasePointer() { run("release\nframes 1"); }
  /// Drags a knob to a value and lets go (the release frame runs).
  void dragKnob(int i, double v) {
    grabKnobAndMove(i, v);
    releasePointer();
  }
  /// Taps an empty spot of the panel column (between the top bar and the widgets).
  void tapPanelColumn() { run("tap " + at({float(st().SANDBOX_WIDTH) + 60, 190}, 1)); }
  /// Writes a slider's value the way loadPanel does (no knob release).
  void setSlider(int i, double v) {
    slider(i)->slider_value = v;
    slider(i)->syncKnob();
  }

  /// Density, friction, restitution, group, outline and radius of every fixture the body has.
  std::vector<FixtureInfo> fixtures(const map_item_box2D& item) {
    std::vector<FixtureInfo> out;
    physics().fixtures(item.body, out);
    return out;
  }
  float density(const map_item_box2D& item) {
    auto f = fixtures(item);
    return f.empty() ? -1 : f.front().density;
  }
  Vec2 velocity(const map_item_box2D& item) { return physics().linearVelocity(item.body); }
  float bodyAngle(const map_item_box2D& item) { return physics().angle(item.body); }
};

}  // namespace tess::test
