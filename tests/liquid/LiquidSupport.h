#pragma once
// What the liquid tests share: a backend that records every sprite batch, text and primitive
// with the camera (or render target) it was drawn into, and the sandbox scene entered through
// the runner with helpers to reach its liquid and to work its panels by hand: presses held for
// several frames, knobs dragged along a wandering path. It also keeps the order of the frame's
// drawing (sprites, batches, targets drawn into and drawn, with the program in use), so tests can
// tell what comes over what.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Physics.h"
#include "liquid/LiquidOps.h"
#include "liquid/Water.h"
#include "platform/render/RendererBase.h"
#include "ui/Panel.h"
#include "ui/Slider.h"
#include "ui/TextUtil.h"
#include "support/CameraTracking.h"
#include "support/RunnerFixture.h"

namespace tess::test {

/// A backend without pixels that keeps the sprite batches and texts drawn in the current frame.
class BatchRecorder final : public CameraTrackingRenderer {
 public:
  struct Batch {
    int camera = -2;  ///< 0 or 1 through a camera, -1 in the overlay or composite
    ImageId image = kNone;
    int frame = 0;
    float scale = 0;
    std::vector<float> xy;
    std::vector<Color> tints;
  };
  struct Text {
    int camera = -2;
    float x = 0, y = 0, xs = 1, ys = 1;
    Color color;
    std::string text;
  };
  /// A line, arrow, rectangle, circle or render target drawn, with the colour and alpha then.
  struct Shape {
    enum Kind { Line, Arrow, Rect, Circle, Target, Sprite } kind = Line;
    int camera = -2;
    TargetId into = kNone;  ///< the render target bound while drawing (kNone: the frame)
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  ///< ends, corners, or centre and radius in x2
    bool outline = false;
    Color color;
    float alpha = 1;
    TargetId target = kNone;  ///< the target drawn (Target)
    ImageId image = kNone;    ///< the image drawn (Sprite)
  };

  BatchRecorder(ImageStore& images, Fonts& fonts) : CameraTrackingRenderer(images, fonts) {}
  std::vector<Batch> batches;
  std::vector<Text> texts;
  std::vector<Shape> shapes;
  /// Everything drawn into render targets, kept across frames (targets are drawn in any phase).
  std::vector<Shape> intoTargets;

  /// One step of the frame's drawing, in order.
  struct Event {
    std::string what;  ///< "sprite", "batch", "into" (drawing into a target begins), "target", "arrow"
    int camera = -2;
    TargetId into = kNone;  ///< the target drawn into at the time (kNone: the camera's port)
    ImageId image = kNone;  ///< "sprite": its image
    TargetId target;        ///< "into", "target": the target drawn into or drawn
    Rect view;              ///< "into": the coordinates mapped onto the target
    float x = 0, y = 0, xs = 1, ys = 1;  ///< "target": where and at what scale
    ShaderId shader = kNone;             ///< the program in use
    int count = 0;                       ///< "batch": drops
  };
  std::vector<Event> events;

  /// Index of the first event matching `what` from `from` on, or -1.
  int find(const std::string& what, int from = 0) const {
    for (size_t i = size_t(from); i < events.size(); ++i)
      if (events[i].what == what) return int(i);
    return -1;
  }
  /// The same for a sprite of an image.
  int findSprite(ImageId img, int from = 0) const {
    for (int i = find("sprite", from); i >= 0; i = find("sprite", i + 1))
      if (events[size_t(i)].image == img) return i;
    return -1;
  }
  /// The same for a target drawn.
  int findTarget(TargetId t, int from = 0) const {
    for (int i = find("target", from); i >= 0; i = find("target", i + 1))
      if (events[size_t(i)].target == t) return i;
    return -1;
  }
  /// The program made n-th (from 0) by createShader.
  ShaderId shaderMade(int n) const { return n < shaders_ ? ShaderId(n) : kNone; }

  void beginFrame(int w, int h) override {
    batches.clear();
    texts.clear();
    shapes.clear();
    events.clear();
    CameraTrackingRenderer::beginFrame(w, h);
  }
  void drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count, float scale) override {
    Batch b{camera(), img, frame, scale, std::vector<float>(xy, xy + 2 * count), std::vector<Color>(tints, tints + count)};
    batches.push_back(std::move(b));
    event("batch").count = count;
    RendererBase::drawSpriteBatch(img, frame, xy, tints, count, scale);
  }
  void drawText(float x, float y, const std::string& text, float xs, float ys, float angle) override {
    texts.push_back(Text{camera(), x, y, xs, ys, color(), text});
    RendererBase::drawText(x, y, text, xs, ys, angle);
  }
  void setTarget(TargetId t) override {
    into_ = t;
    RendererBase::setTarget(t);
  }
  void setTargetView(TargetId t, const Rect& view) override {
    RendererBase::setTargetView(t, view);  // through setTarget, which notes the target
    Event& e = event("into");
    e.target = t;
    e.view = view;
  }
  void resetTarget() override {
    into_ = kNone;
    RendererBase::resetTarget();
  }
  void drawLine(float x1, float y1, float x2, float y2, float width) override {
    keep(Shape{Shape::Line, camera(), into_, x1, y1, x2, y2, false, color(), alpha()});
    RendererBase::drawLine(x1, y1, x2, y2, width);
  }
  void drawArrow(float x1, float y1, float x2, float y2, float head, float width) override {
    keep(Shape{Shape::Arrow, camera(), into_, x1, y1, x2, y2, false, color(), alpha()});
    event("arrow");
    RendererBase::drawArrow(x1, y1, x2, y2, head, width);
  }
  void drawRect(float x1, float y1, float x2, float y2, bool outline) override {
    keep(Shape{Shape::Rect, camera(), into_, x1, y1, x2, y2, outline, color(), alpha()});
    RendererBase::drawRect(x1, y1, x2, y2, outline);
  }
  void drawCircle(float x, float y, float r, bool outline) override {
    keep(Shape{Shape::Circle, camera(), into_, x, y, r, 0, outline, color(), alpha()});
    RendererBase::drawCircle(x, y, r, outline);
  }
  void drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint, float a) override {
    keep(Shape{Shape::Target, camera(), into_, x, y, 0, 0, false, tint, a, t});
    Event& e = event("target");
    e.target = t;
    e.x = x;
    e.y = y;
    e.xs = xs;
    e.ys = ys;
    RendererBase::drawTarget(t, x, y, xs, ys, angle, tint, a);
  }
  void drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle, Color tint,
                  float a) override {
    Shape s{Shape::Sprite, camera(), into_, x, y, 0, 0, false, tint, a};
    s.image = img;
    keep(s);
    event("sprite").image = img;
    RendererBase::drawSprite(img, frame, x, y, xs, ys, angle, tint, a);
  }
  /// The recorded shapes of one kind drawn into the frame through a camera.
  std::vector<Shape> shapesOf(Shape::Kind kind, int camera) const {
    std::vector<Shape> out;
    for (const Shape& s : shapes)
      if (s.kind == kind && s.camera == camera && s.into == kNone) out.push_back(s);
    return out;
  }
  /// The recorded shapes drawn into a render target, since the recorder came in.
  std::vector<Shape> shapesInto(TargetId t) const {
    std::vector<Shape> out;
    for (const Shape& s : intoTargets)
      if (s.into == t) out.push_back(s);
    return out;
  }
  ShaderId createShader(const std::string&, const std::string& fragment) override {
    return fragment.empty() ? kNone : shaders_++;
  }
  void setShader(ShaderId s) override { shader_ = s; }

  /// The texts of the overlay that start with `prefix`.
  std::vector<Text> overlayTexts(const std::string& prefix) const {
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.camera == -1 && t.text.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
  }

 private:
  void keep(const Shape& s) {
    if (s.into == kNone) shapes.push_back(s);
    else intoTargets.push_back(s);
  }
  Event& event(const char* what) {
    Event e;
    e.what = what;
    e.camera = camera();
    e.into = into_;
    e.shader = shader_;
    events.push_back(e);
    return events.back();
  }

  TargetId into_ = kNone;
  ShaderId shader_ = kNone;
  int shaders_ = 0;
};

/// The sandbox scene, entered from the main menu, with its liquid at hand.
class LiquidSandbox : public RunnerFixture {
 protected:
  void SetUp() override { enter("[settings]\nperformance_question=0\n"); }
  /// Starts the game with a settings file and goes to the sandbox.
  void enter(const std::string& settings) {
    writeSettings(settings);
    start();
    run("click gui_general_bStartSandbox\nframes 2");
    ASSERT_EQ(runner->engine().sceneName(), kSceneSandbox);
    ASSERT_NE(water(), nullptr);
  }
  World& world() { return runner->engine().world(); }
  SharedState& st() { return runner->game().state(); }
  logic_water* water() { return world().first<logic_water>(); }
  LiquidWorld& liquid() { return water()->liquid(); }
  PhysicsWorld& physics() { return *scenePhysics(world()); }
  /// Puts a recording backend in place of the null one.
  BatchRecorder& record() {
    Engine& e = runner->engine();
    auto rec = std::make_unique<BatchRecorder>(e.images(), e.fonts());
    BatchRecorder* r = rec.get();
    e.setRenderer(std::move(rec));
    return *r;
  }
  // --- hands ---------------------------------------------------------------------------------
  /// The display point of a point of the panel column (camera 1).
  Vec2 panelToDisplay(float wx, float wy) {
    const Camera& c = runner->engine().camera(1);
    return Vec2{c.port.x + (wx - c.view.x) * c.port.w / c.view.w, c.port.y + (wy - c.view.y) * c.port.h / c.view.h};
  }
  /// A finger held on a display point for `hold` frames, then lifted.
  void holdAt(Vec2 d, int hold = 4) {
    run("press " + num(d.x) + " " + num(d.y) + "\nframes " + std::to_string(hold) + "\nrelease\nframes 1");
  }
  /// A finger held on a world point (camera 0) for `hold` frames, then lifted.
  void holdAtWorld(float wx, float wy, int hold = 4) {
    run("pressw " + num(wx) + " " + num(wy) + "\nframes " + std::to_string(hold) + "\nrelease\nframes 1");
  }
  /// A held press on the first widget of class T in the current panel.
  template <class T>
  void holdWidget(int hold = 4) {
    gui_layer* p = currentPanel(world());
    T* w = p ? p->findWidget<T>() : nullptr;
    ASSERT_NE(w, nullptr) << "no such widget";
    holdAt(panelToDisplay(w->x, w->y), hold);
  }
  /// Drags the knob of slider T to where `value` sits, along a path that wanders up and down,
  /// and lets go; the slider derives its value in that frame's end phase.
  template <class T>
  void dragKnob(double value) {
    gui_layer* p = currentPanel(world());
    T* s = p ? p->findWidget<T>() : nullptr;
    ASSERT_NE(s, nullptr) << "no such slider";
    misc_knob* k = s->knob();
    ASSERT_NE(k, nullptr);
    const float margin = s->minX - s->x;
    const float to = s->x + float(remap(value, s->slider_min, s->slider_max, margin, s->trackWidth() - margin));
    const Vec2 a = panelToDisplay(k->x, k->y);
    const Vec2 b = panelToDisplay(std::clamp(to, s->minX, s->maxX), k->y);
    std::string script = "press " + num(a.x) + " " + num(a.y) + "\nframes 2\n";
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const float t = float(i) / kSteps;
      const float wobble = i == kSteps ? 0 : (i % 2 ? 9.0f : -7.0f);
      script += "move " + num(a.x + (b.x - a.x) * t) + " " + num(a.y + wobble) + "\nframes 1\n";
    }
    script += "frames 2\nrelease\nframes 1";
    run(script);
  }
  /// Places an element by a held press at a world point; returns the newest element of class T.
  template <class T>
  T* placeByHand(float wx, float wy) {
    holdAtWorld(wx, wy);
    run("frames 1");
    T* last = nullptr;
    world().each<T>([&](T& e) { last = &e; });
    return last;
  }
  /// A held press on the k-th live entity of a class of the panel column (menu buttons,
  /// commands, widgets), found by its game name.
  void holdClass(const std::string& cls, int k = 0, int hold = 4) {
    const nlohmann::json d = dump();
    const nlohmann::json* e = entity(d, cls, k);
    ASSERT_NE(e, nullptr) << "no " << cls;
    holdAt(panelToDisplay((*e)["x"].get<float>(), (*e)["y"].get<float>()), hold);
  }
  /// Start or stop by a held press on the start/stop command.
  void startStopByHand() { holdClass("gui_general_bStartStop", 0, 3); }
  /// Opens an element panel from the main panel by hand: the category, then the element.
  void openByHand(const std::string& category, const std::string& element) {
    holdClass(category);
    run("frames 1");
    holdClass(element);
    run("frames 1");
  }
  /// The particles' bounding box: min x, min y, max x, max y.
  std::array<float, 4> liquidBounds() {
    std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < liquid().count(); ++i) {
      const Vec2 p = liquid().position(i);
      b = {std::min(b[0], p.x), std::min(b[1], p.y), std::max(b[2], p.x), std::max(b[3], p.y)};
    }
    return b;
  }
};

}  // namespace tess::test
