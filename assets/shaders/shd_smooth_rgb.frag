// Background of the world: the background layer's pixels under a slow, calm drift of colour,
// brighter while the simulation runs. Fragment stage only (the renderer's default vertex
// stage feeds v_uv and v_color).
//   iGlobalTime  the background clock (grows by 0.0002 a frame)
//   iBrightness  0.3 while editing, 0.5 while running
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform float iGlobalTime;
uniform float iBrightness;
out vec4 o_color;

void main() {
  vec4 base = texture(u_tex, v_uv) * v_color;
  // The clock is slow on purpose; scaled up, one drift cycle lasts about half a minute.
  float t = iGlobalTime * 250.0;
  vec3 drift = vec3(sin(t + v_uv.x * 2.0), sin(t * 0.8 + v_uv.y * 2.5 + 2.0), sin(t * 0.6 + (v_uv.x + v_uv.y) * 1.5 + 4.0));
  float light = 0.75 + iBrightness * 0.5;  // 0.9 editing, 1.0 running
  vec3 rgb = base.rgb * light + drift * 0.025 * base.a;
  o_color = vec4(clamp(rgb, 0.0, base.a), base.a);
}
