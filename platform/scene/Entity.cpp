/*
 * Answers an entity's questions about its class, size and bounds, and draws and animates its
 * sprite, by going through the engine pointer that World sets on adoption. The size, bounds and
 * isA queries accept a missing engine. The others dereference it, though drawing and animation
 * return first when there is no sprite.
 */
#include "platform/scene/Entity.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"

namespace tess {

const std::string& Entity::className() const { return engine_->registry().name(class_); }

bool Entity::isA(ClassId ancestor) const { return engine_ && engine_->registry().isA(class_, ancestor); }

World& Entity::world() const { return engine_->world(); }

float Entity::spriteWidth() const {
  const Image* img = engine_ ? engine_->images().get(sprite) : nullptr;
  return img ? float(img->frameW) * std::fabs(xscale) : 0.0f;
}

float Entity::spriteHeight() const {
  const Image* img = engine_ ? engine_->images().get(sprite) : nullptr;
  return img ? float(img->frameH) * std::fabs(yscale) : 0.0f;
}

Rect Entity::bbox() const {
  const Image* img = engine_ ? engine_->images().get(sprite) : nullptr;
  if (!img) return Rect{x, y, 0, 0};
  float w = float(img->frameW) * std::fabs(xscale), h = float(img->frameH) * std::fabs(yscale);
  // At x 100 with a frame 32 wide, xorigin 8 and xscale 2, the box starts at 84 and is 64 wide.
  return Rect{x - img->xorigin * std::fabs(xscale), y - img->yorigin * std::fabs(yscale), w, h};
}

void Entity::drawSelf() const {
  if (sprite == kNone) return;
  engine_->renderer().drawSprite(sprite, int(frame), x, y, xscale, yscale, angle, tint, alpha);
}

void Entity::stepAnimation() {
  if (image_speed == 0 || sprite == kNone) return;
  const Image* img = engine_->images().get(sprite);
  // At least 1, since fmod by zero would turn frame into NaN.
  const float n = img ? float(std::max(1, img->frames)) : 1.0f;
  frame = std::fmod(frame + image_speed, n);
  // fmod keeps the sign of its first argument: with 4 frames, 3.5 + 0.75 wraps to 0.25, while 0.25
  // - 0.5 gives -0.25 and becomes 3.75 here.
  if (frame < 0) frame += n;
}

void Entity::dump(nlohmann::json& out) const {
  out["id"] = handle_.packed();
  out["class"] = className();
  out["active"] = active_;
  out["x"] = x;
  out["y"] = y;
  out["angle"] = angle;
}

}  // namespace tess
