#pragma once
// logic_sandboxController: the single controller of the sandbox scene. At scene start it puts
// the shared editor state into its starting values, opens the root panel and shows the camera
// hint; every frame it turns a tap in the world into a new element of the class the current
// panel names; and it carries out start and stop when the start/stop command has flipped
// simulationIsRunning, ending a stop with the keep-or-drop question when elements were placed
// during the run.
#include "core/GameObject.h"

namespace tess {

class map;

/// The sandbox controller singleton.
class logic_sandboxController : public GameObject {
 public:
  int qst = -1;       ///< id of the pending "Take placed Objects?" question, or -1
  int qst_state = 0;  ///< the last answer to it (1 yes, 0 no)

  void onCreate() override;
  void onBegin() override;
  void onOverlay() override;
  void onDialog(const DialogAnswer& a) override;
  void dump(nlohmann::json& out) const override;

  /// Places a new element of the current panel's class at the pointer; nothing while input is
  /// frozen or when the panel places nothing. Returns the element, or nullptr.
  map* placeElement();
  /// Carries out the start or the stop for the value simulationIsRunning now has.
  void toggleSimulation();

  /// True when this frame's release may place an element (every placement condition holds).
  bool placementAllowed();

 private:
  void start();
  void stop();
  ClassId terrainClass_ = kNoClass;  // map_terrain, once terrain is registered
  PressLatch placeTap_;  // the press began on free ground of the world
  /// The pointer lies over the world, on no element.
  bool overFreeGround() const;
};

/// logic_console: the developer console; F1 opens the "Command: " prompt.
class logic_console : public GameObject {
 public:
  void onMain() override;
};

/// The text of the keep-or-drop question.
inline constexpr const char* kTakePlacedObjects = "Take placed Objects?";

/// True when the art set has the terrain texture of that id (72 is "tex_72"), placeholders aside.
bool sandbox_hasTerrainTexture(const ImageStore& images, double id);
/// The texture new terrain gets when the sandbox scene starts: the settings file's, or a
/// fallback when the art set has no such texture.
double sandbox_startTexture(Game& game);

/// The controller of the running scene, or nullptr.
logic_sandboxController* sandboxController(World& world);

}  // namespace tess
