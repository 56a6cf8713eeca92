#pragma once
// LiquidSurface: how the liquid of the world view is drawn. The drops, one sprite batch, go into
// an off-screen liquid target at camera 0's scale; then one pass of the surface shader puts that
// target over the world view: the summed drop field thresholded into a clean surface with a
// lighter rim, each particle's colour kept, and the kind's opacity, so items under the surface
// show through tinted. The target is re-created whenever it is lost or the view's port changes
// size; without the shader (it failed to build, or its file is missing) the target is drawn as
// it is, the soft drops of old.
#include <cstdint>
#include <string>

#include "platform/liquid/LiquidWorld.h"
#include "platform/render/Renderer.h"

namespace tess {

/// The look of one liquid kind in the surface shader.
struct LiquidLook {
  float threshold = 0.5f;  ///< drop field at the surface (0..1): lower is a fatter, thicker liquid
  float softness = 0.035f;  ///< half width of the edge, in field units
  float opacity = 0.75f;   ///< how much of what lies behind is hidden
  float rim = 0.7f;        ///< strength of the lighter rim along the surface
  float tone = 0.16f;      ///< brightening toward white (+) or darkening (-)
  float gloss = 0.1f;      ///< a thin bright line on surfaces facing up
  float grain = 0;         ///< brightness noise of a powder's grains
  float depth = 0.18f;     ///< darkening where the liquid goes on above
};

/// The look of liquid with these kind flags: water clear and bright, oil darker and glossy, glue
/// thick, sand opaque and grainy with no halo.
LiquidLook liquidLookFor(uint32_t kindFlags);

/// The liquid target and the surface pass of one scene's liquid.
class LiquidSurface {
 public:
  LiquidSurface() = default;
  LiquidSurface(const LiquidSurface&) = delete;
  LiquidSurface& operator=(const LiquidSurface&) = delete;

  /// Draws the particles matching `mask` seen through the camera (view and port) now set on the
  /// renderer: the drops (frame `frame` of `drop` at `scale`, culled to `cull`) into the liquid
  /// target, then the target over `view` through the surface shader. The shader's source comes
  /// from `shaderFile` the first time a renderer needs it. Returns how many drops were drawn;
  /// with none, nothing at all is drawn.
  int draw(Renderer& r, LiquidWorld& liquid, uint32_t mask, const Rect& view, const Rect& port, ImageId drop,
           int frame, float scale, const Rect& cull, const std::string& shaderFile);
  /// Frees the target (the renderer must still be the one that made it).
  void release(Renderer& r);

  /// The liquid target (kNone before the first drawing).
  TargetId target() const { return target_; }
  /// The surface program (kNone when it could not be made).
  ShaderId shader() const { return shader_; }

 private:
  void ensureShader(Renderer& r, const std::string& shaderFile);

  TargetId target_ = kNone;
  ShaderId shader_ = kNone;
  const Renderer* shaderOwner_ = nullptr;  ///< the renderer the program was made for
};

}  // namespace tess
