#pragma once
// A renderer for tests that draws through the null backend and records the primitives and texts
// drawn, with the colour and destination of each, so tests can check what a frame showed.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/NullRenderer.h"

namespace tess::test {

/// One recorded primitive or text.
struct DrawnItem {
  std::string kind;  ///< "line", "arrow", "circle", "rect", "text", "target"
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  ///< end points, or centre and (radius, 0), or position
  float size = 0;    ///< line width, arrow head, or 1 for an outline circle
  Color color;
  bool inTarget = false;  ///< drawn into a render target
  int camera = -1;        ///< index of the camera being drawn (-1 outside camera drawing)
  std::string text;
  TargetId target;        ///< the target a "target" item drew
  TargetId into;          ///< the render target drawn into (none when drawn to a camera or the screen)
  ShaderId shader = kNone;  ///< the program selected when it was drawn
  bool composite = false;   ///< drawn in the final composite
};

class RecordingRenderer final : public Renderer {
 public:
  RecordingRenderer(ImageStore& images, Fonts& fonts) : inner_(makeNullRenderer(images, fonts)) {}

  std::vector<DrawnItem> items;
  /// Every uniform set, in order: program, name and values.
  struct UniformSet {
    ShaderId shader;
    std::string name;
    std::vector<float> values;
  };
  std::vector<UniformSet> uniforms;
  /// Render targets cleared, in order, with the colour.
  std::vector<std::pair<TargetId, Color>> clears;
  /// Camera port x of each camera, so recordings know which camera a setCamera meant.
  float port0X = 0, port1X = 1200;

  /// Items accumulate until the test clears them.
  void beginFrame(int w, int h) override {
    camera_ = -1;
    shader_ = kNone;
    inner_->beginFrame(w, h);
  }
  void endFrame() override { inner_->endFrame(); }
  void setAppTargetEnabled(bool on) override { inner_->setAppTargetEnabled(on); }
  bool appTargetEnabled() const override { return inner_->appTargetEnabled(); }
  TargetId appTarget() const override { return inner_->appTarget(); }
  TargetId createTarget(int w, int h) override { return inner_->createTarget(w, h); }
  bool targetExists(TargetId t) const override { return inner_->targetExists(t); }
  void resizeTarget(TargetId t, int w, int h) override { inner_->resizeTarget(t, w, h); }
  void freeTarget(TargetId t) override { inner_->freeTarget(t); }
  int targetWidth(TargetId t) const override { return inner_->targetWidth(t); }
  int targetHeight(TargetId t) const override { return inner_->targetHeight(t); }
  void dropAllTargets() override { inner_->dropAllTargets(); }
  void setTarget(TargetId t) override {
    if (targetDepth_ < 8) targetStack_[size_t(targetDepth_)] = t;
    ++targetDepth_;
    inner_->setTarget(t);
  }
  void setTargetView(TargetId t, const Rect& view) override {
    ++targetDepth_;
    inner_->setTargetView(t, view);
  }
  void resetTarget() override {
    if (targetDepth_ > 0) --targetDepth_;
    inner_->resetTarget();
  }
  void clear(Color c) override {
    clears.emplace_back(currentTarget(), c);
    inner_->clear(c);
  }
  void setCamera(const Rect& view, const Rect& port) override {
    camera_ = port.x == port0X ? 0 : 1;
    composite_ = false;
    targetDepth_ = 0;
    inner_->setCamera(view, port);
  }
  void setOverlay() override {
    camera_ = -1;
    composite_ = false;
    targetDepth_ = 0;
    inner_->setOverlay();
  }
  void setComposite() override {
    camera_ = -1;
    composite_ = true;
    targetDepth_ = 0;
    inner_->setComposite();
  }
  void setColor(Color c) override { inner_->setColor(c); }
  Color color() const override { return inner_->color(); }
  void setAlpha(float a) override { inner_->setAlpha(a); }
  float alpha() const override { return inner_->alpha(); }
  void setFont(FontId f) override { inner_->setFont(f); }
  FontId font() const override { return inner_->font(); }
  void setSmooth(bool on) override { inner_->setSmooth(on); }
  bool smooth() const override { return inner_->smooth(); }
  void setAlign(HAlign h, VAlign v) override { inner_->setAlign(h, v); }
  HAlign halign() const override { return inner_->halign(); }
  VAlign valign() const override { return inner_->valign(); }

  void drawLine(float x1, float y1, float x2, float y2, float width) override {
    record("line", x1, y1, x2, y2, width);
    inner_->drawLine(x1, y1, x2, y2, width);
  }
  void drawArrow(float x1, float y1, float x2, float y2, float head, float width) override {
    record("arrow", x1, y1, x2, y2, head);
    inner_->drawArrow(x1, y1, x2, y2, head, width);
  }
  void drawCircle(float x, float y, float r, bool outline) override {
    record("circle", x, y, r, 0, outline ? 1.0f : 0.0f);
    inner_->drawCircle(x, y, r, outline);
  }
  void drawRect(float x1, float y1, float x2, float y2, bool outline) override {
    record("rect", x1, y1, x2, y2, outline ? 1.0f : 0.0f);
    inner_->drawRect(x1, y1, x2, y2, outline);
  }
  void drawRoundBox(float x1, float y1, float x2, float y2, Color c, Color r, bool outline) override {
    inner_->drawRoundBox(x1, y1, x2, y2, c, r, outline);
  }
  void drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle, Color tint,
                  float alpha) override {
    inner_->drawSprite(img, frame, x, y, xs, ys, angle, tint, alpha);
  }
  void drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint, float alpha) override {
    record("target", x, y, 0, 0, 0);
    items.back().target = t;
    inner_->drawTarget(t, x, y, xs, ys, angle, tint, alpha);
  }
  void drawText(float x, float y, const std::string& text, float xs, float ys, float angle) override {
    record("text", x, y, xs, ys, 0);
    items.back().text = text;
    inner_->drawText(x, y, text, xs, ys, angle);
  }
  void drawTriangles(const Vertex* v, int count, ImageId texture, bool repeat) override {
    inner_->drawTriangles(v, count, texture, repeat);
  }
  BufferId createStaticBuffer(const Vertex* v, int count) override { return inner_->createStaticBuffer(v, count); }
  void freeStaticBuffer(BufferId b) override { inner_->freeStaticBuffer(b); }
  void drawStaticBuffer(BufferId b, ImageId texture, bool repeat, float x, float y, float angle) override {
    inner_->drawStaticBuffer(b, texture, repeat, x, y, angle);
  }
  void drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count, float scale) override {
    inner_->drawSpriteBatch(img, frame, xy, tints, count, scale);
  }
  ShaderId createShader(const std::string& v, const std::string& f) override { return inner_->createShader(v, f); }
  /// The program is recorded as asked for, also when the inner backend does not know its id.
  void setShader(ShaderId s) override {
    shader_ = s;
    inner_->setShader(s);
  }
  void setUniform(ShaderId s, const std::string& name, const float* values, int count) override {
    if (values && count > 0) uniforms.push_back(UniformSet{s, name, std::vector<float>(values, values + count)});
    inner_->setUniform(s, name, values, count);
  }
  std::vector<uint8_t> readPixels(int& w, int& h) override { return inner_->readPixels(w, h); }
  const RenderStats& stats() const override { return inner_->stats(); }
  bool isNull() const override { return true; }

  /// The recorded items of a kind.
  std::vector<DrawnItem> of(const std::string& kind) const {
    std::vector<DrawnItem> out;
    for (const DrawnItem& d : items)
      if (d.kind == kind) out.push_back(d);
    return out;
  }

 private:
  void record(const char* kind, float x1, float y1, float x2, float y2, float size) {
    DrawnItem d;
    d.kind = kind;
    d.x1 = x1;
    d.y1 = y1;
    d.x2 = x2;
    d.y2 = y2;
    d.size = size;
    d.color = inner_->color();
    d.inTarget = targetDepth_ > 0;
    d.into = currentTarget();
    d.shader = shader_;
    d.composite = composite_;
    d.camera = camera_;
    items.push_back(d);
  }
  TargetId currentTarget() const {
    return targetDepth_ > 0 && targetDepth_ <= 8 ? targetStack_[size_t(targetDepth_ - 1)] : TargetId{};
  }
  std::unique_ptr<Renderer> inner_;
  std::array<TargetId, 8> targetStack_{};
  ShaderId shader_ = kNone;
  bool composite_ = false;
  int targetDepth_ = 0;
  int camera_ = -1;
};

}  // namespace tess::test
