#pragma once
// gui_connectorSelect: the select button of the four connector panels. A click switches
// connection-drawing mode on (the button owns freezeInput, so taps in the world neither place,
// focus, drag nor delete, and the camera stays put) or off again; in the mode a press on a
// connectable element picks the first end, the release on another the second, each highlighted,
// with a black line following the finger and then joining the two points. The save button of
// the panel reads the two ends from here.
#include "core/GameObject.h"
#include "ui/Button.h"

namespace tess {

class map;

class gui_connectorSelect : public gui_button {
 public:
  int state = 0;               ///< connection-drawing mode is on
  Handle inst1, inst2;         ///< the element picked at the press, and at the release
  float x1 = 0, y1 = 0;        ///< world point of the press on inst1
  float x2 = 0, y2 = 0;        ///< world point of the release on inst2
  int drawLine = 0;            ///< a press on an element is being dragged

  void onCreate() override;
  void onClick() override;
  void onEnd() override;
  void onDraw(int camera) override;
  void onDestroy() override;
  void dump(nlohmann::json& out) const override;

  /// The two ends while their elements exist, else nullptr.
  map* end1() const;
  map* end2() const;
  /// True when both ends are set.
  bool bothEnds() const { return end1() && end2(); }

 protected:
  /// True when a press that misses every element says "Draw from Item to Item".
  virtual bool hintsOnMiss() const { return true; }
};

/// The select buttons of the four panels. The motor's stays silent on a miss.
class gui_layer_element_logic_conDist_bSelectId final : public gui_connectorSelect {};
class gui_layer_element_logic_conMot_bSelectId final : public gui_connectorSelect {
 protected:
  bool hintsOnMiss() const override { return false; }
};
class gui_layer_element_logic_conRope_bSelectId final : public gui_connectorSelect {};
class gui_layer_element_logic_conFixed_bSelectId final : public gui_connectorSelect {};

}  // namespace tess
