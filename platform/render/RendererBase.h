#pragma once
// What both renderer backends share: drawing state, render-target and static-buffer
// bookkeeping, the drawing destination (camera, overlay, composite, nested targets), the
// tessellation of every primitive, sprite and text into one batch, and the rule of when a
// batch must be flushed. A backend supplies the pixels: GL draws each flushed batch, the null
// backend only counts it. So tests on the null backend exercise the same paths as the game.
//
// Sections: state · targets and destination · drawing · hooks for the backend.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace tess {

class RendererBase : public Renderer {
 public:
  /// Shares the image store and fonts, which must outlive the renderer.
  RendererBase(ImageStore& images, Fonts& fonts);
  ~RendererBase() override = default;

  // --- state ---------------------------------------------------------------------------
  /// Renderer state: colour and alpha (clamped to 0..1), font, alignment, counters.
  void setColor(Color c) override { color_ = c; }
  Color color() const override { return color_; }
  void setAlpha(float a) override;
  float alpha() const override { return alpha_; }
  void setFont(FontId f) override { font_ = f; }
  FontId font() const override { return font_; }
  void setSmooth(bool on) override { smooth_ = on; }
  bool smooth() const override { return smooth_; }
  void setAlign(HAlign h, VAlign v) override {
    halign_ = h;
    valign_ = v;
  }
  HAlign halign() const override { return halign_; }
  VAlign valign() const override { return valign_; }
  const RenderStats& stats() const override { return stats_; }
  /// The render target drawn into now (kNone when drawing goes to a camera, overlay or composite).
  TargetId currentTarget() const { return depth_ > 0 ? stack_[depth_ - 1] : kNone; }

  // --- targets and destination ---------------------------------------------------------
  /// Render targets: pooled handles, sizes clamped to 1..kMaxTargetSize; a dropped or freed id
  /// never comes back. The application target is re-created when found missing.
  void setAppTargetEnabled(bool on) override;
  bool appTargetEnabled() const override { return appEnabled_; }
  TargetId appTarget() const override { return appEnabled_ ? appTarget_ : kNone; }
  TargetId createTarget(int w, int h) override;
  bool targetExists(TargetId t) const override { return targets_.get(t) != nullptr; }
  void resizeTarget(TargetId t, int w, int h) override;
  void freeTarget(TargetId t) override;
  int targetWidth(TargetId t) const override;
  int targetHeight(TargetId t) const override;
  void dropAllTargets() override;
  /// Draws into a target until resetTarget(); calls nest (up to kTargetDepth deep).
  void setTarget(TargetId t) override;
  void setTargetView(TargetId t, const Rect& view) override;
  void resetTarget() override;
  /// Clears the destination: the target, the camera's port, or the letterboxed display.
  void clear(Color c) override;
  /// The three modes below also end any drawing into targets left open.
  void setCamera(const Rect& view, const Rect& port) override;
  void setOverlay() override;
  void setComposite() override;

  // --- drawing -------------------------------------------------------------------------
  /// Primitives and text use the current colour and alpha; sprites and targets their own tint
  /// and alpha; a sprite batch its tints. Bad ids and non-finite input draw nothing.
  void drawLine(float x1, float y1, float x2, float y2, float width) override;
  void drawArrow(float x1, float y1, float x2, float y2, float headSize, float width) override;
  void drawCircle(float x, float y, float r, bool outline) override;
  void drawRect(float x1, float y1, float x2, float y2, bool outline) override;
  void drawRoundBox(float x1, float y1, float x2, float y2, Color centre, Color rim, bool outline) override;
  void drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle, Color tint,
                  float alpha) override;
  void drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint,
                  float alpha) override;
  void drawText(float x, float y, const std::string& text, float xs = 1, float ys = 1,
                float angle = 0) override;
  void drawTextColors(float x, float y, const std::string& text, float xs, float ys, float angle, Color c1,
                      Color c2, Color c3, Color c4, float alpha) override;
  void drawTriangles(const Vertex* v, int count, ImageId texture, bool repeat) override;
  void drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count,
                       float scale) override;
  BufferId createStaticBuffer(const Vertex* v, int count) override;
  void freeStaticBuffer(BufferId b) override;
  void drawStaticBuffer(BufferId b, ImageId texture, bool repeat, float x, float y, float angle) override;

  /// Deepest nesting of setTarget calls; a deeper call replaces the innermost target.
  static constexpr int kTargetDepth = 8;
  /// Largest side of a render target, in pixels.
  static constexpr int kMaxTargetSize = 8192;

 protected:
  /// What a batch samples: a white pixel, an image, a render target or a cached text line.
  enum class TexKind : uint8_t { White, Image, Target, Text };
  /// The texture of a batch; batches with equal refs are drawn together.
  struct TexRef {
    TexKind kind = TexKind::White;
    int32_t id = kNone;  ///< the image or the text line
    bool repeat = false;
    TargetId target;     ///< the render target
    bool operator==(const TexRef&) const = default;
  };
  /// Where drawing goes now and how coordinates map there. Viewport and size are in the
  /// destination's pixels with y down; `view` is the coordinate rectangle mapped onto it.
  struct Destination {
    bool valid = false;
    bool window = false;        ///< the window, else the render target `target`
    TargetId target = kNone;
    int width = 0, height = 0;  ///< size of the destination
    Rect viewport;
    Rect view;
  };

  Destination destination() const;
  /// The batch's vertices for drawing with `tex`; flushes first when the texture changes.
  std::vector<Vertex>& batchFor(const TexRef& tex);
  /// Flushes the open batch (before any state change that the batch must not see).
  void breakBatch();
  /// Common start and end of a frame; backends call them from beginFrame / endFrame.
  void startFrame(int windowW, int windowH);
  void finishFrame();
  int windowW() const { return winW_; }
  int windowH() const { return winH_; }
  uint64_t frameNumber() const { return frame_; }
  ImageStore& images() { return images_; }
  Fonts& fonts() { return fonts_; }
  /// Vertex count of a live static buffer, or -1.
  int staticBufferCount(BufferId b) const;

  // --- hooks for the backend -----------------------------------------------------------
  /// Draws (or counts) the batch of vertices sampling `tex`; the vertices are cleared after.
  virtual void flushBatch(const TexRef& tex, const std::vector<Vertex>& verts) = 0;
  virtual void onTargetCreated(TargetId t, int w, int h) = 0;
  virtual void onTargetResized(TargetId t, int w, int h) = 0;
  virtual void onTargetFreed(TargetId t) = 0;
  virtual void onClear(const Destination& d, Color c) = 0;
  /// A text line as a texture of w x h pixels; false when it cannot be drawn.
  virtual bool lineTexture(FontId f, std::string_view line, TexRef& tex, int& w, int& h) = 0;
  virtual void onStaticCreated(BufferId b, const Vertex* v, int count) = 0;
  virtual void onStaticFreed(BufferId b) = 0;
  virtual void onStaticDraw(BufferId b, const TexRef& tex, float x, float y, float angle) = 0;
  /// One quad of `quad` (left, top, width, height around each point) with the texture
  /// rectangle `uv` (u0, v0, u1, v1) for each of the `count` points, tinted by `tints` (white
  /// when null), drawn after everything queued so far. False when the backend has no faster
  /// way than the vertex batch, which is then used.
  virtual bool onSpriteBatch(const TexRef& tex, const float uv[4], const float quad[4], const float* xy,
                             const Color* tints, int count) {
    (void)tex, (void)uv, (void)quad, (void)xy, (void)tints, (void)count;
    return false;
  }

  RenderStats stats_;

 private:
  enum class Mode : uint8_t { Overlay, Composite, Camera };
  struct TargetInfo {
    int w = 0, h = 0;
  };
  struct BufferInfo {
    int count = 0;
  };

  void ensureAppTarget();
  void endTargets();
  Color withAlpha(Color c, float a) const;
  /// One pixel of the destination in the current coordinates while smoothing, else 0.
  float feather() const;
  bool imageRef(ImageId img, bool repeat, TexRef& tex) const;
  void drawTextImpl(float x, float y, const std::string& text, float xs, float ys, float angle,
                    const Color* corners, float alpha);

  ImageStore& images_;
  Fonts& fonts_;

  Color color_ = colors::black;
  float alpha_ = 1;
  bool smooth_ = false;
  FontId font_ = kNone;
  HAlign halign_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;

  HandlePool<TargetId, TargetInfo> targets_;
  HandlePool<BufferId, BufferInfo> buffers_;
  bool appEnabled_ = false;
  TargetId appTarget_ = kNone;

  Mode mode_ = Mode::Overlay;
  Rect view_, port_;
  TargetId stack_[kTargetDepth] = {};
  Rect stackView_[kTargetDepth] = {};     ///< the coordinates mapped onto each nested target
  bool stackHasView_[kTargetDepth] = {};  ///< false: the target's own pixels
  int depth_ = 0;
  int winW_ = kDisplayW, winH_ = kDisplayH;
  uint64_t frame_ = 0;

  std::vector<Vertex> verts_;
  TexRef batchTex_;
  bool batchOpen_ = false;
};

}  // namespace tess
