#pragma once
// The friendly pointing hand that shows a gesture: on the help cards, and as the hint hand that
// sweeps over the world. Also the amber marks that tell a tap from a drag.
#include <cairo.h>

#include "assets/gen/ArtOutput.h"

namespace tess::artgen {

/// Where and how large a hand is drawn: fingertip at (x, y), turned by `angle` radians
/// (clockwise on screen, 0 = index finger straight up), `scale` 1 = about 100 x 136 pixels.
struct HandPose {
  double x = 0, y = 0;   ///< fingertip, pixels of the frame
  double angle = -0.35;  ///< a slight lean to the left reads as a right hand at rest
  double scale = 0.8;    ///< size relative to the 100 x 136 unit hand
};

/// Adds the outline of the pointing hand to the path: fingertip at the origin, index finger
/// pointing up (towards -y), palm and thumb below it.
void handPath(cairo_t* cr);
/// Paints the hand into a frame of `w` x `h` pixels whose top-left is the current origin:
/// a soft shadow, then the white hand with the shared shade and a dark rim, then the creases
/// between the folded fingers.
void paintHand(cairo_t* cr, int w, int h, const HandPose& pose);
/// Amber ripple arcs around (x, y): the fingertip taps here.
void tapMarks(cairo_t* cr, double x, double y, double radius);
/// Short amber strokes behind the fingertip, pointing away from `heading` (radians, y down):
/// the finger is moving along `heading`.
void motionMarks(cairo_t* cr, double x, double y, double heading);
/// Writes spr_userhelp_hand: the hint hand, about 96 x 120, origin at the fingertip.
void drawHintHand(ArtOutput& out);

}  // namespace tess::artgen
