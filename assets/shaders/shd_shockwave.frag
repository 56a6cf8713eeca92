// Shockwaves: up to four rings that race out from explosions and bend the world behind them,
// a lens-like bulge with a faint bright crest and a touch of colour split at its edge, fading as
// the ring grows. Fragment stage only; v_uv runs over camera 0's view.
//   time    per slot, the wave's clock (grows by 0.001 a frame; its fraction is the wave's age,
//           so a slot's first wave, which starts at 1, and later ones, which start at 0, agree)
//   posX/Y  per slot, the centre in world units from camera 0's view origin
//   amount  number of running slots
//   screen  camera 0's view width and height (the centre as a fraction of the view is pos / screen)
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform vec4 time;
uniform vec4 posX;
uniform vec4 posY;
uniform float amount;
uniform vec2 screen;
out vec4 o_color;

const float kLife = 0.031;     // clock advance over a wave's 31 frames
const float kSpeed = 32.0;     // ring radius, in view heights, per unit of clock
const float kWidth = 0.07;     // half thickness of the ring, in view heights
const float kStrength = 0.03;  // largest bend, in view heights
const float kSplit = 0.004;    // colour split at the crest
const float kCrest = 0.10;     // brightening at the crest

void main() {
  vec2 bend = vec2(0.0);
  vec2 split = vec2(0.0);
  float crest = 0.0;
  if (amount > 0.0 && screen.x > 0.0 && screen.y > 0.0) {
    float aspect = screen.x / screen.y;
    for (int i = 0; i < 4; ++i) {
      float age = fract(time[i]);
      if (age <= 0.0 || age > kLife) continue;
      vec2 d = (v_uv - vec2(posX[i], posY[i]) / screen) * vec2(aspect, 1.0);
      float dist = length(d);
      float x = (dist - age * kSpeed) / kWidth;
      if (abs(x) >= 1.0 || dist <= 0.0) continue;
      float life = 1.0 - age / kLife;
      float fade = life * life;
      float bump = (1.0 - x * x) * (1.0 - x * x);
      vec2 dir = d / dist / vec2(aspect, 1.0);
      // Pixels are drawn in from behind the crest, so the ring looks like a lens pushing outward.
      bend += dir * bump * x * kStrength * fade;
      split += dir * bump * kSplit * fade;
      crest += max(x, 0.0) * bump * kCrest * fade;
    }
  }
  vec2 uv = v_uv - bend;
  vec4 base = texture(u_tex, uv);
  float r = texture(u_tex, uv + split).r;
  float b = texture(u_tex, uv - split).b;
  vec3 rgb = vec3(r, base.g, b) + crest * base.a;
  o_color = vec4(min(rgb, vec3(base.a)), base.a) * v_color;
}
