#pragma once
// Widget art: button faces, the check box, the slider track and knob, the item button.
#include "assets/gen/ArtOutput.h"
#include "assets/gen/Strip.h"

namespace tess::artgen {

/// Face colour of a two-frame widget: frame 0 is off (slate), frame 1 on (amber).
Rgb faceColour(int frame);
/// Paints a rounded, shaded, outlined button face filling frame `i` of `s`.
void paintButtonFace(Strip& s, int i, const Rgb& colour, double radius);
/// Writes the widget images into the output.
void drawWidgets(ArtOutput& out);

}  // namespace tess::artgen
