#pragma once
// The renderer backend without GL: every test and the headless runner draw through it. It
// keeps all the state and bookkeeping of a real backend (targets that can be lost, buffers,
// shaders, batches counted as draw calls) and produces no pixels.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RendererBase.h"

namespace tess {

/// A renderer that draws nothing and counts everything.
class NullRenderer final : public RendererBase {
 public:
  /// Draws with images and fonts that must outlive the renderer.
  NullRenderer(ImageStore& images, Fonts& fonts);

  /// Frame start and end: counters reset, targets and modes ended, the default program again.
  void beginFrame(int windowW, int windowH) override;
  void endFrame() override;

  /// Accepts any non-empty pair of sources (nothing is compiled) and returns its id.
  ShaderId createShader(const std::string& vertex, const std::string& fragment) override;
  /// Selecting a program and setting its uniforms split batches as on GL; unknown ids are ignored.
  void setShader(ShaderId s) override;
  void setUniform(ShaderId s, const std::string& name, const float* values, int count) override;
  /// The program selected for following draws (kNone: the default one).
  ShaderId shader() const { return shader_; }

  /// No pixels: empty, with w = h = 0.
  std::vector<uint8_t> readPixels(int& w, int& h) override;
  /// True: this backend draws nothing.
  bool isNull() const override { return true; }

  /// Number of uniform values set since start (for tests of effect code).
  int uniformsSet() const { return uniformsSet_; }

 protected:
  void flushBatch(const TexRef& tex, const std::vector<Vertex>& verts) override;
  void onTargetCreated(TargetId, int, int) override {}
  void onTargetResized(TargetId, int, int) override {}
  void onTargetFreed(TargetId) override {}
  void onClear(const Destination&, Color) override {}
  bool lineTexture(FontId f, std::string_view line, TexRef& tex, int& w, int& h) override;
  void onStaticCreated(BufferId, const Vertex*, int) override {}
  void onStaticFreed(BufferId) override {}
  void onStaticDraw(BufferId b, const TexRef& tex, float x, float y, float angle) override;

 private:
  int shaderCount_ = 0;
  ShaderId shader_ = kNone;
  int uniformsSet_ = 0;
  std::string scratch_;
};

/// Creates the null backend.
std::unique_ptr<Renderer> makeNullRenderer(ImageStore& images, Fonts& fonts);

}  // namespace tess
