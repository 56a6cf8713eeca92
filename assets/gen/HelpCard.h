#pragma once
// The help cards of the editor panels: a translucent dark card with a faint picture of the tool,
// a hand showing the gesture and a one-line caption. This file holds what every card shares;
// the scenes themselves are in HelpLiquid and HelpTools.
#include <cairo.h>

#include <functional>
#include <string>

#include "assets/gen/ArtOutput.h"
#include "assets/gen/Paint.h"

namespace tess::artgen {

/// Size of a help card in pixels.
inline constexpr int kHelpW = 600, kHelpH = 400;
/// The picture stays above this line; the caption sits below it.
inline constexpr double kHelpPictureBottom = 318;
/// Opacity of the tool's picture behind the gesture.
inline constexpr double kFaint = 0.7;
/// The blue of water on the cards.
inline constexpr Rgb kHelpWater = Rgb::hex(0x3C8FE8);

/// Draws into the current frame; the origin is the card's top-left.
using CardPainter = std::function<void(cairo_t*)>;

/// Draws a card (background, `paint`, caption) and writes it as `name`, origin at the top-left.
void saveHelpCard(ArtOutput& out, const std::string& name, const std::string& caption,
                  const CardPainter& paint);
/// Draws `paint` on a layer of the card's size, gives it the shared shade and outline, and
/// lays it on the card at opacity `alpha`: flat shapes come out like the game's items.
void shadedLayer(cairo_t* cr, double alpha, const CardPainter& paint, const ShadeStyle& st = {});

/// A wooden crate of side `size` centred at (cx, cy), turned by `angle` radians; flat fill and
/// planks, meant for a shaded layer.
void cratePicture(cairo_t* cr, double cx, double cy, double size, double angle = 0);
/// A metal wheel of radius `r` centred at (cx, cy) with its hub and spokes.
void wheelPicture(cairo_t* cr, double cx, double cy, double r);
/// Adds a drop to the path: round at the bottom (centre cx, cy, radius r), pointed at the top.
void dropPath(cairo_t* cr, double cx, double cy, double r);
/// A straight arrow from (x0, y0) to the tip (x1, y1), `width` wide with a filled head.
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const Rgb& colour, double alpha,
           double width);
/// Lays the generated image `name` (read back from the output folder, so an earlier family
/// must have written it) on the card: its pixel (px, py) lands on (x, y), scaled by `scale` and
/// turned by `angle` radians, at opacity `alpha`. A negative px or py means the image's centre.
/// False, drawing nothing, when the image cannot be read.
bool paintArtImage(cairo_t* cr, const ArtOutput& out, const std::string& name, double x, double y,
                   double scale, double angle, double alpha, double px = -1, double py = -1);
/// A small amber disc with a dark number: the order of two steps.
void stepBadge(cairo_t* cr, double x, double y, const char* number);
/// An amber ring where a press began (the start of a drag).
void pressRing(cairo_t* cr, double x, double y);
/// The red circle the game draws round a picked item.
void pickCircle(cairo_t* cr, double cx, double cy, double r);

}  // namespace tess::artgen
