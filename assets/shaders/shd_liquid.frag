// The liquid's surface. The drops are drawn first into the liquid target at camera 0's scale:
// soft white blobs tinted with each particle's colour, laid over one another, so the target's
// alpha is the summed drop field (0 far from liquid, 1 inside it) and its colour the particles'
// colours mixed where they meet, premultiplied by that field. This pass turns the field into a
// surface over the world: a threshold with a smooth edge (no dots inside a pool), a lighter rim
// where the surface faces up, a little depth shading, grain for powders, and a kind's opacity so
// that what lies behind shows through. Fragment stage only (the renderer's default vertex stage
// feeds v_uv and v_color); the output is premultiplied.
//   u_texel    one texel of the liquid target in texture coordinates
//   u_surface  threshold, edge softness (both in field units), opacity, rim strength
//   u_tone     brightening (+) or darkening (-), gloss, grain, depth shading
//   u_world    the world rectangle the target shows: x, y, width, height (grain sticks to it)
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec2 u_texel;
uniform vec4 u_surface;
uniform vec4 u_tone;
uniform vec4 u_world;
out vec4 o_color;

float fieldAt(vec2 uv) { return texture(u_tex, uv).a; }

// A value in 0..1 for each 3-pixel cell of the world: the grains of a powder.
float grainAt(highp vec2 world) {
  highp vec2 cell = floor(world / 3.0);
  return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  vec4 drops = texture(u_tex, v_uv);
  float threshold = u_surface.x, soft = u_surface.y;
  float cover = smoothstep(threshold - soft, threshold + soft, drops.a);
  if (cover <= 0.0) {
    o_color = vec4(0.0);
    return;
  }
  vec3 colour = drops.rgb / max(drops.a, 0.004);

  // Which way the surface faces: more liquid below than above is a surface facing up.
  float above = fieldAt(v_uv - vec2(0.0, 3.0 * u_texel.y));
  float below = fieldAt(v_uv + vec2(0.0, 3.0 * u_texel.y));
  float facingUp = clamp((below - above) * 3.0, 0.0, 1.0);
  // The rim: a line of about six pixels under a surface that faces up (the pixel six above is
  // outside the liquid), and a fainter band just inside the surface all round.
  float inner = threshold + soft;
  float band = 1.0 - smoothstep(inner, min(inner + 0.45, 1.0), drops.a);
  float outsideAbove = 1.0 - smoothstep(threshold - soft, threshold + soft, fieldAt(v_uv - vec2(0.0, 6.0 * u_texel.y)));
  float rim = u_surface.w * max(0.35 * band, outsideAbove * (0.4 + 0.6 * facingUp));
  // Depth: a little darker where the liquid goes on above this point.
  float deep = 0.5 * (fieldAt(v_uv - vec2(0.0, 18.0 * u_texel.y)) + fieldAt(v_uv - vec2(0.0, 40.0 * u_texel.y)));

  float tone = u_tone.x;
  colour = tone >= 0.0 ? mix(colour, vec3(1.0), tone) : colour * (1.0 + tone);
  colour *= 1.0 - u_tone.w * deep;
  if (u_tone.z > 0.0) {
    highp vec2 world = u_world.xy + v_uv * u_world.zw;
    colour *= 1.0 + u_tone.z * (grainAt(world) - 0.5);
  }
  colour = mix(colour, vec3(1.0), clamp(rim, 0.0, 1.0) * 0.6);
  // Gloss: a thin bright line right on a surface that faces up.
  float sheen = u_tone.y * facingUp * (1.0 - smoothstep(inner, inner + 0.12, drops.a));
  colour = mix(colour, vec3(1.0), clamp(sheen, 0.0, 1.0));

  float alpha = cover * max(u_surface.z, clamp(rim + sheen, 0.0, 1.0));
  o_color = vec4(clamp(colour, 0.0, 1.0) * alpha, alpha) * v_color.a;
}
