#pragma once
// A test backend without pixels that knows which camera it is drawing through: 0 for the world
// view (its port starts at the left edge), 1 for the panel column, -1 outside the cameras
// (overlay, composite, or before the first camera of a frame).

#include "support/SilentRenderer.h"

namespace tess::test {

class CameraTrackingRenderer : public SilentRenderer {
 public:
  using SilentRenderer::SilentRenderer;

  void beginFrame(int w, int h) override {
    camera_ = -1;
    startFrame(w, h);
  }
  void setCamera(const Rect& view, const Rect& port) override {
    camera_ = port.x == 0 ? 0 : 1;
    RendererBase::setCamera(view, port);
  }
  void setOverlay() override {
    camera_ = -1;
    RendererBase::setOverlay();
  }
  void setComposite() override {
    camera_ = -1;
    RendererBase::setComposite();
  }

 protected:
  int camera() const { return camera_; }

 private:
  int camera_ = -1;
};

}  // namespace tess::test
