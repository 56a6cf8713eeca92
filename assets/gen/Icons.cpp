#include "assets/gen/Icons.h"

#include "assets/gen/Pictograms.h"
#include "assets/gen/Strip.h"
#include "assets/gen/Widgets.h"

namespace tess::artgen {

namespace {

// The command names are those of the buttons: gui_general_b<Name> shows spr_cmd_<Name>.
const char* const kCommands[] = {"StartStop",        "Delete",  "Cut",     "HideView", "Undo",
                                 "Return2LastLayer", "Home",    "Restart", "Sound",    "Graphics",
                                 "Waveshader",       "RateApp", "Imprint", "Feedback", "Redo"};

const char* const kStates[] = {"mover", "rotator", "destroyer"};

void icon(ArtOutput& out, const std::string& sprite, const std::string& glyph, int size, int frames,
          bool dangerous, bool originTopLeft) {
  Strip s(size, size, frames);
  for (int i = 0; i < frames; ++i) {
    // Delete mode is a danger state: its "on" face is red rather than amber.
    const Rgb face = (i == 1 && dangerous) ? pal::danger : faceColour(i);
    paintButtonFace(s, i, face, size * 0.2);
    s.draw(i, [&](cairo_t* cr) {
      const double inset = size * 0.14;
      cairo_translate(cr, inset, inset);
      cairo_scale(cr, (size - 2 * inset) / 100.0, (size - 2 * inset) / 100.0);
      drawPictogram(cr, glyph, i);
    });
  }
  if (originTopLeft)
    s.save(out, sprite, 0, 0);
  else
    s.saveCentred(out, sprite);
}

}  // namespace

void drawIcons(ArtOutput& out) {
  for (const char* c : kCommands)
    icon(out, std::string("spr_cmd_") + c, c, 96, 2, std::string(c) == "Delete", false);
  // State icons are shown 200 pixels wide, placed by their top-left corner; 128 pixels keep
  // them crisp at that size.
  for (const char* st : kStates) icon(out, std::string("spr_state_") + st, st, 128, 1, false, true);
}

}  // namespace tess::artgen
