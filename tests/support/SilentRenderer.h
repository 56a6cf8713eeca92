#pragma once
// A test backend without pixels: frames begin and end, shaders and texts are never made, nothing
// reaches a device. Test recorders derive from it and override only what they keep.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RendererBase.h"

namespace tess::test {

class SilentRenderer : public RendererBase {
 public:
  using RendererBase::RendererBase;

  void beginFrame(int w, int h) override { startFrame(w, h); }
  void endFrame() override { finishFrame(); }
  ShaderId createShader(const std::string&, const std::string&) override { return kNone; }
  void setShader(ShaderId) override {}
  void setUniform(ShaderId, const std::string&, const float*, int) override {}
  std::vector<uint8_t> readPixels(int& w, int& h) override {
    w = h = 0;
    return {};
  }
  bool isNull() const override { return true; }

 protected:
  void flushBatch(const TexRef&, const std::vector<Vertex>&) override {}
  void onTargetCreated(TargetId, int, int) override {}
  void onTargetResized(TargetId, int, int) override {}
  void onTargetFreed(TargetId) override {}
  void onClear(const Destination&, Color) override {}
  bool lineTexture(FontId, std::string_view, TexRef&, int&, int&) override { return false; }
  void onStaticCreated(BufferId, const Vertex*, int) override {}
  void onStaticFreed(BufferId) override {}
  void onStaticDraw(BufferId, const TexRef&, float, float, float) override {}
};

}  // namespace tess::test
