/*
 * Turns drawing calls into coloured, textured vertices and collects them in one open batch that
 * goes to the backend through flushBatch. A draw asks batchFor for the vertex list, which flushes
 * first if the texture differs, and then lets the shape functions append triangles. Changes of
 * target, camera or mode flush before they touch the state, so queued vertices still meet the
 * destination they were meant for. That destination is worked out on demand from the target stack,
 * the mode and the window size. A frame runs from startFrame to finishFrame.
 */
#include "platform/render/RendererBase.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/ImageStore.h"
#include "platform/render/Letterbox.h"
#include "platform/render/Shapes.h"

namespace tess {
namespace {

// Brings a requested side into range: 0 or a negative size becomes 1, and 10000 becomes 8192.
int clampSize(int v) { return std::clamp(v, 1, RendererBase::kMaxTargetSize); }

// The % operator keeps the sign of the dividend, so frame -1 of 4 gives -1 and is moved up to 3,
// while frame 5 gives 1. Returning early for 0 or 1 frames also avoids dividing by zero.
int wrapFrame(int frame, int frames) {
  if (frames <= 1) return 0;
  int f = frame % frames;
  return f < 0 ? f + frames : f;
}

// Needs t within 0..1, or the result may not fit in a byte; colorAt clamps its fractions for this
// reason. Halfway from 0 to 255 rounds to 128.
uint8_t lerp8(uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(float(a) + (float(b) - float(a)) * t)); }

Color mix(Color a, Color b, float t) {
  return Color{lerp8(a.r, b.r, t), lerp8(a.g, b.g, t), lerp8(a.b, b.b, t), lerp8(a.a, b.a, t)};
}

// Calls f(begin, end, index) for every line of a text, '#' (or '\n') ending a line.
template <class F>
int forEachLine(const std::string& text, F&& f) {
  int index = 0;
  size_t start = 0;
  // The loop runs one step past the last character so that the final line, which has no break
  // after it, is reported too. "a#b" gives "a" with index 0 and "b" with index 1 and returns 2; an
  // empty text still gives one empty line.
  for (size_t i = 0;; ++i) {
    if (i == text.size() || Fonts::isLineBreak(text[i])) {
      f(std::string_view(text).substr(start, i - start), index++);
      if (i == text.size()) break;
      start = i + 1;
    }
  }
  return index;
}

}  // namespace

RendererBase::RendererBase(ImageStore& images, Fonts& fonts) : images_(images), fonts_(fonts) {
  // Room for 1024 quads of six vertices before the list has to grow.
  verts_.reserve(6 * 1024);
}

// Clamping would let NaN through, so a non-finite alpha becomes fully opaque instead.
void RendererBase::setAlpha(float a) { alpha_ = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f; }

// Multiplies the colour's own alpha rather than replacing it: alpha 200 with a factor of 0.5 gives
// 100.
Color RendererBase::withAlpha(Color c, float a) const {
  if (!std::isfinite(a)) a = 1;
  a = std::clamp(a, 0.0f, 1.0f);
  c.a = uint8_t(std::lround(float(c.a) * a));
  return c;
}

// --- frame --------------------------------------------------------------------------------

void RendererBase::startFrame(int windowW, int windowH) {
  // Vertices left from before the frame are discarded here, not flushed.
  verts_.clear();
  batchOpen_ = false;
  stats_.drawCalls = 0;
  stats_.sprites = 0;
  winW_ = std::max(windowW, 1);
  winH_ = std::max(windowH, 1);
  depth_ = 0;
  mode_ = Mode::Overlay;
  ++frame_;
  ensureAppTarget();
}

void RendererBase::finishFrame() {
  // Must come before the stack and mode are reset, since the pending vertices belong to the
  // destination these still describe.
  breakBatch();
  depth_ = 0;
  mode_ = Mode::Overlay;
}

// --- targets ------------------------------------------------------------------------------

void RendererBase::setAppTargetEnabled(bool on) {
  if (on == appEnabled_) return;
  breakBatch();
  if (!on) {
    // freeTarget ignores an id that is no longer live, so this also works after the target was
    // lost.
    freeTarget(appTarget_);
    appTarget_ = kNone;
  }
  appEnabled_ = on;
  // Has to follow the assignment above, because it creates a target only while appEnabled_ is
  // true.
  ensureAppTarget();
}

void RendererBase::ensureAppTarget() {
  // The application target belongs to the renderer: when it is lost, it comes back by itself.
  if (appEnabled_ && !targets_.get(appTarget_)) appTarget_ = createTarget(kDisplayW, kDisplayH);
}

TargetId RendererBase::createTarget(int w, int h) {
  TargetInfo info{clampSize(w), clampSize(h)};
  // The id is registered before the backend hears of it, so it is already live inside the hook.
  const TargetId id = targets_.add(info);
  onTargetCreated(id, info.w, info.h);
  ++stats_.targetsCreated;
  return id;
}

void RendererBase::resizeTarget(TargetId t, int w, int h) {
  TargetInfo* info = targets_.get(t);
  if (!info) return;
  w = clampSize(w);
  h = clampSize(h);
  // Compared after clamping, so asking for 0 x 0 on a 1 x 1 target counts as no change and does
  // not break the batch.
  if (info->w == w && info->h == h) return;
  breakBatch();
  info->w = w;
  info->h = h;
  onTargetResized(t, w, h);
}

void RendererBase::freeTarget(TargetId t) {
  if (!targets_.get(t)) return;
  // The open batch may sample this target, so it is drawn while the target still exists. The id
  // stays live until the hook has returned. The target stack is not touched: if the freed target
  // is on it, destination() reports an invalid destination.
  breakBatch();
  onTargetFreed(t);
  targets_.remove(t);
}

int RendererBase::targetWidth(TargetId t) const {
  const TargetInfo* info = targets_.get(t);
  return info ? info->w : 0;
}

int RendererBase::targetHeight(TargetId t) const {
  const TargetInfo* info = targets_.get(t);
  return info ? info->h : 0;
}

// Leaves appTarget_ holding a dead id; ensureAppTarget notices that at the next startFrame or
// setCamera and creates a new target.
void RendererBase::dropAllTargets() {
  breakBatch();
  targets_.forEach([this](TargetId id, TargetInfo&) { onTargetFreed(id); });
  targets_.clear();
}

void RendererBase::setTarget(TargetId t) {
  breakBatch();
  if (depth_ == kTargetDepth) {
    debugLog("render: render targets nested too deep; replacing the innermost");
    // With eight targets open, depth_ drops to 7 and the new target is written to slot 7, which
    // keeps the index inside stack_.
    --depth_;
  }
  // The slot may still carry the flag of an earlier setTargetView at this depth.
  stackHasView_[depth_] = false;
  stack_[depth_++] = t;
}

void RendererBase::setTargetView(TargetId t, const Rect& view) {
  setTarget(t);
  // Negative sizes are accepted; a zero or non-finite view makes the target fall back to its own
  // pixel coordinates.
  const bool usable = view.w != 0 && view.h != 0 && std::isfinite(view.x) && std::isfinite(view.y) &&
                      std::isfinite(view.w) && std::isfinite(view.h);
  stackView_[depth_ - 1] = view;
  stackHasView_[depth_ - 1] = usable;
}

void RendererBase::resetTarget() {
  breakBatch();
  // An extra call with no target open changes nothing beyond flushing the batch.
  if (depth_ > 0) --depth_;
}

// Does not flush by itself; its callers call breakBatch first.
void RendererBase::endTargets() { depth_ = 0; }

void RendererBase::setCamera(const Rect& view, const Rect& port) {
  breakBatch();
  endTargets();
  mode_ = Mode::Camera;
  // The rectangles are stored unchecked; destination() decides at each use whether they are
  // usable.
  view_ = view;
  port_ = port;
  ensureAppTarget();
}

void RendererBase::setOverlay() {
  breakBatch();
  endTargets();
  mode_ = Mode::Overlay;
}

void RendererBase::setComposite() {
  breakBatch();
  endTargets();
  mode_ = Mode::Composite;
}

void RendererBase::clear(Color c) {
  // What was queued earlier has to be drawn before the clear, or it would appear on top of it.
  breakBatch();
  Destination d = destination();
  if (d.valid) onClear(d, c);
}

// An open target takes precedence over the mode, and Camera is the one mode treated specially:
// Overlay and Composite give the same result here. Callers must check `valid` before using the
// rectangles, as an early return leaves them unset.
RendererBase::Destination RendererBase::destination() const {
  Destination d;
  if (depth_ > 0) {
    d.target = stack_[depth_ - 1];
    const TargetInfo* info = targets_.get(d.target);
    // A target freed while on the stack makes the destination invalid; drawing does not fall
    // through to the window.
    if (!info) return d;
    d.width = info->w;
    d.height = info->h;
    d.viewport = Rect{0, 0, float(info->w), float(info->h)};
    d.view = stackHasView_[depth_ - 1] ? stackView_[depth_ - 1] : d.viewport;
    d.valid = true;
    return d;
  }
  if (mode_ == Mode::Camera) {
    // The view may have negative sizes, but the port must be positive; the > 0 tests also reject
    // NaN.
    bool usable = view_.w != 0 && view_.h != 0 && port_.w > 0 && port_.h > 0 && std::isfinite(view_.w) &&
                  std::isfinite(view_.h) && std::isfinite(port_.x) && std::isfinite(port_.y);
    if (!usable) return d;
    d.view = view_;
    if (appEnabled_) {
      const TargetInfo* info = targets_.get(appTarget_);
      if (!info) return d;
      d.target = appTarget_;
      d.width = info->w;
      d.height = info->h;
      d.viewport = port_;
    } else {
      Rect lb = letterbox(winW_, winH_);
      // The port is given in display units, so it is scaled and shifted into the letterboxed area.
      // If that area is half the display's width, s is 0.5, and a port at x 100 with width 200
      // lands at lb.x + 50 with width 100.
      float s = lb.w / float(kDisplayW);
      d.window = true;
      d.width = winW_;
      d.height = winH_;
      d.viewport = Rect{lb.x + port_.x * s, lb.y + port_.y * s, port_.w * s, port_.h * s};
    }
    d.valid = true;
    return d;
  }
  d.window = true;
  d.width = winW_;
  d.height = winH_;
  d.viewport = letterbox(winW_, winH_);
  d.view = Rect{0, 0, float(kDisplayW), float(kDisplayH)};
  d.valid = true;
  return d;
}

// --- batching -----------------------------------------------------------------------------

std::vector<Vertex>& RendererBase::batchFor(const TexRef& tex) {
  // All fields of the reference count, so the same image with a different repeat flag starts a new
  // batch. The returned list is emptied by the next flush, so callers append to it at once and do
  // not keep it.
  if (!batchOpen_ || !(tex == batchTex_)) {
    breakBatch();
    batchTex_ = tex;
    batchOpen_ = true;
  }
  return verts_;
}

void RendererBase::breakBatch() {
  // A batch can be open yet empty, for instance after a line of zero length; the backend is not
  // called for it.
  if (batchOpen_ && !verts_.empty()) flushBatch(batchTex_, verts_);
  verts_.clear();
  batchOpen_ = false;
}

bool RendererBase::imageRef(ImageId img, bool repeat, TexRef& tex) const {
  if (!images_.get(img)) return false;
  tex = TexRef{TexKind::Image, img, repeat, {}};
  return true;
}

// --- primitives ---------------------------------------------------------------------------

float RendererBase::feather() const {
  if (!smooth_) return 0;
  const Destination d = destination();
  if (!d.valid || !(d.viewport.w > 0)) return 0;
  // A view 640 wide shown on 1280 pixels gives 0.5 units per pixel. The absolute value covers
  // views of negative width, and the horizontal scale alone decides.
  const float px = std::fabs(d.view.w / d.viewport.w);
  return std::isfinite(px) ? px : 0.0f;
}

void RendererBase::drawLine(float x1, float y1, float x2, float y2, float width) {
  shapes::appendLine(batchFor(TexRef{}), x1, y1, x2, y2, width, withAlpha(color_, alpha_), feather());
}

void RendererBase::drawArrow(float x1, float y1, float x2, float y2, float headSize, float width) {
  shapes::appendArrow(batchFor(TexRef{}), x1, y1, x2, y2, headSize, width, withAlpha(color_, alpha_), feather());
}

void RendererBase::drawCircle(float x, float y, float r, bool outline) {
  shapes::appendCircle(batchFor(TexRef{}), x, y, r, outline, withAlpha(color_, alpha_), feather());
}

void RendererBase::drawRect(float x1, float y1, float x2, float y2, bool outline) {
  shapes::appendRect(batchFor(TexRef{}), x1, y1, x2, y2, outline, withAlpha(color_, alpha_));
}

void RendererBase::drawRoundBox(float x1, float y1, float x2, float y2, Color centre, Color rim, bool outline) {
  shapes::appendRoundBox(batchFor(TexRef{}), x1, y1, x2, y2, withAlpha(centre, alpha_), withAlpha(rim, alpha_),
                         outline);
}

// --- sprites and text ---------------------------------------------------------------------

void RendererBase::drawSprite(ImageId img, int frame, float x, float y, float xs, float ys, float angle,
                              Color tint, float alpha) {
  TexRef tex;
  if (!imageRef(img, false, tex)) return;
  // imageRef has just confirmed the id, so the pointer is not null.
  const Image& im = *images_.get(img);
  int f = wrapFrame(frame, im.frames);
  Vec2 q[4];
  // Offsetting by the origin puts that point of the image at (x, y), and scaling and turning
  // happen around it.
  shapes::transformedRect(x, y, -im.xorigin, -im.yorigin, float(im.frameW), float(im.frameH), xs, ys, angle, q);
  // Frames lie side by side in the image: frame 2 of width 32 in an image 128 wide spans u 0.5 to
  // 0.75.
  shapes::UvRect uv{float(f * im.frameW) / float(im.width), 0, float((f + 1) * im.frameW) / float(im.width),
                    float(im.frameH) / float(im.height)};
  shapes::appendQuad(batchFor(tex), q, uv, withAlpha(tint, alpha));
  ++stats_.sprites;
}

void RendererBase::drawTarget(TargetId t, float x, float y, float xs, float ys, float angle, Color tint,
                              float alpha) {
  const TargetInfo* info = targets_.get(t);
  if (!info) return;
  Destination d = destination();
  if (!d.window && d.target == t) return;  // a target cannot be drawn into itself
  Vec2 q[4];
  shapes::transformedRect(x, y, 0, 0, float(info->w), float(info->h), xs, ys, angle, q);
  // The batch samples the target's contents when it is flushed. Drawing into the target later goes
  // through setTarget, which flushes first, so this draw sees the contents as they are now.
  shapes::appendQuad(batchFor(TexRef{TexKind::Target, kNone, false, t}), q, shapes::UvRect{}, withAlpha(tint, alpha));
  ++stats_.sprites;
}

void RendererBase::drawText(float x, float y, const std::string& text, float xs, float ys, float angle) {
  drawTextImpl(x, y, text, xs, ys, angle, nullptr, alpha_);
}

void RendererBase::drawTextColors(float x, float y, const std::string& text, float xs, float ys, float angle,
                                  Color c1, Color c2, Color c3, Color c4, float alpha) {
  const Color corners[4] = {c1, c2, c3, c4};
  drawTextImpl(x, y, text, xs, ys, angle, corners, alpha);
}

void RendererBase::drawTextImpl(float x, float y, const std::string& text, float xs, float ys, float angle,
                                const Color* corners, float alpha) {
  if (text.empty() || fonts_.size(font_) == 0) return;
  const float lh = float(fonts_.lineHeight(font_));
  // Must agree with forEachLine, which reports one line more than there are breaks.
  const int lines = 1 + int(std::count_if(text.begin(), text.end(), Fonts::isLineBreak));
  const float blockH = lh * float(lines);
  // Offset of the block's top from y: three lines of height 20 make a block of 60, so Middle gives
  // -30 and Bottom -60.
  const float top = valign_ == VAlign::Top ? 0.0f : valign_ == VAlign::Middle ? -blockH * 0.5f : -blockH;
  const float hFactor = halign_ == HAlign::Left ? 0.0f : halign_ == HAlign::Center ? 0.5f : 1.0f;
  // Unscaled, unturned text sits on whole pixels so it stays crisp.
  const bool snap = xs == 1 && ys == 1 && angle == 0;

  // The corner colours span the whole block, so its widest line must be known first.
  float blockW = 0;
  if (corners) {
    forEachLine(text, [&](std::string_view line, int) {
      TexRef tex;
      int w = 0, h = 0;
      if (lineTexture(font_, line, tex, w, h)) blockW = std::max(blockW, float(w));
    });
  }
  const float blockLeft = -blockW * hFactor;
  const Color flat = withAlpha(color_, alpha);
  // Blends the four corner colours by position within the unturned block. The corners run
  // clockwise from the top left, which is why the lower edge goes from corners[3] to corners[2].
  // It reads corners, so it may be called only when that is not null.
  auto colorAt = [&](float lx, float ly) {
    float fx = blockW > 0 ? std::clamp((lx - blockLeft) / blockW, 0.0f, 1.0f) : 0.0f;
    float fy = blockH > 0 ? std::clamp((ly - top) / blockH, 0.0f, 1.0f) : 0.0f;
    Color upper = mix(corners[0], corners[1], fx);
    Color lower = mix(corners[3], corners[2], fx);
    return withAlpha(mix(upper, lower, fy), alpha);
  };

  forEachLine(text, [&](std::string_view line, int index) {
    TexRef tex;
    int w = 0, h = 0;
    // Skips just this line; the index still advances, so a blank line keeps its height.
    if (line.empty() || !lineTexture(font_, line, tex, w, h)) return;
    float left = -float(w) * hFactor;
    float lineTop = top + lh * float(index);
    float ox = x, oy = y;
    if (snap) {
      // Rounds the edge of the line rather than the anchor. With x 10.3 and left -7.5 the edge at
      // 2.8 moves to 3, so ox becomes 10.5.
      ox = std::round(x + left) - left;
      oy = std::round(y + lineTop) - lineTop;
    }
    Vec2 q[4];
    // Left and lineTop are offsets from the anchor, so the lines turn together as one block.
    shapes::transformedRect(ox, oy, left, lineTop, float(w), float(h), xs, ys, angle, q);
    if (corners) {
      const Color cols[4] = {colorAt(left, lineTop), colorAt(left + float(w), lineTop),
                             colorAt(left + float(w), lineTop + float(h)), colorAt(left, lineTop + float(h))};
      shapes::appendQuad(batchFor(tex), q, shapes::UvRect{}, cols);
    } else {
      shapes::appendQuad(batchFor(tex), q, shapes::UvRect{}, flat);
    }
  });
}

// --- triangle lists and static buffers ----------------------------------------------------

void RendererBase::drawTriangles(const Vertex* v, int count, ImageId texture, bool repeat) {
  if (!v || count < 3) return;
  TexRef tex;
  // No texture means plain white, but an id that is not live draws nothing.
  if (texture != kNone && !imageRef(texture, repeat, tex)) return;
  std::vector<Vertex>& out = batchFor(tex);
  // Drops an incomplete last triangle: 8 vertices become 6. Leftovers would shift the grouping of
  // whatever joins the batch next.
  out.insert(out.end(), v, v + (count - count % 3));
}

void RendererBase::drawSpriteBatch(ImageId img, int frame, const float* xy, const Color* tints, int count,
                                   float scale) {
  TexRef tex;
  if (!xy || count <= 0 || !imageRef(img, false, tex)) return;
  const Image& im = *images_.get(img);
  int f = wrapFrame(frame, im.frames);
  shapes::UvRect uv{float(f * im.frameW) / float(im.width), 0, float((f + 1) * im.frameW) / float(im.width),
                    float(im.frameH) / float(im.height)};
  // With scale 2, an origin of 16 and a frame 32 wide, each quad starts 32 left of its point and
  // is 64 wide.
  float left = -im.xorigin * scale, top = -im.yorigin * scale;
  float w = float(im.frameW) * scale, h = float(im.frameH) * scale;
  stats_.sprites += count;
  const float uvs[4] = {uv.u0, uv.v0, uv.u1, uv.v1};
  const float quad[4] = {left, top, w, h};
  // The hook may draw immediately, so earlier drawing has to be out first to stay underneath.
  breakBatch();
  if (onSpriteBatch(tex, uvs, quad, xy, tints, count)) return;
  std::vector<Vertex>& out = batchFor(tex);
  out.reserve(out.size() + size_t(count) * 6);
  for (int i = 0; i < count; ++i) {
    float px = xy[2 * i], py = xy[2 * i + 1];
    const Vec2 q[4] = {{px + left, py + top}, {px + left + w, py + top}, {px + left + w, py + top + h},
                       {px + left, py + top + h}};
    shapes::appendQuad(out, q, uv, tints ? tints[i] : colors::white);
  }
}

BufferId RendererBase::createStaticBuffer(const Vertex* v, int count) {
  if (!v || count < 3) return kNone;
  int n = count - count % 3;
  // Only the vertex count is kept here; the vertices themselves are handed to the backend.
  const BufferId id = buffers_.add(BufferInfo{n});
  onStaticCreated(id, v, n);
  return id;
}

void RendererBase::freeStaticBuffer(BufferId b) {
  if (!buffers_.get(b)) return;
  // No flush is needed, unlike for targets: static buffers never enter the batch, as
  // drawStaticBuffer passes them straight to the backend.
  onStaticFreed(b);
  buffers_.remove(b);
}

int RendererBase::staticBufferCount(BufferId b) const {
  const BufferInfo* info = buffers_.get(b);
  return info ? info->count : -1;
}

void RendererBase::drawStaticBuffer(BufferId b, ImageId texture, bool repeat, float x, float y, float angle) {
  if (!buffers_.get(b)) return;
  TexRef tex;
  if (texture != kNone && !imageRef(texture, repeat, tex)) return;
  // The buffer bypasses the batch, so anything queued must be drawn first to keep the order.
  breakBatch();
  if (!destination().valid) return;
  onStaticDraw(b, tex, x, y, angle);
}

}  // namespace tess
