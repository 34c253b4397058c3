// Pictograms shared by the tiles and the icons. Each draws centred on (cx, cy)
// and fits a square of side `s`.
#pragma once

#include "Canvas.h"

namespace assetgen::sym {

void bomb(cairo_t* cr, double cx, double cy, double s);
void stopwatch(cairo_t* cr, double cx, double cy, double s, bool plus = true);
void bulb(cairo_t* cr, double cx, double cy, double s);
void goldStar(cairo_t* cr, double cx, double cy, double s, bool empty = false);
void sparkle(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void gummyBear(cairo_t* cr, double cx, double cy, double s, const Rgba& body);
void bee(cairo_t* cr, double cx, double cy, double s);
void honeyJar(cairo_t* cr, double cx, double cy, double s, bool full = true);
void ingot(cairo_t* cr, double cx, double cy, double s);
void coin(cairo_t* cr, double cx, double cy, double s);
void redHeart(cairo_t* cr, double cx, double cy, double s);
void shuffleArrows(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void magnifier(cairo_t* cr, double cx, double cy, double s);
void padlock(cairo_t* cr, double cx, double cy, double s, const Rgba& body);
void pointerHand(cairo_t* cr, double cx, double cy, double s);
// parts: 1 the box, 2 the lid with its bow, 3 both; drawn apart they line up for the opening animation.
void giftBox(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& ribbon, int parts = 3);
// The same box opened, its lid gone: the mouth seen from a little above (the far wall and
// the inside, lit by what lies in it) and the light rising out of it; it lines up with
// giftBox's pieces.
void giftBoxOpen(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& ribbon);
void gear(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void speaker(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool on);
void musicNote(cairo_t* cr, double cx, double cy, double s, const Rgba& c);
void cartIcon(cairo_t* cr, double cx, double cy, double s, const Rgba& c);

}  // namespace assetgen::sym
