#include "items/ItemPile.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/Game.h"
#include "core/Physics.h"
#include "items/PhysicsObject.h"
#include "platform/app/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

namespace {

// The mix of a pile, repeated: the small kinds often, the boat and the plank now and then.
constexpr std::array<int, 20> kMix = {kItemBox1,      kItemCircle, kItemBob,  kItemTriangle2, kItemBox3,
                                      kItemBox1,      kItemCircle, kItemBob,  kItemTriangle1, kItemBoat,
                                      kItemBox1,      kItemCircle, kItemBob,  kItemTriangle2, kItemBox2,
                                      kItemBox1,      kItemCircle, kItemBob,  kItemBox3,      kItemBoat};

constexpr float kWall = 40;  // thickness of floor and walls
constexpr float kGap = 4;    // room between neighbours at the start

/// Height of an item kind as it lies in the pile (tall blocks on their side).
float pileHeight(int kind) {
  const ItemKind& k = itemKinds()[size_t(kind)];
  if (k.radius > 0) return 2 * k.radius;
  float lo = 0, hi = 0, left = 0, right = 0;
  for (auto piece : k.pieces)
    for (Vec2 p : piece) lo = std::min(lo, p.y), hi = std::max(hi, p.y), left = std::min(left, p.x), right = std::max(right, p.x);
  return kind == kItemBox3 ? right - left : hi - lo;
}

}  // namespace

ItemPile item_buildPile(Engine& e, int count) {
  ItemPile pile;
  World& world = e.world();
  PhysicsWorld* w = scenePhysics(world);
  if (!w) return pile;
  // The world is the scene left of the panel column.
  Game* game = dynamic_cast<Game*>(e.client());
  const float W = game && game->state().SANDBOX_WIDTH > 0 ? float(game->state().SANDBOX_WIDTH) : float(e.sceneWidth());
  const float H = float(e.sceneHeight());
  pile.left = 100;
  pile.right = W - 100;
  pile.floorTop = H - kWall - 10;

  BodyDef ground;
  ground.type = BodyType::Static;
  pile.ground = w->createBody(ground);
  FixtureDef fd;
  fd.friction = 0.6f;
  fd.group = kItemCollisionGroup;
  auto box = [&](float x0, float y0, float x1, float y1) {
    const Vec2 pts[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    w->addPolygon(pile.ground, pts, fd);
  };
  box(pile.left - kWall, pile.floorTop, pile.right + kWall, pile.floorTop + kWall);
  box(pile.left - kWall, H * 0.3f, pile.left, pile.floorTop);
  box(pile.right, H * 0.3f, pile.right + kWall, pile.floorTop);

  // Tallest first, so that each row is about as high as what it holds.
  std::vector<int> kinds;
  for (int i = 0; i < count; ++i) kinds.push_back(kMix[size_t(i) % kMix.size()]);
  std::stable_sort(kinds.begin(), kinds.end(), [](int a, int b) { return pileHeight(a) > pileHeight(b); });

  const ClassRegistry& reg = e.registry();
  const LayerId layer = std::max(0, e.layerId("Instances"));
  float cursor = pile.left + kGap, rowBottom = pile.floorTop - kGap, rowHeight = 0;
  for (int kind : kinds) {
    const ClassId cls = reg.find(std::string(itemKinds()[size_t(kind)].cls));
    auto* item = static_cast<map_item_box2D*>(world.createByClass(cls, 0, 0, layer));
    if (!item) continue;
    item->box2D_density = 1;
    item->box2D_friction = 0.6f;
    item->box2D_restitution = 0.1f;
    item->box2D_rotation = kind == kItemBox3 ? 90.0f : 0.0f;
    w->setAngle(item->body, -item->box2D_rotation);
    const Rect b = w->bounds(item->body).value_or(Rect{});
    if (cursor + b.w > pile.right - kGap) {
      cursor = pile.left + kGap;
      rowBottom -= rowHeight + kGap;
      rowHeight = 0;
    }
    if (rowBottom - b.h < 0) {  // the scene is full
      world.destroy(item->handle());
      break;
    }
    // Put the item's box at the cursor, its bottom on the row's bottom.
    item->setElementPosition(Vec2{cursor - b.x, rowBottom - b.h - b.y});
    const Vec2 p = item->elementPosition();
    item->var_isConsisting = 1;
    item->var_start_x = item->var_undoPos_x = p.x;
    item->var_start_y = item->var_undoPos_y = p.y;
    cursor += b.w + kGap;
    rowHeight = std::max(rowHeight, b.h);
    pile.items.push_back(item->handle());
  }
  return pile;
}

}  // namespace tess
