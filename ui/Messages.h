#pragma once
// Short-lived messages: the toast (misc_textBox, a text in a light rounded box near the bottom of
// the screen), the floating text (misc_animation, a coloured text that drifts through the world)
// and the hint hand (misc_userhelp_hand, a hand sweeping between two points under a caption).
// Each removes itself; callers fire and forget.
#include <string>

#include "core/GameObject.h"

namespace tess {

/// misc_textBox: a text in a shaded rounded box in overlay pixels, gone after `time` frames.
/// At most one exists at a time. The box's opacity is the entity's alpha.
class misc_textBox : public GameObject {
 public:
  std::string text;                 ///< the message; '#' is a line break
  int time = 0;                     ///< lifetime in frames
  int timeI = 0;                    ///< frames counted so far
  float xx = 0, yy = 0;             ///< centre of the box in overlay pixels
  FontId fontStart = kNone;         ///< font to draw with (kNone keeps the current one)
  FontId fontEnd = kNone;           ///< font to restore afterwards (only with fontStart)
  Color c1 = colors::white;         ///< box colour at its centre
  Color c2 = Color::rgb(0x808080);  ///< box colour at its rim

  void onMain() override;
  void onOverlay() override;
  void dump(nlohmann::json& out) const override;
};

/// misc_animation: a floating text in the world that drifts `spd` a frame towards `dir` for
/// `steps` frames and then goes. Its opacity is the entity's alpha.
class misc_animation : public GameObject {
 public:
  std::string text;  ///< the message
  int steps = 0;     ///< frames it moves before it goes
  int currStep = 0;  ///< frames counted so far
  float dir = 0;     ///< drift direction, degrees counter-clockwise, 0 = right
  float spd = 0;     ///< drift per frame in world units
  /// Colours of the text's top-left, top-right, bottom-right and bottom-left corners.
  Color c1 = colors::white, c2 = colors::white, c3 = colors::white, c4 = colors::white;
  float scale = 1;   ///< text scale

  void onMain() override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;
};

/// misc_userhelp_hand: a hand that sweeps to and fro through (xMid, yMid) under a caption until
/// the user releases the pointer over the world or its timer 0 runs out. At most one exists.
class misc_userhelp_hand : public GameObject {
 public:
  float xMid = 0, yMid = 0;    ///< centre of the sweep (world)
  float xDiff = 0, yDiff = 0;  ///< amplitude of the sweep: the difference of the two points
  std::string text;            ///< caption
  float sinVal = 0;            ///< phase of the sweep, radians

  void onCreate() override;
  void onMain() override;
  void onTimer(int index) override;
  void onDraw(int camera) override;
  void dump(nlohmann::json& out) const override;

  /// Where the caption is drawn, in world units: centred above the hand, but moved so that the
  /// whole text stays inside camera 0's view while the hand sweeps near its edge.
  Rect captionBox() const;
};

/// Shows a toast: a text box at the bottom of the screen for TOAST_TIME frames.
misc_textBox* toast(Engine& engine, const std::string& text);
/// Replaces every text box by a new one at (xx, yy) in overlay pixels with the default look.
misc_textBox* draw_text_box(Engine& engine, float xx, float yy, const std::string& text, int time);
/// The same with every field given.
misc_textBox* draw_text_box_ext(Engine& engine, float xx, float yy, const std::string& text, int time,
                                FontId fontStart, FontId fontEnd, float alpha, Color c1, Color c2);
/// A floating text at world point (x, y) with every field given.
misc_animation* draw_text_anim_ext(Engine& engine, const std::string& text, int steps, float x, float y,
                                   float spd, float dir, Color c1, Color c2, Color c3, Color c4,
                                   float alpha, float scale);
/// A floating text in one colour drifting up and to the right at one unit a frame.
misc_animation* draw_text_anim(Engine& engine, const std::string& text, int steps, float x, float y,
                               Color colour);
/// Replaces any hint hand by one sweeping between (x1, y1) and (x2, y2) for `time` frames.
misc_userhelp_hand* draw_userhelp_hand(Engine& engine, float x1, float y1, float x2, float y2, int time,
                                       const std::string& text);

/// The layer messages are created on: "Instances_Gui", else "Instances", else the default layer.
LayerId messageLayer(const Engine& engine);

}  // namespace tess
