#pragma once
// map_item_box2D: the rigid physics objects the user drops into the world (three boxes, two
// triangles, a circle, a boat and a figure). The common class keeps the material and launch
// values the physics-objects panel edits and builds the body's fixtures from them; each of the
// eight subclasses only supplies its collision shapes (buildShapes).
//
// Editing: while stopped a focused item takes the slider values every frame and turns to the
// rotation slider's angle at once, but density, friction and restitution reach the fixtures only
// through a rebuild (at the next start, or on the focused frame after a knob release). During a
// run the sliders are ignored until a knob is released; the next focused frame then takes all
// seven values, rebuilds and relaunches the item from wherever it is.
//
// A creator's products are physics objects too: the creator gives each a lifetime (or none) and
// ages it, and takes every product away when the run stops.
#include <array>
#include <optional>
#include <vector>

#include "items/Item.h"
#include "items/ItemShapes.h"
#include "platform/physics/PhysicsTypes.h"

namespace tess {

class gui_layer_element_item_box2D;

/// One convex piece of an item's collision shape (a polygon), or a circle when count is 0.
struct ItemFixShape {
  std::array<Vec2, 8> points{};  ///< polygon points, px about the body origin
  int count = 0;                 ///< number of points; 0 for the circle
  float radius = 0;              ///< circle radius about the body origin
};

/// Collision group of every physics object: members of one positive group always collide.
inline constexpr int16_t kItemCollisionGroup = 1;

/// The common class of the rigid physics objects (abstract: buildShapes is the subclasses').
class map_item_box2D : public map_item {
 public:
  float box2D_density = 0.1f;      ///< density of every fixture
  float box2D_friction = 0.1f;     ///< friction of every fixture
  float box2D_restitution = 0.1f;  ///< restitution of every fixture
  float box2D_speedX = 0, box2D_speedY = 0;  ///< start linear velocity, px per step
  float box2D_SpeedAng = 0;  ///< start angular velocity, degrees per second clockwise on screen
  float box2D_rotation = 0;  ///< start angle, degrees counter-clockwise on screen
  int box2D_forceNewFixture = 0;  ///< the next applyPanel takes the panel even while running, and rebuilds
  std::vector<FixtureId> box2D_fixture;  ///< the fixtures bound to the body now
  std::vector<ItemFixShape> fix;         ///< the class's shapes, one entry per convex piece

  // --- made by a creator ---------------------------------------------------------------
  std::optional<double> creatorDeathTimer;  ///< lifetime in frames; none: it never dies by age
  double creatorDeathTimer_i = 0;           ///< age in frames, 0 at production
  Handle creator_owner;                     ///< the creator that made it (none for placed items)

  void onCreate() override;
  void onMain() override;
  void applyPanel() override;
  void loadPanel() override;
  void dump(nlohmann::json& out) const override;
  /// The seven values of the physics-objects panel; a loaded item builds its fixtures from them.
  void saveScene(SceneWriter& out) const override;
  void loadScene(SceneReader& in) override;
  /// A creator's product goes at the stop: it is never saved.
  bool savesInScene() const override { return !creator_owner; }

  /// Takes the old fixtures off the body, builds the shapes and binds them with the current
  /// material, then turns the body to the start angle and, while running, launches it with the
  /// start velocity and spin (a stopped item keeps still).
  void rebuildFixtures();
  /// Fills `fix` with the class's shapes; the base reports "abstrakte Funktion!" and builds nothing.
  virtual void buildShapes();
  /// The item kind of the class (image and shapes), or nullptr for the abstract base.
  virtual const ItemKind* kind() const { return nullptr; }

 protected:
  /// Fills `fix` from an item kind's pieces.
  void buildShapesOf(const ItemKind& k);

 private:
  gui_layer_element_item_box2D* panel() const;
};

/// The eight physics objects: each one's shapes and image are the row `K` of itemKinds().
template <int K>
class map_item_box2D_kind final : public map_item_box2D {
 public:
  void buildShapes() override { buildShapesOf(itemKinds()[K]); }
  const ItemKind* kind() const override { return &itemKinds()[K]; }
};

using map_item_box2D_box1 = map_item_box2D_kind<kItemBox1>;            ///< square crate
using map_item_box2D_box2 = map_item_box2D_kind<kItemBox2>;            ///< long plank
using map_item_box2D_box3 = map_item_box2D_kind<kItemBox3>;            ///< tall metal block
using map_item_box2D_triangle1 = map_item_box2D_kind<kItemTriangle1>;  ///< triangle pointing right
using map_item_box2D_triangle2 = map_item_box2D_kind<kItemTriangle2>;  ///< triangle pointing up
using map_item_box2D_circle = map_item_box2D_kind<kItemCircle>;        ///< wheel of radius 64
using map_item_box2D_boat = map_item_box2D_kind<kItemBoat>;            ///< boat of 13 pieces
using map_item_box2D_bob = map_item_box2D_kind<kItemBob>;              ///< figure of 7 pieces

}  // namespace tess
