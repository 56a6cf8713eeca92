#pragma once
// gui_itemPickButton: the button of the mover, rotator and destroyer panels that picks the item
// the behaviour goes to. A click switches pick mode on (the world ignores taps meanwhile, since
// the button owns freezeInput) or off again; in pick mode a release over a physics item picks
// it, red arrows point at every item until one is picked, and a red ring marks the pick. The
// mover keeps the world frozen after the pick, because its path is drawn next; the rotator and
// the destroyer free it at once.
#include "core/GameObject.h"
#include "ui/Button.h"

namespace tess {

class map_item;

class gui_itemPickButton : public gui_button {
 public:
  Handle inst;    ///< the picked item (none until a pick)
  int state = 0;  ///< pick mode is on

  void onCreate() override;
  void onClick() override;
  void onEnd() override;
  void onDraw(int camera) override;
  void onDestroy() override;
  void dump(nlohmann::json& out) const override;

  /// The picked item while it exists, else nullptr.
  map_item* picked() const;

 protected:
  /// The label while pick mode is off and nothing is picked.
  virtual const char* idleLabel() const { return ""; }
  /// The label in pick mode when there are items to pick.
  virtual const char* pickLabel() const { return "select a item"; }
  /// True when the world stays frozen after a pick.
  virtual bool keepsFreezeAfterPick() const { return false; }
};

/// Draw scale of the logic panels' text buttons (the column holds seven rows of the mover's).
inline constexpr float kLogicButtonScale = 0.9f;

}  // namespace tess
