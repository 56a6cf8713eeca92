/*
 * Drops one block of liquid when a run begins and previews it while the simulation is stopped. The
 * geo_ fields are the shared state: applyPanel and loadScene fill them, loadPanel and saveScene
 * read them, and blockShape and outline each turn them into geometry, so a new shape or scale rule
 * has to go into both. A spawner created during a run passes through two timers, one raising its
 * start trigger and one destroying it after the drop.
 */
#include "liquid/GeoSpawner.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "liquid/GeoSpawnerPanel.h"
#include "liquid/LiquidKinds.h"
#include "liquid/LiquidOps.h"
#include "liquid/LiquidPanel.h"

namespace tess {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
/// Width of the preview's lines, px.
constexpr float kPreviewLine = 3;
/// Timers: the one-shot's own start signal, and its removal.
constexpr int kStartTimer = 0, kRemoveTimer = 1;

}  // namespace

void map_spawner_geo::onCreate() {
  map::onCreate();
  const bool running = state().simulationIsRunning != 0;
  par_gui_id = "gui_layer_element_spawner_geo";
  par_view_id = 0;
  par_isGrabable = par_isDeletable = kHitImage;
  par_isFocusable = running ? kHitNever : kHitImage;
  par_isPhysics = 0;
  sprite = engine().images().find("spr_spawner_geo");
  size = 200;
  geo_index = 0;
  geo_dir = geo_speed_x = geo_speed_y = geo_speed_ang = 0;
  geo_scaleX = geo_scaleY = 1;
  geo_color_index = 0;
  // Remembers whether a run was on at creation, so that onMain can later tell a one-shot from a
  // spawner that was already there when the run began.
  geo_temp = running ? 1 : 0;
  // Placed during a run it missed the start, so it gives itself one a frame later.
  if (running) timer[kStartTimer] = 1;
}

void map_spawner_geo::onTimer(int index) {
  map::onTimer(index);
  // Raises the trigger instead of calling dropBlock, so a one-shot takes the same onGame_begin
  // path through onMain as other spawners.
  if (index == kStartTimer) trigger_onGame_begin = 1;
  if (index == kRemoveTimer) world().destroy(handle());
}

void map_spawner_geo::onMain() {
  map::onMain();
  if (onGame_begin) {
    dropBlock();
    par_isFocusable = kHitNever;
    // Only sets the timer: the element stays alive for the rest of this step, and onTimer destroys
    // it.
    if (geo_temp) timer[kRemoveTimer] = 1;
  }
  if (onGame_end) par_isFocusable = kHitImage;
}

LiquidShape map_spawner_geo::blockShape() const {
  // The circle ignores geo_scaleX: with size 200 and geo_scaleY 1.5 its radius is 300 px. Any
  // index other than 1 gives the rectangle, and as its values are half-extents, scales of 1 make a
  // block 400 px square.
  if (geo_index == 1) return LiquidShape::disc(float(size * geo_scaleY));
  return LiquidShape::box(float(size * geo_scaleX), float(size * geo_scaleY));
}

int map_spawner_geo::dropBlock() {
  const auto& colours = state().water_colors;
  // The clamp keeps the lookup inside the palette: -1 takes the first colour, an index past the
  // end the last.
  const Color colour = colours[size_t(std::clamp(geo_color_index, 0, int(colours.size()) - 1))];
  // The kind of liquid is the global water_flag as it stands at the drop; colour, turn and
  // velocity are the spawner's own.
  return liquid_createGroup(world(), state().water_flag, 0, x, y, float(geo_dir), float(geo_speed_x),
                            float(geo_speed_y), float(geo_speed_ang), colour, 1, blockShape());
}

int map_spawner_geo::outline(std::array<Vec2, 16>& points) const {
  // The block's own axes turned clockwise on screen by geo_dir, as the liquid block is.
  const double c = std::cos(geo_dir * kDegToRad), s = std::sin(geo_dir * kDegToRad);
  // Turns a point by geo_dir, then moves it to the element's position. At 90 degrees the own point
  // (a, 0) lands on (x, y + a), straight below the centre, since y points down.
  auto put = [&](int i, double px, double py) {
    points[size_t(i)] = Vec2{float(x + px * c - py * s), float(y + px * s + py * c)};
  };
  if (geo_index == 1) {
    const double r = size * geo_scaleY;
    // Fifteen steps of 24 degrees make 360, so point 15 falls on point 0. A different number of
    // points needs a different angle, or the ring stays open.
    for (int i = 0; i < 16; ++i) put(i, r * std::cos(24 * i * kDegToRad), -r * std::sin(24 * i * kDegToRad));
    return 16;
  }
  const double a = size * geo_scaleX, b = size * geo_scaleY;
  // The corners run round the rectangle so that neighbours in the array share an edge; another
  // order would draw diagonals.
  put(0, -a, -b);
  put(1, a, -b);
  put(2, a, b);
  put(3, -a, b);
  put(4, -a, -b);
  return 5;
}

void map_spawner_geo::onDraw(int camera) {
  // During a run the spawner shows nothing at all, not even its image or marks.
  if (state().simulationIsRunning) return;
  map::onDraw(camera);
  // The base drawing runs for whichever camera calls, but the arrow and outline belong to the
  // element's own view alone.
  if (camera != par_view_id) return;
  Renderer& r = renderer();
  const double speed = std::hypot(geo_speed_x, geo_speed_y);
  // The arrow shows direction, not speed: (300, 400) px/s has speed 500 and puts the tip 120 px
  // right and 160 px down, and (3, 4) gives the same arrow. The test keeps a resting block from
  // dividing by zero.
  if (speed > 0) {
    const float ex = float(x + kGeoArrowLength * geo_speed_x / speed);
    const float ey = float(y + kGeoArrowLength * geo_speed_y / speed);
    r.drawArrow(x, y, ex, ey, kGeoArrowHead, kPreviewLine);
  }
  std::array<Vec2, 16> points;
  const int n = outline(points);
  // A strip of n points has n - 1 lines, 4 for the rectangle and 15 for the circle; the entries
  // past n are not read.
  for (int i = 0; i + 1 < n; ++i)
    r.drawLine(points[size_t(i)].x, points[size_t(i)].y, points[size_t(i + 1)].x, points[size_t(i + 1)].y,
               kPreviewLine);
}

void map_spawner_geo::loadPanel() {
  auto* p = shownPanel<gui_layer_element_spawner_geo>(world());
  if (!p) return;
  auto* dir = p->findWidget<gui_layer_element_spawner_geo_sDir>();
  auto* vx = p->findWidget<gui_layer_element_spawner_geo_sSpeedX>();
  auto* vy = p->findWidget<gui_layer_element_spawner_geo_sSpeedY>();
  auto* spin = p->findWidget<gui_layer_element_spawner_geo_sSpeedAng>();
  auto* scaleX = p->findWidget<gui_layer_element_spawner_geo_sScaleX>();
  auto* scaleY = p->findWidget<gui_layer_element_spawner_geo_sScaleY>();
  if (dir) dir->slider_value = geo_dir;
  if (vx) vx->slider_value = geo_speed_x;
  if (vy) vy->slider_value = geo_speed_y;
  if (spin) spin->slider_value = geo_speed_ang;
  // Crossed: "X Scale: " shows the own y scale, "Y Scale: " the own x scale.
  if (scaleX) scaleX->slider_value = geo_scaleY;
  if (scaleY) scaleY->slider_value = geo_scaleX;
  if (auto* c = p->findWidget<gui_layer_element_spawner_geo_bColor>()) c->color_index = geo_color_index;
  if (auto* shape = p->findWidget<gui_layer_element_spawner_geo_bGeo>()) {
    shape->geo_index = geo_index;
    // Has to follow the assignment, as the label and the frame are both derived from geo_index.
    shape->syncLook();
  }
  // Writing slider_value does not move the knob, so each slider found is synced once the values
  // are in. The casts give the braced list a single element type, which the loop needs.
  for (gui_slider* s : {static_cast<gui_slider*>(dir), static_cast<gui_slider*>(vx), static_cast<gui_slider*>(vy),
                        static_cast<gui_slider*>(spin), static_cast<gui_slider*>(scaleX),
                        static_cast<gui_slider*>(scaleY)})
    if (s) s->syncKnob();
}

void map_spawner_geo::applyPanel() {
  auto* p = shownPanel<gui_layer_element_spawner_geo>(world());
  if (!p) return;
  // The reverse of loadPanel; a widget that is not found leaves its field as it was.
  if (auto* s = p->findWidget<gui_layer_element_spawner_geo_sDir>()) geo_dir = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_geo_sSpeedX>()) geo_speed_x = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_geo_sSpeedY>()) geo_speed_y = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_geo_sSpeedAng>()) geo_speed_ang = s->slider_value;
  // Crossed exactly as in loadPanel. Changing only one of the two would swap the scales each time
  // the panel is filled and read back.
  if (auto* s = p->findWidget<gui_layer_element_spawner_geo_sScaleX>()) geo_scaleY = s->slider_value;
  if (auto* s = p->findWidget<gui_layer_element_spawner_geo_sScaleY>()) geo_scaleX = s->slider_value;
  if (auto* c = p->findWidget<gui_layer_element_spawner_geo_bColor>()) geo_color_index = c->color_index;
  if (auto* shape = p->findWidget<gui_layer_element_spawner_geo_bGeo>()) geo_index = shape->geo_index;
}

void map_spawner_geo::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  // size and geo_temp are not written here, and the reads in loadScene do not set them either.
  out.integer("geo_index", geo_index);
  out.number("geo_dir", geo_dir);
  out.number("geo_speed_x", geo_speed_x);
  out.number("geo_speed_y", geo_speed_y);
  out.number("geo_speed_ang", geo_speed_ang);
  out.number("geo_scaleX", geo_scaleX);
  out.number("geo_scaleY", geo_scaleY);
  out.integer("geo_color_index", geo_color_index);
}

void map_spawner_geo::loadScene(SceneReader& in) {
  map::loadScene(in);
  geo_index = in.integer("geo_index", 0, 1, geo_index);
  // The limits come from the slider specs, so widening a slider also widens what a scene may hold.
  geo_dir = in.number("geo_dir", kGeoDirSlider.range, geo_dir);
  geo_speed_x = in.number("geo_speed_x", kGeoSpeedXSlider.range, geo_speed_x);
  geo_speed_y = in.number("geo_speed_y", kGeoSpeedYSlider.range, geo_speed_y);
  geo_speed_ang = in.number("geo_speed_ang", kGeoSpeedAngSlider.range, geo_speed_ang);
  // "X Scale: " feeds the block's own y scale and "Y Scale: " its x scale.
  geo_scaleX = in.number("geo_scaleX", kGeoScaleYSlider.range, geo_scaleX);
  // Both scale ranges are 0 to 5, so the crossing changes nothing until one of the specs does.
  geo_scaleY = in.number("geo_scaleY", kGeoScaleXSlider.range, geo_scaleY);
  // The limit is inclusive, hence the last index and not the count.
  geo_color_index = in.integer("geo_color_index", 0, int(kWaterColorCount) - 1, geo_color_index);
}

void map_spawner_geo::dump(nlohmann::json& out) const {
  map::dump(out);
  out["size"] = size;
  out["geo_index"] = geo_index;
  out["geo_dir"] = geo_dir;
  out["geo_speed_x"] = geo_speed_x;
  out["geo_speed_y"] = geo_speed_y;
  out["geo_speed_ang"] = geo_speed_ang;
  out["geo_scaleX"] = geo_scaleX;
  out["geo_scaleY"] = geo_scaleY;
  out["geo_color_index"] = geo_color_index;
  out["geo_temp"] = geo_temp;
}

}  // namespace tess
