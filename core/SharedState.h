#pragma once
// The shared editor state: fields many parts of the game read, by their game names.
// Start-up sets the settings-backed ones; the sandbox controller sets the rest whenever the
// sandbox scene starts.
#include <array>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Types.h"
#include "platform/render/Renderer.h"

namespace tess {

/// A vertex layout by the attributes its vertices carry. The renderer's vertices have room for
/// all three; a layout says which of them the users of a buffer fill.
struct VertexFormat {
  bool position = false;  ///< 2D position
  bool texcoord = false;  ///< texture coordinate
  bool colour = false;    ///< vertex colour
};

struct SharedState {
  // From the settings file at start-up.
  double water_count = 6000;
  double water_flag = 256;
  double graphics = 1;
  double wave_shader = 0;
  FontId font_main = kNone, font_normal = kNone, font_animation = kNone;
  /// Labels of buttons, sliders, check boxes and panel titles: 24 px, which reads on a phone.
  FontId font_label = kNone;

  // Set when the sandbox scene starts.
  double DELETE_DIST = 80;
  double SANDBOX_WIDTH = 0;
  double TERRAIN_POINT_DIST = 100;
  double TERRAIN_MAX_POINTS = 100;
  double TERRAIN_MAX = 5;
  double TOAST_TIME = 0.6 * R;
  int debug = 0;
  int simulationIsRunning = 0;
  int deleteState = 0, cutState = 0;
  int viewLockState = 0;
  int viewHideState = 0;
  int freezeInput = 0;
  /// 1 while a frame is drawn for a saved scene's thumbnail: the elements leave out the marks of
  /// editing (the focus ring and arrow, what a focused element shows of its reach, the marks of
  /// elements made during the run). Not one of the game's own fields.
  int thumbnailFrame = 0;
  double terrainTexture = 72;
  std::array<Color, 19> water_colors{};
  VertexFormat vf_terrain;  ///< terrain meshes: position, texture coordinate, colour
  VertexFormat vf_preview;  ///< the drawing tool's outline preview: position, colour

  /// Zoom factor of the world camera (written by the view controller; 1 without one).
  double zoom_level = 1;

  void toJson(nlohmann::json& out) const;
};

}  // namespace tess
