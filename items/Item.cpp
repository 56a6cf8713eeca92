/*
 * Keeps the mover, rotator and destroyer state of an item and ties it to the frame hooks, the
 * overlay and the scene file. The three flags drive everything: the main phase and the contact
 * hook raise notices from them, the overlay turns them into icons, and saving writes a behaviour
 * only while its flag is set. No behaviour is carried out here; a notice passes element handles
 * and the receiver does the work. Each override calls its base version first, and the later steps
 * rely on what that call leaves behind.
 */
#include "items/Item.h"

#include <nlohmann/json.hpp>

#include "items/ItemNotices.h"
#include "platform/physics/PhysicsWorld.h"

namespace tess {

namespace {
// Same order as the flags in stateIcons, which pairs image and flag by index.
constexpr const char* kStateImages[3] = {"spr_state_mover", "spr_state_rotator", "spr_state_destroyer"};
}  // namespace

void map_item::onCreate() {
  map::onCreate();
  GUI_HEIGHT = float(kDisplayH);
  STATE_ICON_SIZE = 200;
  movinator_isActive = 0;
  movinator_path.reset();
  movinator_pathN = 0;
  movinator_x = movinator_y = 0;
  movinator_nextX = movinator_nextY = 0;
  movinator_speed = 0;
  movinator_type = 1;
  movinator_lerpVal = 0;
  movinator_add = 1;
  rotator_isActive = 0;
  rotator_spd = 0;
  rotator_startX = x;
  rotator_startY = y;
  destroyer_isActive = 0;
  // Looked up once: the overlay draws them on every focused frame.
  for (size_t i = 0; i < stateImages_.size(); ++i) stateImages_[i] = engine().images().find(kStateImages[i]);
}

void map_item::onMain() {
  map::onMain();
  // A deletion in the base step may have removed the item; it does nothing more this frame.
  if (!alive() || !active()) return;
  if (par_isPhysics) {
    // After the base step has put the item back to its start pose at a stop.
    if (PhysicsWorld* w = physics(); w && w->exists(body)) {
      if (onGame_begin) w->setActive(body, true);
      if (onGame_end) w->setActive(body, false);
    }
  }
  // One notice serves both behaviours and carries only the item's handle, so the flags on the item
  // tell which of them is active.
  if (movinator_isActive || rotator_isActive) notify(ItemBehaviourStep{handle()});
}

void map_item::onContact(map& other) {
  map::onContact(other);
  if (destroyer_isActive) notify(ItemDestroyerContact{handle(), other.handle()});
}

// Returns how many entries were filled; those past the count are left as they were.
int map_item::stateIcons(std::array<StateIcon, 3>& out) const {
  if (!onFocus) return 0;
  const int active[3] = {movinator_isActive, rotator_isActive, destroyer_isActive};
  int k = 0;
  for (int i = 0; i < 3; ++i) {
    if (!active[i]) continue;
    ++k;
    // k is already raised, so the first icon's bottom edge lies on GUI_HEIGHT. With a height of
    // 1000 and size 200, mover and destroyer alone get tops at 800 and 600.
    out[size_t(k - 1)] = StateIcon{stateImages_[size_t(i)], 0, GUI_HEIGHT - float(k) * STATE_ICON_SIZE, STATE_ICON_SIZE};
  }
  return k;
}

void map_item::onOverlay() {
  map::onOverlay();
  std::array<StateIcon, 3> icons;
  const int n = stateIcons(icons);
  if (n == 0) return;
  Renderer& r = renderer();
  const ImageStore& images = engine().images();
  for (int i = 0; i < n; ++i) {
    const StateIcon& icon = icons[size_t(i)];
    const Image* img = images.get(icon.image);
    // Guards the divisions below; a skipped icon leaves its slot empty, since the positions are
    // already fixed.
    if (!img || img->frameW <= 0 || img->frameH <= 0) continue;
    // Stretched to the icon square, placed by its top-left corner whatever the image's origin.
    const float sx = icon.size / float(img->frameW), sy = icon.size / float(img->frameH);
    r.drawSprite(icon.image, 0, icon.x + img->xorigin * sx, icon.y + img->yorigin * sy, sx, sy, 0, colors::white, 1);
  }
}

void map_item::saveScene(SceneWriter& out) const {
  map::saveScene(out);
  // A mover without a path is left out, because loadScene reports a mover entry that has none.
  if (movinator_isActive && movinator_path) {
    SceneWriter m = out.object("mover");
    m.path("path", *movinator_path);
    m.integer("type", movinator_type);
    m.number("speed", movinator_speed);
  }
  if (rotator_isActive) out.object("rotator").number("speed", rotator_spd);
  if (destroyer_isActive) out.integer("destroyer", 1);
}

void map_item::loadScene(SceneReader& in) {
  map::loadScene(in);
  SceneReader m;
  if (in.object("mover", m)) {
    Path path;
    if (!m.has("path")) m.fail("has no path");
    else m.path("path", path, kMoverMinPathPoints, kMoverMaxPathPoints, kSceneCoordRange);
    movinator_type = m.integer("type", 0, 3, 1);
    // A missing speed falls back to the top of the range, 0.4.
    movinator_speed = m.numberf("speed", kMoverSpeedRange, float(kMoverSpeedRange.hi));
    movinator_path = std::move(path);
    movinator_isActive = 1;
  }
  SceneReader r;
  if (in.object("rotator", r)) {
    rotator_spd = r.numberf("speed", kRotatorSpeedRange, 0);
    rotator_isActive = 1;
  }
  // Read unconditionally, so a missing entry clears the flag, whereas a missing mover or rotator
  // leaves its fields untouched.
  destroyer_isActive = in.flag("destroyer", 0);
}

void map_item::dump(nlohmann::json& out) const {
  map::dump(out);
  out["GUI_HEIGHT"] = GUI_HEIGHT;
  out["STATE_ICON_SIZE"] = STATE_ICON_SIZE;
  out["movinator_isActive"] = movinator_isActive;
  out["movinator_pathCount"] = movinator_path ? movinator_path->count() : 0;
  out["movinator_pathN"] = movinator_pathN;
  out["movinator_x"] = movinator_x;
  out["movinator_y"] = movinator_y;
  out["movinator_nextX"] = movinator_nextX;
  out["movinator_nextY"] = movinator_nextY;
  out["movinator_speed"] = movinator_speed;
  out["movinator_type"] = movinator_type;
  out["movinator_lerpVal"] = movinator_lerpVal;
  out["movinator_add"] = movinator_add;
  out["rotator_isActive"] = rotator_isActive;
  out["rotator_spd"] = rotator_spd;
  out["rotator_startX"] = rotator_startX;
  out["rotator_startY"] = rotator_startY;
  out["destroyer_isActive"] = destroyer_isActive;
}

}  // namespace tess
