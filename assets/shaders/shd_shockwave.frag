// Shockwaves: up to four expanding rings that bend the finished frame. Fragment stage only.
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

const float kLife = 0.031;    // clock advance over a wave's 31 frames
const float kSpeed = 14.0;    // ring radius (in view heights) per unit of clock
const float kWidth = 0.06;    // half thickness of the ring, in view heights
const float kStrength = 0.04;

void main() {
  vec2 uv = v_uv;
  if (amount > 0.0 && screen.x > 0.0 && screen.y > 0.0) {
    float aspect = screen.x / screen.y;
    for (int i = 0; i < 4; ++i) {
      float age = fract(time[i]);
      if (age <= 0.0 || age > kLife) continue;
      vec2 centre = vec2(posX[i], posY[i]) / screen;
      vec2 d = (v_uv - centre) * vec2(aspect, 1.0);
      float dist = length(d);
      float diff = dist - age * kSpeed;
      if (abs(diff) < kWidth && dist > 0.0) {
        float x = diff / kWidth;
        float fade = 1.0 - age / kLife;
        uv -= normalize(d) / vec2(aspect, 1.0) * (1.0 - x * x) * kStrength * fade;
      }
    }
  }
  o_color = texture(u_tex, uv) * v_color;
}
