// The optional wave distortion of the whole frame: gentle horizontal ripples that travel
// down the screen. Fragment stage only.
//   time  the wave clock (grows by 0.5 a frame while the wave is on)
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform float time;
out vec4 o_color;

void main() {
  float t = time * 0.05;
  vec2 offset = vec2(sin(v_uv.y * 18.0 - t) * 0.0035, sin(v_uv.x * 12.0 + t * 0.7) * 0.0025);
  o_color = texture(u_tex, clamp(v_uv + offset, 0.0, 1.0)) * v_color;
}
