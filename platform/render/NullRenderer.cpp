/*
 * Stands in for a drawing backend by counting submissions: triangle batches and static buffers
 * each end in a hook that raises the draw call counter. Shader ids are handed out from a running
 * counter, and the selected one returns to the default at both ends of a frame.
 */
#include "platform/render/NullRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/Fonts.h"

namespace tess {

NullRenderer::NullRenderer(ImageStore& images, Fonts& fonts) : RendererBase(images, fonts) {}

void NullRenderer::beginFrame(int windowW, int windowH) {
  startFrame(windowW, windowH);
  shader_ = kNone;
}

void NullRenderer::endFrame() {
  finishFrame();
  shader_ = kNone;
}

ShaderId NullRenderer::createShader(const std::string& vertex, const std::string& fragment) {
  (void)vertex;
  if (fragment.empty()) {
    debugLog("render: shader has no fragment source");
    return kNone;
  }
  return ShaderId(shaderCount_++);
}

void NullRenderer::setShader(ShaderId s) {
  if (s < 0 || s >= shaderCount_) s = kNone;
  if (s == shader_) return;
  // The pending batch ends before the program changes, so draws queued under the old one are not
  // merged with later ones.
  breakBatch();
  shader_ = s;
}

void NullRenderer::setUniform(ShaderId s, const std::string& name, const float* values, int count) {
  if (s < 0 || s >= shaderCount_ || name.empty() || !values || count <= 0) return;
  breakBatch();
  // Counts values, not calls: setting one vec4 adds 4.
  uniformsSet_ += count;
}

std::vector<uint8_t> NullRenderer::readPixels(int& w, int& h) {
  w = h = 0;
  return {};
}

void NullRenderer::flushBatch(const TexRef&, const std::vector<Vertex>&) {
  // A batch with no valid destination is not counted.
  if (destination().valid) ++stats_.drawCalls;
}

bool NullRenderer::lineTexture(FontId f, std::string_view line, TexRef& tex, int& w, int& h) {
  // A measure-only font draws nothing on a real backend either.
  if (!fonts().usable(f)) return false;
  scratch_.assign(line);
  w = fonts().width(f, scratch_);
  h = fonts().lineHeight(f);
  // Each distinct line is its own texture on a real backend, so it is its own batch here.
  uint32_t hash = 2166136261u ^ uint32_t(f);
  // FNV-1a over the bytes, seeded with the font, so the same text in two fonts gets different ids.
  // The mask below clears the sign bit to keep the id non-negative.
  for (char c : line) hash = (hash ^ uint8_t(c)) * 16777619u;
  tex = TexRef{TexKind::Text, int32_t(hash & 0x7FFFFFFF), false, {}};
  return w > 0;
}

void NullRenderer::onStaticDraw(BufferId b, const TexRef&, float, float, float) {
  if (staticBufferCount(b) > 0) ++stats_.drawCalls;
}

std::unique_ptr<Renderer> makeNullRenderer(ImageStore& images, Fonts& fonts) {
  return std::make_unique<NullRenderer>(images, fonts);
}

}  // namespace tess
