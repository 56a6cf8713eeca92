#pragma once
// The sandbox driven the way hands drive it, for the utility items and the shell's panels: menu
// buttons, check boxes and world points pressed for several frames with a small wander before
// the release, knobs dragged along a wavering line.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "support/SandboxFixture.h"
#include "ui/Slider.h"
#include "ui/TextUtil.h"

namespace tess::test {

class HandsTest : public SandboxTest {
 protected:
  /// What a pointer names; a null pointer ends the test with a failure instead of a crash.
  template <class T>
  static T& must(T* p) {
    if (!p) throw std::logic_error("expected a live object, found none");
    return *p;
  }
  /// Logical display point of a world point seen through a camera, as a script's "X Y".
  std::string at(Vec2 w, int cam) {
    Vec2 d = runner->worldToDisplay(w, cam);
    return num(d.x) + " " + num(d.y);
  }
  /// Presses a world point seen through `cam` for `frames` frames, wandering a pixel or two,
  /// releases where it started and runs the release frame and one more.
  void hold(Vec2 w, int cam, int frames = 4) {
    run("press " + at(w, cam) + "\nframes 1");
    for (int i = 1; i < frames; ++i) run("move " + at({w.x + float(i % 2), w.y - float(i % 3) * 0.5f}, cam) + "\nframes 1");
    run("move " + at(w, cam) + "\nrelease\nframes 2");
  }
  /// Presses the centre of a widget of the panel column (or of anything drawn in camera 1).
  void holdWidget(const Entity& e, int frames = 4) {
    Rect b = e.bbox();
    hold({b.x + b.w / 2, b.y + b.h / 2}, 1, frames);
  }
  /// Presses the first live instance of a class by name, in the panel column.
  void holdClass(const std::string& cls, int frames = 4) {
    Entity* e = nullptr;
    world().forEachOf(runner->engine().registry().find(cls), false, [&](Entity& x) {
      if (!e) e = &x;
    });
    ASSERT_NE(e, nullptr) << cls;
    holdWidget(*e, frames);
  }
  /// Presses a world point in the world view: a tap that places or focuses.
  void holdWorld(float wx, float wy, int frames = 4) { hold({wx, wy}, 0, frames); }
  /// Places an element of the current panel's class by a held press in the world and returns
  /// it (it has focus afterwards), or nullptr when none was placed.
  template <class T>
  T* placeByHold(float wx, float wy) {
    const size_t before = all<T>().size();
    holdWorld(wx, wy);
    auto list = all<T>();
    return list.size() == before + 1 ? list.back() : nullptr;
  }

  /// Drags a slider's knob to a value along a wavering line and lets go.
  void dragKnob(gui_slider& s, double v, int steps = 6) {
    misc_knob* k = s.knob();
    ASSERT_NE(k, nullptr);
    const float x0 = k->x, y0 = k->y;
    const float x1 = s.x + float(remap(v, s.slider_min, s.slider_max, 15, s.trackWidth() - 15));
    run("press " + at({x0, y0}, 1) + "\nframes 1");
    for (int i = 1; i <= steps; ++i) {
      const float t = float(i) / float(steps);
      run("move " + at({x0 + (x1 - x0) * t, y0 + 6 * std::sin(3 * t)}, 1) + "\nframes 1");
    }
    run("move " + at({x1, y0}, 1) + "\nframes 1\nrelease\nframes 2");
  }
  /// Writes a slider's value the way an element's loadPanel does (exact, no knob release).
  static void setSlider(gui_slider& s, double v) {
    s.slider_value = v;
    s.syncKnob();
  }
  /// Opens a panel the way a person does: each menu button in turn, pressed and held.
  void openByMenu(std::initializer_list<const char*> buttons) {
    for (const char* b : buttons) holdClass(b);
  }
  /// Answers the topmost dialog by pressing its button with this label for a few frames (fails
  /// when no dialog or no such button is open).
  void answerByHand(const std::string& label, int frames = 4) {
    const nlohmann::json d = dump();
    ASSERT_FALSE(d["dialogs"].empty()) << "no dialog open for " << label;
    for (const auto& b : d["dialogs"].back()["buttons"])
      if (b["label"] == label) {
        const float cx = b["x"].get<float>() + b["w"].get<float>() / 2;
        const float cy = b["y"].get<float>() + b["h"].get<float>() / 2;
        run("press " + num(cx) + " " + num(cy) + "\nframes 1");
        for (int i = 1; i < frames; ++i) run("move " + num(cx + float(i % 2)) + " " + num(cy) + "\nframes 1");
        run("release\nframes 2");
        return;
      }
    FAIL() << "no button " << label << " in " << d["dialogs"].back().dump();
  }
  /// The text of the topmost open dialog, or "".
  std::string topDialog() {
    const nlohmann::json d = dump()["dialogs"];
    return d.empty() ? std::string() : d.back()["text"].get<std::string>();
  }
};

}  // namespace tess::test
