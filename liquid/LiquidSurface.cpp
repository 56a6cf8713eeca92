#include "liquid/LiquidSurface.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "liquid/LiquidKinds.h"
#include "platform/core/Log.h"

namespace tess {

LiquidLook liquidLookFor(uint32_t kindFlags) {
  LiquidLook l;  // water: clear, bright, three quarters opaque, a light rim
  if (kindFlags & kPowder) {
    // Sand: opaque, grains, a tight surface around the grains and no rim (no halo).
    l.threshold = 0.62f;
    l.softness = 0.04f;
    l.opacity = 1;
    l.rim = 0;
    l.tone = -0.08f;
    l.gloss = 0;
    l.grain = 0.32f;
    l.depth = 0.12f;
    return l;
  }
  if (kindFlags & kTensile) {
    // Glue: thick (the surface lies further out), nearly opaque, pale, a soft wide rim.
    l.threshold = 0.34f;
    l.softness = 0.06f;
    l.opacity = 0.92f;
    l.rim = 0.3f;
    l.tone = 0.14f;
    l.gloss = 0.15f;
    l.depth = 0.15f;
    if (kindFlags & kViscous) {
      // Glue with oil: as thick, but the oil's dark gloss.
      l.tone = -0.25f;
      l.gloss = 0.35f;
    }
    return l;
  }
  if (kindFlags & kViscous) {
    // Oil: darker, more opaque, a glossy line on top.
    l.opacity = 0.9f;
    l.rim = 0.2f;
    l.tone = -0.4f;
    l.gloss = 0.55f;
    l.depth = 0.22f;
  }
  return l;
}

void LiquidSurface::ensureShader(Renderer& r, const std::string& shaderFile) {
  if (shaderOwner_ == &r) return;
  // Programs belong to a renderer: a new one (the platform may replace it) needs its own.
  shaderOwner_ = &r;
  shader_ = kNone;
  std::ifstream in(shaderFile);
  std::stringstream src;
  src << in.rdbuf();
  if (!in || src.str().empty()) {
    debugLog("liquid: no surface shader at " + shaderFile + "; drawing the drops as they are");
    return;
  }
  shader_ = r.createShader("", src.str());
}

int LiquidSurface::draw(Renderer& r, LiquidWorld& liquid, uint32_t mask, const Rect& view, const Rect& port,
                        ImageId drop, int frame, float scale, const Rect& cull, const std::string& shaderFile) {
  if (liquid.count() == 0 || !(view.w > 0) || !(view.h > 0)) return 0;
  // One texel a display pixel of the world view: the target at camera 0's scale.
  const int w = std::max(1, int(std::lround(port.w))), h = std::max(1, int(std::lround(port.h)));
  if (!r.targetExists(target_)) target_ = r.createTarget(w, h);
  else if (r.targetWidth(target_) != w || r.targetHeight(target_) != h) r.resizeTarget(target_, w, h);
  if (target_ == kNone) return liquid.draw(r, mask, drop, frame, scale, &cull);

  r.setTargetView(target_, view);
  r.clear(Color{0, 0, 0, 0});
  const int drawn = liquid.draw(r, mask, drop, frame, scale, &cull);
  r.resetTarget();
  if (drawn == 0) return 0;

  ensureShader(r, shaderFile);
  const LiquidLook l = liquidLookFor(mask);
  const float texel[2] = {1.0f / float(w), 1.0f / float(h)};
  const float surface[4] = {l.threshold, l.softness, l.opacity, l.rim};
  const float tone[4] = {l.tone, l.gloss, l.grain, l.depth};
  const float world[4] = {view.x, view.y, view.w, view.h};
  r.setUniform(shader_, "u_texel", texel, 2);
  r.setUniform(shader_, "u_surface", surface, 4);
  r.setUniform(shader_, "u_tone", tone, 4);
  r.setUniform(shader_, "u_world", world, 4);
  r.setShader(shader_);
  r.drawTarget(target_, view.x, view.y, view.w / float(w), view.h / float(h), 0, colors::white, 1);
  r.setShader(kNone);
  return drawn;
}

void LiquidSurface::release(Renderer& r) {
  if (target_ != kNone) r.freeTarget(target_);
  target_ = kNone;
}

}  // namespace tess
