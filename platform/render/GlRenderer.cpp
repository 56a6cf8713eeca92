/*
 * Draws the renderer's batches, instanced sprites and static buffers with OpenGL, on desktop or
 * ES. Between beginFrame() and endFrame(), window drawing goes to an offscreen framebuffer whose
 * row 0 is the top, and endFrame() flips it onto the screen. Each draw resolves its texture, binds
 * its destination, selects a program and sets the projection itself, so it does not rely on what
 * the previous draw left bound. Colours are premultiplied by alpha throughout: in image uploads,
 * clear colours, the built-in vertex stages and the blend function. GL names for images, targets
 * and static buffers sit in vectors indexed by the ids in use elsewhere in the renderer.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"
#include "platform/render/ImageStore.h"

namespace tess {
namespace {

static_assert(sizeof(Vertex) == 20, "Vertex is uploaded as it is: 4 floats and 4 bytes");

// Maps the view rectangle onto clip space with its top edge at -1, which in our framebuffer
// objects (row 0 on top) puts the view's top on the destination's top row.
void ortho(const Rect& view, float m[16]) {
  // For a view with x = 100 and w = 200, m[0] is 0.01 and m[12] is -2, so x = 100 lands on -1 and
  // x = 300 on 1. The view's width and height must not be zero.
  std::fill(m, m + 16, 0.0f);
  m[0] = 2.0f / view.w;
  m[5] = 2.0f / view.h;
  m[10] = 1.0f;
  m[12] = -1.0f - 2.0f * view.x / view.w;
  m[13] = -1.0f - 2.0f * view.y / view.h;
  m[15] = 1.0f;
}

// a * b for column-major 4x4 matrices.
void multiply(const float a[16], const float b[16], float out[16]) {
  // out is written while a and b are still being read, so it must not be the same array as either.
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[col * 4 + k];
      out[col * 4 + row] = s;
    }
}

GLint toPixel(float v) { return GLint(std::lround(v)); }

// Grows the vector on demand, filling the gap with empty slots. The reference holds only until the
// vector grows again.
template <class T>
T& slotAt(std::vector<T>& v, size_t index) {
  if (index >= v.size()) v.resize(index + 1);
  return v[index];
}

void textureParams(bool repeat, bool mipmapped = false) {
  // GL's initial minifying filter expects mipmaps, and a texture without them would then be
  // incomplete. Pass mipmapped only for textures that have their mipmaps generated.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

// Needs a current GL context. A failed default program ends the set-up early, since program()
// falls back on it, while a failed instanced program is only logged and onSpriteBatch() then
// declines its work.
GlRenderer::GlRenderer(ImageStore& images, Fonts& fonts) : RendererBase(images, fonts) {
  es_ = !epoxy_is_desktop_gl();
  std::string error;
  default_ = GlProgram::buildDefault(es_, error);
  if (!default_) {
    debugLog("render: default shader failed: " + error);
    return;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  vboBytes_ = 64 * 1024;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
  // The attribute pointers record the buffer bound now, so vao_ and vbo_ must both be bound first.
  // Later glBufferData calls keep the same buffer name, so the pointers stay valid as it grows.
  setupAttributes();

  instanced_ = GlProgram::buildInstanced(es_, error);
  if (instanced_) {
    glGenVertexArrays(1, &instVao_);
    glGenBuffers(1, &instVbo_);
    glBindVertexArray(instVao_);
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    instBytes_ = 64 * 1024;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instBytes_), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(GlProgram::kPos);
    glEnableVertexAttribArray(GlProgram::kColor);
    glVertexAttribPointer(GlProgram::kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, x)));
    glVertexAttribPointer(GlProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Instance),
                          reinterpret_cast<const void*>(offsetof(Instance, color)));
    // A divisor of 1 advances the attribute once per instance, so all four corners of a quad share
    // one point and one colour.
    glVertexAttribDivisor(GlProgram::kPos, 1);
    glVertexAttribDivisor(GlProgram::kColor, 1);
    glBindVertexArray(vao_);
  } else {
    debugLog("render: instanced sprites unavailable: " + error);
  }

  // Untextured shapes sample this single white texel, which leaves their vertex colour unchanged
  // and lets them use the same program as textured ones.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  textureParams(false);
  // GL errors stay recorded until they are read, so one check here covers the set-up calls above.
  ok_ = glGetError() == GL_NO_ERROR;
  if (!ok_) debugLog("render: GL set-up failed");
}

// The deletes are GL calls, so the context must still be current. The checks for zero let this run
// after a set-up that stopped half way.
GlRenderer::~GlRenderer() {
  text_.clear();
  for (ImageTex& t : imageTex_)
    if (t.tex) glDeleteTextures(1, &t.tex);
  for (TargetGl& t : targetGl_) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.tex) glDeleteTextures(1, &t.tex);
  }
  for (StaticGl& s : staticGl_) {
    if (s.vao) glDeleteVertexArrays(1, &s.vao);
    if (s.vbo) glDeleteBuffers(1, &s.vbo);
  }
  programs_.clear();
  default_.reset();
  if (winFbo_) glDeleteFramebuffers(1, &winFbo_);
  if (winRbo_) glDeleteRenderbuffers(1, &winRbo_);
  if (white_) glDeleteTextures(1, &white_);
  instanced_.reset();
  if (instVbo_) glDeleteBuffers(1, &instVbo_);
  if (instVao_) glDeleteVertexArrays(1, &instVao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Describes the Vertex layout to whichever vertex array and array buffer are bound; both the
// streaming buffer and the static ones use it. Colour bytes are normalised, so 255 reaches the
// shader as 1.0.
void GlRenderer::setupAttributes() {
  glEnableVertexAttribArray(GlProgram::kPos);
  glEnableVertexAttribArray(GlProgram::kUv);
  glEnableVertexAttribArray(GlProgram::kColor);
  glVertexAttribPointer(GlProgram::kPos, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glVertexAttribPointer(GlProgram::kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glVertexAttribPointer(GlProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

// --- frame --------------------------------------------------------------------------------

void GlRenderer::ensureWindowFbo(int w, int h) {
  // Storage is reallocated only when the size changes; the framebuffer and renderbuffer names are
  // made once and reused.
  if (winFbo_ && w == winFboW_ && h == winFboH_) return;
  if (!winFbo_) {
    glGenFramebuffers(1, &winFbo_);
    glGenRenderbuffers(1, &winRbo_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, winRbo_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, winFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, winRbo_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    debugLog("render: window framebuffer incomplete at " + std::to_string(w) + "x" + std::to_string(h));
  winFboW_ = w;
  winFboH_ = h;
}

void GlRenderer::clearTexture(GLuint fbo, int w, int h, float r, float g, float b, float a) {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, w, h);
  // glClear obeys the scissor rectangle, so one left by an earlier draw would clear only part of
  // the surface.
  glScissor(0, 0, w, h);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::beginFrame(int winW, int winH) {
  // Comes first because the frame number and window size used below are read back from the base
  // class.
  startFrame(winW, winH);
  shader_ = kNone;
  if (!ok_) return;
  // Old text textures are looked for only on every thirtieth frame number, not on each frame.
  if (frameNumber() % 30 == 0) text_.evict(frameNumber());

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Source colours already carry their alpha, so the source factor is one; GL_SRC_ALPHA would
  // apply the alpha twice and darken soft edges.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  glBindVertexArray(vao_);

  ensureWindowFbo(windowW(), windowH());
  clearTexture(winFbo_, windowW(), windowH(), 0, 0, 0, 1);
  TargetId app = appTarget();
  if (app != kNone && targetExists(app)) {
    const TargetGl& t = targetGl_[app.index];
    clearTexture(t.fbo, targetWidth(app), targetHeight(app), 0, 0, 0, 1);
  }
}

void GlRenderer::endFrame() {
  // Runs before the blit so that anything it still draws reaches the window framebuffer in time.
  finishFrame();
  shader_ = kNone;
  if (!ok_ || !winFbo_) return;
  // Our window framebuffer keeps its top row first; the screen's starts at the bottom.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, winFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The destination's y range is given backwards, from winFboH_ to 0, which puts source row 0 on
  // the screen's top row.
  glBlitFramebuffer(0, 0, winFboW_, winFboH_, 0, winFboH_, winFboW_, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glEnable(GL_SCISSOR_TEST);
}

std::vector<uint8_t> GlRenderer::readPixels(int& w, int& h) {
  w = h = 0;
  if (!ok_ || !winFbo_) return {};
  std::vector<uint8_t> out(size_t(winFboW_) * size_t(winFboH_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, winFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row 0 is the top in this framebuffer, so the rows arrive top first and need no flipping.
  glReadPixels(0, 0, winFboW_, winFboH_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The window has no alpha of its own: report it opaque whatever was blended into it.
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  w = winFboW_;
  h = winFboH_;
  return out;
}

std::vector<uint8_t> GlRenderer::readTarget(TargetId t, int& w, int& h) {
  w = h = 0;
  if (!ok_ || !targetExists(t)) return {};
  // Must precede the framebuffer binding below, because flushing a batch binds its own
  // destination.
  breakBatch();  // what is queued for the target belongs in it
  const int tw = targetWidth(t), th = targetHeight(t);
  std::vector<uint8_t> out(size_t(tw) * size_t(th) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetGl_[t.index].fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Unlike readPixels(), this keeps the target's alpha as it is, and the colours come back as
  // blended, without dividing the alpha out.
  glReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  w = tw;
  h = th;
  return out;
}

// --- drawing ------------------------------------------------------------------------------

void GlRenderer::bindDestination(const Destination& d) {
  GLuint fbo = winFbo_;
  if (!d.window) fbo = targetGl_[d.target.index].fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // Edges are rounded rather than the width: x = 10.4 and w = 20.3 cover pixels 10 to 31, and a
  // neighbour starting at 30.7 also begins at 31, so no gap or overlap appears.
  GLint x0 = toPixel(d.viewport.x), y0 = toPixel(d.viewport.y);
  GLint x1 = toPixel(d.viewport.x + d.viewport.w), y1 = toPixel(d.viewport.y + d.viewport.h);
  GLsizei w = std::max(x1 - x0, 0), h = std::max(y1 - y0, 0);
  glViewport(x0, y0, w, h);
  // The viewport alone does not limit glClear; the matching scissor keeps onClear() inside the
  // destination's rectangle.
  glScissor(x0, y0, w, h);
}

GlProgram& GlRenderer::program() {
  if (shader_ >= 0 && size_t(shader_) < programs_.size() && programs_[size_t(shader_)])
    return *programs_[size_t(shader_)];
  return *default_;
}

// Returns 0 for an unknown image. It may bind a texture while uploading or changing the wrap mode,
// so callers bind their texture after it returns.
GLuint GlRenderer::imageTexture(ImageId id, bool repeat) {
  const Image* im = images().get(id);
  if (!im) return 0;
  ImageTex& t = slotAt(imageTex_, size_t(id));
  if (!t.tex || t.version != im->version) {
    // Textures are uploaded on first use and again whenever the image's pixels change.
    upload_.resize(im->rgba.size());
    for (size_t i = 0; i + 3 < im->rgba.size(); i += 4) {
      unsigned a = im->rgba[i + 3];
      // Adding 127 rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      // Premultiplying before filtering keeps the colour of fully transparent pixels from bleeding
      // into edges.
      upload_[i] = uint8_t((im->rgba[i] * a + 127) / 255);
      upload_[i + 1] = uint8_t((im->rgba[i + 1] * a + 127) / 255);
      upload_[i + 2] = uint8_t((im->rgba[i + 2] * a + 127) / 255);
      upload_[i + 3] = uint8_t(a);
    }
    if (!t.tex) glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, im->pixelWidth(), im->pixelHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 upload_.data());
    // Mipmaps keep art drawn at more pixels than it covers (a zoomed-out camera, two-pixel art)
    // smooth instead of grainy.
    glGenerateMipmap(GL_TEXTURE_2D);
    textureParams(repeat, true);
    t.version = im->version;
    t.repeat = repeat;
    return t.tex;
  }
  // The wrap mode belongs to the texture object, so it is touched only when this draw wants
  // another one than the last.
  if (t.repeat != repeat) {
    glBindTexture(GL_TEXTURE_2D, t.tex);
    textureParams(repeat, true);
    t.repeat = repeat;
  }
  return t.tex;
}

// A result of 0 means there is nothing to draw with, and the drawing methods then skip the draw.
GLuint GlRenderer::resolve(const TexRef& tex) {
  switch (tex.kind) {
    case TexKind::White: return white_;
    case TexKind::Image: return imageTexture(tex.id, tex.repeat);
    case TexKind::Target:
      return targetExists(tex.target) ? targetGl_[tex.target.index].tex : 0;
    case TexKind::Text: return text_.texture(tex.id);
  }
  return 0;
}

// Uses the shader and destination in force at this moment, not those from when the vertices were
// queued; that is why setShader() breaks the batch before switching.
void GlRenderer::flushBatch(const TexRef& tex, const std::vector<Vertex>& verts) {
  if (!ok_) return;
  Destination d = destination();
  if (!d.valid) return;
  GLuint texName = resolve(tex);
  if (!texName) return;
  bindDestination(d);
  GlProgram& p = program();
  glUseProgram(p.id());
  float proj[16];
  ortho(d.view, proj);
  p.setProjection(proj);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texName);

  size_t bytes = verts.size() * sizeof(Vertex);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Capacity doubles from 65536 bytes and is never reduced: 4000 vertices take 80000 bytes, so it
  // becomes 131072.
  if (bytes > vboBytes_) {
    while (vboBytes_ < bytes) vboBytes_ *= 2;
  }
  // Orphan the old storage so the driver need not wait for draws still reading it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts.data());
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
  ++stats_.drawCalls;
}

bool GlRenderer::onSpriteBatch(const TexRef& tex, const float uv[4], const float quad[4], const float* xy,
                               const Color* tints, int count) {
  static_assert(sizeof(Instance) == 12, "an instance is uploaded as it is: 2 floats and 4 bytes");
  // A program chosen by the game draws with its own vertex stage: leave those to the batch.
  if (!ok_ || !instanced_ || shader_ != kNone) return false;
  Destination d = destination();
  if (!d.valid) return true;
  GLuint texName = resolve(tex);
  if (!texName) return true;
  // The array only grows, so it may be longer than this batch; the upload and draw go by count,
  // not by its size.
  if (instances_.size() < size_t(count)) instances_.resize(size_t(count));
  for (int i = 0; i < count; ++i)
    instances_[size_t(i)] = Instance{xy[2 * i], xy[2 * i + 1], tints ? tints[i] : colors::white};

  bindDestination(d);
  GlProgram& p = *instanced_;
  glUseProgram(p.id());
  float proj[16];
  ortho(d.view, proj);
  p.setProjection(proj);
  // Uniforms go to the program in use, so both calls must follow glUseProgram.
  p.setUniform("u_quad", quad, 4);
  p.setUniform("u_uv", uv, 4);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texName);
  glBindVertexArray(instVao_);
  glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
  const size_t bytes = size_t(count) * sizeof(Instance);
  while (instBytes_ < bytes) instBytes_ *= 2;
  // Fresh storage of the full capacity is taken for each batch, as in flushBatch(), before the
  // part in use is filled.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(count));
  glBindVertexArray(vao_);
  ++stats_.drawCalls;
  return true;
}

void GlRenderer::onClear(const Destination& d, Color c) {
  if (!ok_) return;
  bindDestination(d);
  float a = float(c.a) / 255.0f;
  // Clearing bypasses both shader and blending, so the premultiplying is done here: red 255 at
  // alpha 128 is written as about 0.5 red with 0.5 alpha.
  glClearColor(float(c.r) / 255.0f * a, float(c.g) / 255.0f * a, float(c.b) / 255.0f * a, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

bool GlRenderer::lineTexture(FontId f, std::string_view line, TexRef& tex, int& w, int& h) {
  int id = text_.find(fonts(), f, line, frameNumber(), w, h);
  if (id < 0) return false;
  // The reference carries only the cache's id; resolve() turns it into a GL texture when the line
  // is drawn.
  tex = TexRef{TexKind::Text, id, false, {}};
  return true;
}

// --- render targets -----------------------------------------------------------------------

void GlRenderer::onTargetCreated(TargetId t, int w, int h) {
  if (!ok_) return;
  TargetGl& g = slotAt(targetGl_, t.index);
  glGenTextures(1, &g.tex);
  glBindTexture(GL_TEXTURE_2D, g.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  textureParams(false);
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    debugLog("render: render target " + std::to_string(w) + "x" + std::to_string(h) + " is incomplete");
  // Storage allocated without data has undefined contents, so a new target starts out fully
  // transparent.
  clearTexture(g.fbo, w, h, 0, 0, 0, 0);
}

void GlRenderer::onTargetResized(TargetId t, int w, int h) {
  if (!ok_) return;
  TargetGl& g = targetGl_[t.index];
  glBindTexture(GL_TEXTURE_2D, g.tex);
  // New storage goes under the same texture name, so the framebuffer attachment stays in place.
  // The old picture is lost and the target is cleared again.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  clearTexture(g.fbo, w, h, 0, 0, 0, 0);
}

void GlRenderer::onTargetFreed(TargetId t) {
  size_t index = t.index;
  // Targets announced while the renderer was not ready never got a slot, so the index may lie
  // beyond the vector.
  if (index >= targetGl_.size()) return;
  TargetGl& g = targetGl_[index];
  if (g.fbo) glDeleteFramebuffers(1, &g.fbo);
  if (g.tex) glDeleteTextures(1, &g.tex);
  // Zeroed names let the slot be reused and keep the destructor from deleting them again.
  g = TargetGl{};
}

// --- static buffers -----------------------------------------------------------------------

void GlRenderer::onStaticCreated(BufferId b, const Vertex* v, int count) {
  if (!ok_) return;
  StaticGl& s = slotAt(staticGl_, b.index);
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(count) * sizeof(Vertex)), v, GL_STATIC_DRAW);
  // Stored in the buffer's own vertex array, so drawing it later needs one bind instead of setting
  // up the attributes again.
  setupAttributes();
  glBindVertexArray(vao_);
  s.count = count;
}

void GlRenderer::onStaticFreed(BufferId b) {
  size_t index = b.index;
  if (index >= staticGl_.size()) return;
  StaticGl& s = staticGl_[index];
  if (s.vao) glDeleteVertexArrays(1, &s.vao);
  if (s.vbo) glDeleteBuffers(1, &s.vbo);
  s = StaticGl{};
}

void GlRenderer::onStaticDraw(BufferId b, const TexRef& tex, float x, float y, float angle) {
  if (!ok_) return;
  StaticGl& s = staticGl_[b.index];
  GLuint texName = resolve(tex);
  if (!s.vao || !texName) return;
  Destination d = destination();
  bindDestination(d);
  GlProgram& p = program();
  glUseProgram(p.id());
  float proj[16], model[16] = {}, mvp[16];
  ortho(d.view, proj);
  float a = degToRad(angle);
  float c = std::cos(a), sn = std::sin(a);
  // Counter-clockwise on a y-down screen, then moved to (x, y).
  model[0] = c;
  model[1] = -sn;
  model[4] = sn;
  model[5] = c;
  model[10] = 1;
  model[12] = x;
  model[13] = y;
  model[15] = 1;
  // The model matrix acts on a vertex first, then the projection. With a quarter turn (c = 0, sn =
  // 1) and (x, y) = (100, 50), vertex (10, 0) moves to (100, 40), above the origin point.
  multiply(proj, model, mvp);
  // Rotation and position travel inside u_proj, so shaders need no extra uniform. The next batch
  // with this program finds a different matrix remembered and uploads its own.
  p.setProjection(mvp);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texName);
  glBindVertexArray(s.vao);
  glDrawArrays(GL_TRIANGLES, 0, s.count);
  glBindVertexArray(vao_);
  ++stats_.drawCalls;
}

// --- shaders ------------------------------------------------------------------------------

ShaderId GlRenderer::createShader(const std::string& vertex, const std::string& fragment) {
  if (!ok_) return kNone;
  std::string error;
  std::unique_ptr<GlProgram> p = GlProgram::build(vertex, fragment, es_, error);
  if (!p) {
    debugLog("render: shader failed: " + error);
    return kNone;
  }
  programs_.push_back(std::move(p));
  // Programs are kept until the renderer is destroyed, so the index stays valid as an id.
  return ShaderId(programs_.size() - 1);
}

void GlRenderer::setShader(ShaderId s) {
  // An unknown id selects the default program. This comes before the comparison, so repeating it
  // does not break the batch needlessly.
  if (s < 0 || size_t(s) >= programs_.size()) s = kNone;
  if (s == shader_) return;
  // Queued vertices are drawn with whatever shader_ holds when flushed, so they must go out before
  // it changes.
  breakBatch();
  shader_ = s;
}

void GlRenderer::setUniform(ShaderId s, const std::string& name, const float* values, int count) {
  if (!ok_ || s < 0 || size_t(s) >= programs_.size() || !values || count <= 0) return;
  // Draws already queued must still see the old value.
  breakBatch();
  // Selected after the batch is broken, since flushing puts another program in use. The value
  // stays in the program for later draws and frames.
  glUseProgram(programs_[size_t(s)]->id());
  programs_[size_t(s)]->setUniform(name, values, count);
}

std::unique_ptr<Renderer> makeGlRenderer(ImageStore& images, Fonts& fonts) {
  auto r = std::make_unique<GlRenderer>(images, fonts);
  // On failure the renderer's destructor releases whatever was created, and the caller gets null.
  if (!r->ok()) return nullptr;
  return r;
}

}  // namespace tess
