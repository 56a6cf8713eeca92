#pragma once
// map: the base class of every element, that is of everything the user places in the world.
// The base turns the pointer and the start/stop cycle into per-frame flags in the begin phase,
// so the base and every derived class react to the same events in the main phase; it records
// the start pose at each start and restores it at each stop; it gives focus and keeps the
// element and its panel in step; it drags, deletes and records those edits on the undo stack;
// and it draws the element with its focus ring and the marker of a not-yet-kept element.
//
// A derived class's creation runs map::onCreate first and then sets its own configuration.
// Physics elements (par_isPhysics = 1) create their body in their own creation and store it in
// `body`; from then on the base owns it (it follows the body and destroys it with the element).
#include <string>

#include "core/GameObject.h"
#include "platform/physics/PhysicsTypes.h"
#include "core/geometry/PointList.h"

namespace tess {

class PhysicsWorld;
class SceneWriter;
class SceneReader;

/// Hit modes of par_isGrabable, par_isDeletable and par_isFocusable.
enum HitMode : int { kHitNever = 0, kHitImage = 1, kHitPolygon = 2 };

/// The base of every placed element.
class map : public GameObject {
 public:
  // --- configuration, set by the class ----------------------------------------------
  std::string par_gui_id;   ///< panel class that focus switches to; empty = leave the column alone
  int par_view_id = 0;      ///< camera whose world draw shows the element
  int par_isGrabable = 0;   ///< hit mode of a press that starts a drag
  int par_isDeletable = 0;  ///< hit mode of delete mode
  int par_isFocusable = 0;  ///< hit mode of a release that focuses
  int par_isPhysics = 0;    ///< 1 = the element is a physics body; position and angle are the body's
  int par_skip_onGrab = 0;  ///< 1 = the class drags itself (no base offset, drag, redraw or undo entry)

  // --- per-frame flags, recomputed in every begin phase -------------------------------
  int onGame_run = 0, onGame_break = 0, onGame_begin = 0, onGame_end = 0;
  int onFocus_begin = 0, onFocus = 0, onFocus_end = 0;
  int onDelete = 0;
  int onGrab_begin = 0, onGrab = 0, onGrab_end = 0;

  // --- triggers, cleared at the end of the next begin phase ----------------------------
  int trigger_onGame_begin = 0, trigger_onGame_end = 0;
  int trigger_onFocus_begin = 0, trigger_onFocus_end = 0;

  // --- element state -----------------------------------------------------------------
  int var_isConsisting = 0;  ///< 1 = kept in the edited scene; 0 = made during a run, not yet kept
  float var_start_x = 0, var_start_y = 0;  ///< start position (body position for physics elements)
  float var_start_angle = 0;               ///< start angle (body angle, or image angle)
  float var_undoPos_x = 0, var_undoPos_y = 0;  ///< position of the last recorded move

  // --- framework internals -------------------------------------------------------------
  int priv_event_storeOnFocus = 0;  ///< focused
  int priv_event_storeOnGrab = 0;   ///< being dragged
  float priv_grab_offsetX = 0, priv_grab_offsetY = 0;  ///< pointer minus position at drag start
  PressLatch priv_focusTap;  ///< a press that began on the element (a release on it focuses)
  PressLatch priv_worldTap;  ///< a press that began outside the panel column (a release there ends focus)

  /// Outline in world coordinates for hit mode 2 (kept up to date by classes that have one).
  PointList polygon;
  /// Terrain's marks: replaced by a cut or by an explosion during this run (0 for other classes).
  int cuttedTerrain = 0, explodedTerrain = 0;

  /// The element's physics body (physics elements only; owned by the element).
  BodyId body;

  // --- element operations (the base versions do nothing) ------------------------------
  /// Copies the class's panel widgets into the element; nothing when that panel is not shown.
  virtual void applyPanel() {}
  /// Copies the element into its panel's widgets; nothing when that panel is not shown.
  virtual void loadPanel() {}
  /// The physics world reports, after the step, that this element's body touched another's.
  virtual void onContact(map& /*other*/) {}
  /// The same for a body of the scene that belongs to no element (line terrain, a blast circle).
  virtual void onContactScenery(Entity& /*other*/) {}
  /// Writes the element into its record of a saved scene (base first, then the class's fields).
  /// The base writes the pose the next run starts from: where the element stands while stopped,
  /// its start pose while running.
  virtual void saveScene(SceneWriter& out) const;
  /// Takes the element back from its record; the element was just made at the record's position.
  /// Every value is checked through the reader: a wrong one fails the reader and the loader
  /// leaves the element out (base first, then the class's fields).
  virtual void loadScene(SceneReader& in);
  /// False for an element that never outlives the run it was made in although it counts as
  /// kept (a creator's product): saved scenes leave it out.
  virtual bool savesInScene() const { return true; }

  // --- hooks ---------------------------------------------------------------------------
  void onCreate() override;
  void onDestroy() override;
  void onDeactivate() override;
  void onBegin() override;
  void onMain() override;
  void onEnd() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Draws the element itself in its world draw (the image; terrain draws its mesh instead).
  virtual void drawElement();
  /// Draws the focus mark of a focused element in its own camera: the red ring round it and the
  /// arrow from the middle of the world view's right edge, anti-aliased, and a small element
  /// drawn again over the arrow's head so that the head never hides it.
  void drawFocusMark(int camera);

  // --- helpers for derived classes -----------------------------------------------------
  /// Position as the framework sees it: the body position for physics elements, else (x, y).
  Vec2 elementPosition() const;
  /// Moves the element (its body too for physics elements).
  void setElementPosition(Vec2 p);
  /// Angle as the framework records it: the body angle for physics elements, else the image angle.
  float elementAngle() const;
  /// True when the pointer hits the element under a hit mode (never through the panel column).
  bool pointerHits(int mode) const;
  /// The scene's physics world, or nullptr when the scene has none.
  PhysicsWorld* physics() const;
  /// Copies the body's position and angle into x, y and the image angle (physics elements).
  void followBody();
  /// True when the element's bounding box lies wholly outside the scene rectangle.
  bool outsideScene() const;
  /// True when this frame is drawn for a thumbnail: no marks of editing over the world.
  bool editMarksHidden() const;
  /// A position moved into the world (x in [0, SANDBOX_WIDTH), y in [0, scene height)), so that a
  /// dragged element never ends where camera 0 cannot show it.
  Vec2 insideWorld(Vec2 p) const;

 private:
  uint64_t drawnInFrame_ = ~uint64_t(0);  ///< the frame whose world draw last drew the element
};

/// Removes an element so that it can come back if it belongs to the edited scene: not-kept
/// elements are destroyed, kept ones too when stopped and d is 1; otherwise the body is switched
/// off and the element deactivated.
void mapInst_deleteOrDeactivate(map& element, int d);

/// Draws the focus mark of every focused element seen through `camera` (the world layer's
/// elements and the liquid lie under the marks).
void map_drawFocusMarks(World& world, int camera);

/// The first camera (0, then 1) that exists and whose view holds the pointer strictly inside,
/// or -1.
int mouse_get_camera(Game& game);

}  // namespace tess
