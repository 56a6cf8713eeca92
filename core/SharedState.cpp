/*
 * Writes the shared editor state into a JSON object under the fields' own names, turning vertex
 * layouts into lists of attribute names and colours into hex strings. Keys already in the object
 * under other names are kept, and thumbnailFrame is not written.
 */
#include "core/SharedState.h"

#include <nlohmann/json.hpp>

namespace tess {

void SharedState::toJson(nlohmann::json& out) const {
  out["water_count"] = water_count;
  out["water_flag"] = water_flag;
  out["graphics"] = graphics;
  out["wave_shader"] = wave_shader;
  out["font_main"] = font_main;
  out["font_normal"] = font_normal;
  out["font_label"] = font_label;
  out["font_animation"] = font_animation;
  out["DELETE_DIST"] = DELETE_DIST;
  out["SANDBOX_WIDTH"] = SANDBOX_WIDTH;
  out["TERRAIN_POINT_DIST"] = TERRAIN_POINT_DIST;
  out["TERRAIN_MAX_POINTS"] = TERRAIN_MAX_POINTS;
  out["TERRAIN_MAX"] = TERRAIN_MAX;
  out["TOAST_TIME"] = TOAST_TIME;
  out["debug"] = debug;
  out["simulationIsRunning"] = simulationIsRunning;
  out["deleteState"] = deleteState;
  out["cutState"] = cutState;
  out["viewLockState"] = viewLockState;
  out["viewHideState"] = viewHideState;
  out["freezeInput"] = freezeInput;
  out["terrainTexture"] = terrainTexture;
  out["zoom_level"] = zoom_level;
  // Starting from an explicit array makes a layout without attributes come out as [] instead of
  // null.
  auto layout = [](const VertexFormat& f) {
    nlohmann::json j = nlohmann::json::array();
    if (f.position) j.push_back("position");
    if (f.texcoord) j.push_back("texcoord");
    if (f.colour) j.push_back("colour");
    return j;
  };
  out["vf_terrain"] = layout(vf_terrain);
  out["vf_preview"] = layout(vf_preview);
  auto cols = nlohmann::json::array();
  for (const Color& c : water_colors) {
    // Exactly fits the hash sign, six digits and the terminating zero; snprintf would cut a longer
    // value short.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(c.hex()));
    cols.push_back(buf);
  }
  out["water_colors"] = cols;
}

}  // namespace tess
