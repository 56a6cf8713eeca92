#pragma once
// A renderer for tests that draws through the null backend and keeps a digest of the picture each
// frame puts on the screen: every call that reaches the screen (or the application target that
// the composite shows) with the state it draws in, where a render target drawn counts as the
// digest of what was drawn into it since it was made or last cleared. Two runs whose screens
// show the same thing frame for frame have the same digests, however often their targets were
// lost and drawn again; a target that is drawn while lost, or drawn again differently, shows.
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/NullRenderer.h"

namespace tess::test {

class PictureRenderer final : public Renderer {
 public:
  PictureRenderer(ImageStore& images, Fonts& fonts) : inner_(makeNullRenderer(images, fonts)) {}

  /// The digest of the last finished frame.
  uint64_t frameDigest() const { return last_; }
  /// Draws of a target that did not exist (lost and not drawn again) in the last frame.
  int missingTargets() const { return lastMissing_; }
  /// Frames in which an owner found a dropped target gone, up to the last finished frame.
  bool lossFoundInLastFrame() const { return lastFound_ > 0; }
  /// Lost targets found gone in more than one frame (their owner never made them again).
  int lossesFoundAgain() const { return foundAgain_; }
  /// With tracing on, the screen's calls of the last frame, one line each (what a test prints
  /// when two pictures differ).
  void setTrace(bool on) { trace_ = on; }
  /// With target tracing on, what each target holds is kept call by call, and a traced frame
  /// lists it under each target it draws.
  void setTraceTargets(bool on) { traceTargets_ = on; }
  const std::vector<std::string>& lastTrace() const { return lastTrace_; }

  void beginFrame(int w, int h) override {
    frame_ = kSeed;
    missing_ = 0;
    traceLines_.clear();
    depth_ = 0;
    inner_->beginFrame(w, h);
  }
  void endFrame() override {
    last_ = frame_;
    lastMissing_ = missing_;
    lastFound_ = found_;
    found_ = 0;
    ++frames_;
    lastTrace_ = traceLines_;
    inner_->endFrame();
  }
  void setAppTargetEnabled(bool on) override { inner_->setAppTargetEnabled(on); }
  bool appTargetEnabled() const override { return inner_->appTargetEnabled(); }
  TargetId appTarget() const override { return inner_->appTarget(); }
  TargetId createTarget(int w, int h) override {
    TargetId t = inner_->createTarget(w, h);
    content_[t.packed()] = mixAll(kSeed, w, h);
    contentTrace_.erase(t.packed());
    return t;
  }
  bool targetExists(TargetId t) const override {
    const bool exists = inner_->targetExists(t);
    if (!exists) {
      if (auto it = lost_.find(t.packed()); it != lost_.end()) {
        ++found_;
        if (it->second >= 0 && it->second != frames_) ++foundAgain_;
        it->second = frames_;
      }
    }
    return exists;
  }
  void resizeTarget(TargetId t, int w, int h) override {
    const bool changes = inner_->targetWidth(t) != w || inner_->targetHeight(t) != h;
    inner_->resizeTarget(t, w, h);
    if (changes && inner_->targetExists(t)) {
      content_[t.packed()] = mixAll(kSeed, inner_->targetWidth(t), inner_->targetHeight(t));
      contentTrace_.erase(t.packed());
    }
  }
  void freeTarget(TargetId t) override {
    content_.erase(t.packed());
    contentTrace_.erase(t.packed());
    inner_->freeTarget(t);
  }
  int targetWidth(TargetId t) const override { return inner_->targetWidth(t); }
  int targetHeight(TargetId t) const override { return inner_->targetHeight(t); }
  void dropAllTargets() override {
    for (const auto& [id, digest] : content_) lost_.emplace(id, -1);
    content_.clear();
    contentTrace_.clear();
    inner_->dropAllTargets();
  }
  void setTarget(TargetId t) override {
    stack_.resize(size_t(depth_ + 1));
    stack_[size_t(depth_++)] = t;
    inner_->setTarget(t);
  }
  void setTargetView(TargetId t, const Rect& view) override {
    stack_.resize(size_t(depth_ + 1));
    stack_[size_t(depth_++)] = t;
    put(mixAll(kSeed, 4, view.x, view.y, view.w, view.h));
    inner_->setTargetView(t, view);
  }
  void resetTarget() override {
    if (depth_ > 0) --depth_;
    inner_->resetTarget();
  }
  void clear(Color c) override {
    if (depth_ > 0) {
      // A cleared target holds nothing of what was drawn into it before.
      if (inner_->targetExists(top())) {
        content_[top().packed()] = mixAll(kSeed, 7, rgba(c));
        contentTrace_.erase(top().packed());
      }
    } else {
      put(mixAll(kSeed, 7, rgba(c)));
    }
    inner_->clear(c);
  }
  void setCamera(const Rect& view, const Rect& port) override {
    depth_ = 0;
    frame_ = mixAll(frame_, 1, view.x, view.y, view.w, view.h, port.x, port.y, port.w, port.h);
    inner_->setCamera(view, port);
  }
  void setOverlay() override {
    depth_ = 0;
    frame_ = mixAll(frame_, 2);
    inner_->setOverlay();
  }
  void setComposite() override {
    depth_ = 0;
    frame_ = mixAll(frame_, 3);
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
    put(mixState(10, x1, y1, x2, y2, width), "line");
    inner_->drawLine(x1, y1, x2, y2, width);
  }
  void drawArrow(float x1, float y1, float x2, float y2, float head, float width) override {
    put(mixState(11, x1, y1, x2, y2, head, width), "arrow");
    inner_->drawArrow(x1, y1, x2, y2, head, width);
  }
  void drawCircle(float x, float y, float r, bool outline) override {
    put(mixState(12, x, y, r, outline), "circle");
    inner_->drawCircle(x, y, r, outline);
  }
  void drawRect(float x1, float y1, float x2, float y2, bool outline) override {
    put(mixState(13, x1, y1, x2, y2, outline), "rect");
    inner_->drawRect(x1, y1, x2, y2, outline);
  }
  void drawRoundBox(float x1, float y1, float x2, float y2, Color c, Color r, bool outline) override {
    put(mixState(14, x1, y1, x2, y2, rgba(c), rgba(r), outline), "roundbox");
    inner_->drawRoundBox(x1, y1, x2, y2, c, r, outline);
  }
  void drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle, Color tint,
                  float alpha) override {
    put(mixState(15, img, frame, x, y, xs, ys, angle, rgba(tint), alpha),
        tracing() ? ("sprite " + std::to_string(img) + "/" + std::to_string(frame) + " at " + std::to_string(x) + "," +
                     std::to_string(y) + " alpha " + std::to_string(alpha))
                        .c_str()
                  : "sprite");
    inner_->drawSprite(img, frame, x, y, xs, ys, angle, tint, alpha);
  }
  void drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint, float alpha) override {
    // The application target is the screen's own picture; any other counts by its content.
    uint64_t what = 0;
    if (t == inner_->appTarget()) {
      what = 1;
    } else if (auto it = content_.find(t.packed()); it != content_.end() && inner_->targetExists(t)) {
      what = it->second;
    } else {
      ++missing_;
    }
    put(mixState(16, what, x, y, xs, ys, angle, rgba(tint), alpha),
        tracing() ? ("target at " + std::to_string(x) + "," + std::to_string(y) + " content").c_str() : "target");
    if (trace_ && depth_ == 0)
      if (auto it = contentTrace_.find(t.packed()); it != contentTrace_.end())
        for (const std::string& l : it->second) traceLines_.push_back("  | " + l);
    inner_->drawTarget(t, x, y, xs, ys, angle, tint, alpha);
  }
  void drawText(float x, float y, const std::string& text, float xs, float ys, float angle) override {
    put(mix(mixState(17, x, y, xs, ys, angle), text.data(), text.size()), tracing() ? ("text " + text).c_str() : "text");
    inner_->drawText(x, y, text, xs, ys, angle);
  }
  void drawTextColors(float x, float y, const std::string& text, float xs, float ys, float angle, Color c1, Color c2,
                      Color c3, Color c4, float alpha) override {
    put(mix(mixState(18, x, y, xs, ys, angle, rgba(c1), rgba(c2), rgba(c3), rgba(c4), alpha), text.data(),
            text.size()),
        tracing() ? ("text " + text).c_str() : "text");
    inner_->drawTextColors(x, y, text, xs, ys, angle, c1, c2, c3, c4, alpha);
  }
  void drawTriangles(const Vertex* v, int count, ImageId texture, bool repeat) override {
    put(mix(mixState(19, texture, repeat, count), v, sizeof(Vertex) * size_t(std::max(count, 0))), "triangles");
    inner_->drawTriangles(v, count, texture, repeat);
  }
  BufferId createStaticBuffer(const Vertex* v, int count) override {
    BufferId b = inner_->createStaticBuffer(v, count);
    buffers_[b.packed()] = mix(kSeed, v, sizeof(Vertex) * size_t(std::max(count, 0)));
    return b;
  }
  void freeStaticBuffer(BufferId b) override {
    buffers_.erase(b.packed());
    inner_->freeStaticBuffer(b);
  }
  void drawStaticBuffer(BufferId b, ImageId texture, bool repeat, float x, float y, float angle) override {
    auto it = buffers_.find(b.packed());
    put(mixState(20, it == buffers_.end() ? 0 : it->second, texture, repeat, x, y, angle), "buffer");
    inner_->drawStaticBuffer(b, texture, repeat, x, y, angle);
  }
  void drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count, float scale) override {
    const size_t n = size_t(std::max(count, 0));
    put(mix(mix(mixState(21, img, frame, count, scale), xy, 2 * n * sizeof(float)), tints, n * sizeof(Color)), "batch");
    inner_->drawSpriteBatch(img, frame, xy, tints, count, scale);
  }
  ShaderId createShader(const std::string& v, const std::string& f) override { return inner_->createShader(v, f); }
  void setShader(ShaderId s) override {
    shader_ = s;
    inner_->setShader(s);
  }
  void setUniform(ShaderId s, const std::string& name, const float* values, int count) override {
    put(mix(mix(mixAll(kSeed, 22, s), name.data(), name.size()), values, sizeof(float) * size_t(std::max(count, 0))));
    inner_->setUniform(s, name, values, count);
  }
  std::vector<uint8_t> readPixels(int& w, int& h) override { return inner_->readPixels(w, h); }
  const RenderStats& stats() const override { return inner_->stats(); }
  bool isNull() const override { return true; }

 private:
  static constexpr uint64_t kSeed = 0xcbf29ce484222325ULL;

  static uint32_t rgba(Color c) { return uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24; }

  static uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    return h;
  }
  template <class... T>
  static uint64_t mixAll(uint64_t h, T... values) {
    ((h = mix(h, &values, sizeof values)), ...);
    return h;
  }
  /// A call's own numbers with the state it draws in.
  template <class... T>
  uint64_t mixState(int call, T... values) const {
    return mixAll(kSeed, call, rgba(inner_->color()), inner_->alpha(), inner_->font(), int(inner_->halign()),
                  int(inner_->valign()), shader_, inner_->smooth(), values...);
  }
  TargetId top() const { return stack_[size_t(depth_ - 1)]; }
  /// A call lands in the innermost target being drawn, or on the screen.
  void put(uint64_t call, const char* what = "") {
    if (depth_ == 0) {
      frame_ = mixAll(frame_, call);
      if (trace_) traceLines_.push_back(std::string(what) + " " + std::to_string(call));
      return;
    }
    auto it = content_.find(top().packed());
    if (it != content_.end()) it->second = mixAll(it->second, call);
    if (traceTargets_ && it != content_.end())
      contentTrace_[top().packed()].push_back(std::string(what) + " " + std::to_string(call));
  }

  std::unique_ptr<Renderer> inner_;
  std::unordered_map<uint64_t, uint64_t> content_;  ///< per live target: what it shows
  std::unordered_map<uint64_t, uint64_t> buffers_;  ///< per static buffer: its vertices
  std::vector<TargetId> stack_;
  int depth_ = 0;
  ShaderId shader_ = kNone;
  uint64_t frame_ = kSeed, last_ = 0;
  int missing_ = 0, lastMissing_ = 0;
  mutable std::unordered_map<uint64_t, int64_t> lost_;  /// dropped targets: the frame their loss was found (-1: not yet)
  mutable int found_ = 0;
  int lastFound_ = 0;
  mutable int foundAgain_ = 0;
  int64_t frames_ = 0;
  bool trace_ = false, traceTargets_ = false;
  std::unordered_map<uint64_t, std::vector<std::string>> contentTrace_;
  bool tracing() const { return trace_ || traceTargets_; }
  std::vector<std::string> traceLines_, lastTrace_;
};

}  // namespace tess::test
