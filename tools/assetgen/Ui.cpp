/*
 * Paints the game's interface art in code with cairo and writes it out as four atlases and one
 * standalone icon picture. Small draw functions take a context, a centre and a size; icon and
 * roundButton give each of them a new canvas, while frames, bars and effects build their own.
 * addSprite files each finished picture twice: in the list that writeAtlas packs, and as a copy in
 * the collection that generateUi returns. generateUiSheet then lays that collection out, with the
 * backgrounds, on one documentation page. The draw functions share the cairo context's state
 * (path, colour, caps, transform), so the order of calls inside them matters.
 */
#include "Ui.h"

#include "Symbols.h"
#include "Tiles.h"

#include <cmath>
#include <functional>

namespace assetgen {

namespace {

// The one dark brown that buttons, icons, frames and text borders share, so changing it here
// recolours nearly every edge in the set.
const Rgba kOutline = hex(0x3a2614);
const Rgba kWhite = hex(0xffffff);
const Rgba kGreenBtn = hex(0x3bb54a);
const Rgba kBlueBtn = hex(0x2f8fe0);
const Rgba kOrangeBtn = hex(0xf39a1e);
const Rgba kRedBtn = hex(0xe0453a);
const Rgba kGreyBtn = hex(0x9a9a94);
const Rgba kPurpleBtn = hex(0x8a5ad0);
const Rgba kJade = hex(0x2a8f72);
const Rgba kIvoryUi = hex(0xfff6e2);

using DrawFn = std::function<void(cairo_t*, double, double, double)>;

CanvasPtr canvas(int w, int h) { return std::make_unique<Canvas>(w, h); }

// A glossy candy surface with a darker lip below: the look of every button.
void candy(cairo_t* cr, double x, double y, double w, double h, double r, const Rgba& base, double lip = 6) {
    // The dark lip and the bright face have the same size, h - lip, and differ only by a shift of
    // lip pixels, so together they fill exactly h. For nineButton (y 3, h 78, lip 8) both are 70
    // high: the lip spans 11 to 81 and the face 3 to 73, which leaves 8 dark pixels showing below.
    roundRect(cr, x, y + lip, w, h - lip, r);
    setColor(cr, shade(base, 0.5));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, 2.5);
    // Cairo adds new shapes to the current path. Clearing it here keeps the lip out of the face's
    // fill; the same line closes each fill and stroke pair in the functions below.
    cairo_new_path(cr);
    roundRect(cr, x, y, w, h - lip, r);
    fillVertical(cr, y, shade(base, 1.3), y + h - lip, shade(base, 0.92));
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    // gloss on the upper half
    roundRect(cr, x + r * 0.35 + 3, y + 4, w - r * 0.7 - 6, (h - lip) * 0.42, r * 0.7);
    // The gloss is inset by r * 0.35 + 3 on both sides and covers 42% of the face. With r 26 and w
    // 154 that is 12.1 pixels a side, leaving a strip 129.8 wide that fades from 55% to 8% white.
    fillVertical(cr, y + 4, hex(0xffffff, 0.55), y + 4 + (h - lip) * 0.42, hex(0xffffff, 0.08));
    cairo_new_path(cr);
}

// The round counterpart of candy. Its lip is not taken out of the size: the dark disc hangs r *
// 0.08 below the face, so the drawing reaches cy + 1.08 * r plus half the stroke. Callers have to
// place the centre a little high to leave room for it.
void candyCircle(cairo_t* cr, double cx, double cy, double r, const Rgba& base) {
    circle(cr, cx, cy + r * 0.08, r);
    setColor(cr, shade(base, 0.5));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    fillVertical(cr, cy - r, shade(base, 1.3), cy + r, shade(base, 0.9));
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    // An ellipse is made by adding a unit circle under a scaled transform. Cairo converts points
    // as they are added, so the shape survives the restore, and the gradient below can use plain
    // coordinates: centre cy - 0.45r with half height 0.38r gives its ends, cy - 0.83r and cy -
    // 0.07r.
    cairo_save(cr);
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.7, r * 0.38);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    fillVertical(cr, cy - r * 0.83, hex(0xffffff, 0.55), cy - r * 0.07, hex(0xffffff, 0.05));
    cairo_new_path(cr);
}

// White icon strokes with the outline colour behind them.
void outlinedStroke(cairo_t* cr, double width) {
    // Cap and join stay set on the context after this returns. glyphZoom relies on that for the
    // round ends of its last, plain stroke.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kOutline);
    // The same path is stroked twice, dark and 5 wider first, then white, which leaves a 2.5 pixel
    // border on each side. The first stroke must preserve the path; the second uses it up, so the
    // caller starts clean.
    cairo_set_line_width(cr, width + 5);
    cairo_stroke_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// Strokes before filling, so the fill hides the inner half of the 5 pixel line. The shape keeps
// its full size and 2.5 pixels of outline show around it. The closing fill uses up the path.
void outlinedFill(cairo_t* cr, const Rgba& fill = kWhite) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_fill(cr);
}

// ---- glyphs for buttons, centred on (cx, cy) in a square of side s

void glyphPlay(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.22, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.32, cy);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.3);
    cairo_close_path(cr);
    outlinedFill(cr);
}
void glyphPause(cairo_t* cr, double cx, double cy, double s) {
    // Both bars go into one path so that a single outlinedFill covers them. They leave a gap of
    // 0.14 * s around the centre, from -0.07 to +0.07.
    roundRect(cr, cx - s * 0.24, cy - s * 0.28, s * 0.17, s * 0.56, s * 0.04);
    roundRect(cr, cx + s * 0.07, cy - s * 0.28, s * 0.17, s * 0.56, s * 0.04);
    outlinedFill(cr);
}
// Both diagonals are stroked as one path. The dark pass is then finished for both before the white
// pass starts, so no dark line cuts through the crossing. glyphPlus and glyphArrow depend on the
// same thing.
void glyphCross(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.22, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.22, cy + s * 0.22);
    cairo_move_to(cr, cx + s * 0.22, cy - s * 0.22);
    cairo_line_to(cr, cx - s * 0.22, cy + s * 0.22);
    outlinedStroke(cr, s * 0.12);
}
void glyphCheck(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.26, cy);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.28, cy - s * 0.22);
    outlinedStroke(cr, s * 0.12);
}
void glyphPlus(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.24, cy);
    cairo_line_to(cr, cx + s * 0.24, cy);
    cairo_move_to(cr, cx, cy - s * 0.24);
    cairo_line_to(cr, cx, cy + s * 0.24);
    outlinedStroke(cr, s * 0.13);
}
void glyphArrow(cairo_t* cr, double cx, double cy, double s, bool right) {
    // Every x offset is multiplied by d, so the left arrow is an exact mirror of the right one and
    // the y values need no change.
    double d = right ? 1 : -1;
    cairo_move_to(cr, cx - d * s * 0.26, cy);
    cairo_line_to(cr, cx + d * s * 0.22, cy);
    cairo_move_to(cr, cx + d * s * 0.02, cy - s * 0.22);
    cairo_line_to(cr, cx + d * s * 0.26, cy);
    cairo_line_to(cr, cx + d * s * 0.02, cy + s * 0.22);
    outlinedStroke(cr, s * 0.11);
}
void glyphRetry(cairo_t* cr, double cx, double cy, double s) {
    // a circular arrow, clockwise, its head at the upper right
    const double r = s * 0.22, a0 = -M_PI * 0.25, a1 = M_PI * 1.45;
    // Starts a fresh subpath, because cairo_arc otherwise draws a straight line from any current
    // point to the start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, a0 + 0.35, a1);
    outlinedStroke(cr, s * 0.1);
    double ex = cx + r * std::cos(a0), ey = cy + r * std::sin(a0);
    double tx = -std::sin(a0), ty = std::cos(a0);  // direction of travel at the head
    double nx = std::cos(a0), ny = std::sin(a0);
    double L = s * 0.16, W = s * 0.13;
    // The head is built from the tangent (tx, ty) and the normal (nx, ny) at angle a0: the tip
    // lies L ahead along the tangent, the two base corners 0.4 * L behind it and W to either side.
    // At -45 degrees the tangent is about (0.71, 0.71), down and to the right, which is clockwise
    // on screen because y grows downwards.
    cairo_move_to(cr, ex + tx * L, ey + ty * L);
    cairo_line_to(cr, ex - tx * L * 0.4 + nx * W, ey - ty * L * 0.4 + ny * W);
    cairo_line_to(cr, ex - tx * L * 0.4 - nx * W, ey - ty * L * 0.4 - ny * W);
    cairo_close_path(cr);
    outlinedFill(cr);
}
void glyphHome(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.2, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.3, cy - s * 0.02);
    cairo_close_path(cr);
    outlinedFill(cr);
}
void glyphVideo(cairo_t* cr, double cx, double cy, double s) {
    // The camera body and the lens share one path, so they get their outline and their fill in one
    // go.
    roundRect(cr, cx - s * 0.3, cy - s * 0.2, s * 0.42, s * 0.4, s * 0.06);
    cairo_move_to(cr, cx + s * 0.14, cy - s * 0.04);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.16);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.16);
    cairo_line_to(cr, cx + s * 0.14, cy + s * 0.04);
    cairo_close_path(cr);
    outlinedFill(cr);
}
void glyphGear(cairo_t* cr, double cx, double cy, double s) {
    // sym::gear is given a size and a colour and leaves no path to stroke here, so the outline is
    // a larger dark copy underneath. The dark one must come first. The cart, speaker and note
    // glyphs are outlined the same way.
    sym::gear(cr, cx, cy, s * 0.7 + 6, kOutline);
    sym::gear(cr, cx, cy, s * 0.7, kWhite);
}
void glyphCart(cairo_t* cr, double cx, double cy, double s) {
    sym::cartIcon(cr, cx, cy, s * 0.8 + 4, kOutline);
    sym::cartIcon(cr, cx, cy, s * 0.8, kWhite);
}
void glyphZoom(cairo_t* cr, double cx, double cy, double s, bool on) {
    // a magnifier with plus or minus
    circle(cr, cx - s * 0.06, cy - s * 0.06, s * 0.2);
    outlinedStroke(cr, s * 0.08);
    // The handle starts just outside the rim: along the diagonal the rim lies at -0.06 + 0.2 *
    // 0.707 = 0.081 of s, and the line begins at 0.09. It is stroked on its own so that it can be
    // thicker than the lens.
    cairo_move_to(cr, cx + s * 0.09, cy + s * 0.09);
    cairo_line_to(cr, cx + s * 0.26, cy + s * 0.26);
    outlinedStroke(cr, s * 0.1);
    // The sign is centred on the lens, at -0.06 * s in both directions: -0.15 to 0.03 has its
    // middle there. The horizontal bar is always drawn, and the upright one turns minus into plus
    // when on is set.
    cairo_move_to(cr, cx - s * 0.15, cy - s * 0.06);
    cairo_line_to(cr, cx + s * 0.03, cy - s * 0.06);
    if (on) {
        cairo_move_to(cr, cx - s * 0.06, cy - s * 0.15);
        cairo_line_to(cr, cx - s * 0.06, cy + s * 0.03);
    }
    setColor(cr, kWhite);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}
void slash(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, kOutline);
    // Border and bar both scale with s here, 0.14 against 0.08, so the dark edge is 0.03 * s on
    // each side instead of the fixed 2.5 pixels of outlinedStroke.
    cairo_set_line_width(cr, s * 0.14);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xe0453a));
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
}

// Places the disc slightly high so the lip fits. At size 112 the radius is 49.28 and the centre is
// at y 52.64, so the lip ends near 105.9, inside the canvas. The glyph gets the whole size, not
// the disc's diameter, so its offsets have to stay well under 0.44 to remain on the face.
CanvasPtr roundButton(int size, const Rgba& base, const DrawFn& glyph) {
    auto c = canvas(size, size);
    double r = size * 0.44;
    candyCircle(c->cr(), size / 2.0, size / 2.0 - size * 0.03, r, base);
    glyph(c->cr(), size / 2.0, size / 2.0 - size * 0.04, size);
    return c;
}

// The draw function gets 90% of the canvas as its square, leaving a margin of 5% on each side: at
// 128 pixels s is 115.2 and the margin 6.4. Shapes may therefore reach 0.5 * s from the centre and
// still keep clear of the edge.
CanvasPtr icon(int size, const DrawFn& draw) {
    auto c = canvas(size, size);
    draw(c->cr(), size / 2.0, size / 2.0, size * 0.9);
    return c;
}

// ---- icons

void flashlight(cairo_t* cr, double cx, double cy, double s) {
    // beam
    cairo_move_to(cr, cx - s * 0.02, cy - s * 0.12);
    cairo_line_to(cr, cx + s * 0.46, cy - s * 0.44);
    cairo_line_to(cr, cx + s * 0.46, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.02, cy + s * 0.08);
    cairo_close_path(cr);
    // The beam fades by opacity alone, from 0.95 near the torch to 0 at the far end, keeping one
    // yellow. It is painted before the torch, whose body then covers its narrow end.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy, cx + s * 0.46, cy - s * 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.95, 0.6, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to a pattern that was set as source. This call gives up
    // only the local one; leaving it out would leak the pattern.
    cairo_pattern_destroy(p);
    // torch body
    cairo_save(cr);
    // The torch is drawn in its own frame, with the origin where barrel and head meet, then turned
    // by -0.35 radians, about 20 degrees, to point up and to the right. The barrel runs 0.02 * s
    // past the origin and the head is drawn over it, so no gap shows at the joint.
    cairo_translate(cr, cx - s * 0.16, cy + s * 0.06);
    cairo_rotate(cr, -0.35);
    roundRect(cr, -s * 0.34, -s * 0.09, s * 0.36, s * 0.18, s * 0.05);
    fillVertical(cr, -s * 0.09, hex(0x6ab0ff), s * 0.09, hex(0x1f5fa8));
    strokeKeep(cr, kOutline, s * 0.03);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -s * 0.09);
    cairo_line_to(cr, s * 0.14, -s * 0.16);
    cairo_line_to(cr, s * 0.14, s * 0.16);
    cairo_line_to(cr, 0, s * 0.09);
    cairo_close_path(cr);
    fillVertical(cr, -s * 0.16, hex(0xdfe6ee), s * 0.16, hex(0x8d949c));
    strokeKeep(cr, kOutline, s * 0.03);
    cairo_new_path(cr);
    roundRect(cr, s * 0.13, -s * 0.16, s * 0.04, s * 0.32, s * 0.02);
    setColor(cr, hex(0xfff6a0));
    cairo_fill(cr);
    cairo_restore(cr);
    sym::sparkle(cr, cx + s * 0.3, cy - s * 0.3, s * 0.16, kWhite);
    sym::sparkle(cr, cx + s * 0.36, cy + s * 0.02, s * 0.12, kWhite);
}

void hourglass(cairo_t* cr, double cx, double cy, double s) {
    double w = s * 0.5, h = s * 0.74;
    // One pass for each end of the frame: sy puts the same wooden bar at cy - h / 2 and at cy + h
    // / 2.
    for (double sy : {-1.0, 1.0}) {
        roundRect(cr, cx - w * 0.62, cy + sy * h / 2 - s * 0.05, w * 1.24, s * 0.1, s * 0.04);
        fillVertical(cr, cy + sy * h / 2 - s * 0.05, hex(0xc8823a), cy + sy * h / 2 + s * 0.05, hex(0x7a4a1a));
        strokeKeep(cr, kOutline, s * 0.025);
        cairo_new_path(cr);
    }
    // One closed outline, down the left side and up the right. The curves meet at the neck, where
    // x is 0.05 * s from the centre, so the neck is 0.1 * s wide. The right side repeats the left
    // with mirrored signs; change both together.
    cairo_move_to(cr, cx - w / 2, cy - h / 2 + s * 0.05);
    cairo_curve_to(cr, cx - w / 2, cy - s * 0.1, cx - s * 0.05, cy - s * 0.04, cx - s * 0.05, cy);
    cairo_curve_to(cr, cx - s * 0.05, cy + s * 0.04, cx - w / 2, cy + s * 0.1, cx - w / 2, cy + h / 2 - s * 0.05);
    cairo_line_to(cr, cx + w / 2, cy + h / 2 - s * 0.05);
    cairo_curve_to(cr, cx + w / 2, cy + s * 0.1, cx + s * 0.05, cy + s * 0.04, cx + s * 0.05, cy);
    cairo_curve_to(cr, cx + s * 0.05, cy - s * 0.04, cx + w / 2, cy - s * 0.1, cx + w / 2, cy - h / 2 + s * 0.05);
    cairo_close_path(cr);
    setColor(cr, hex(0xe6f6ff, 0.9));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, s * 0.025);
    cairo_new_path(cr);
    // sand
    cairo_move_to(cr, cx - w * 0.36, cy + h / 2 - s * 0.06);
    cairo_curve_to(cr, cx - w * 0.2, cy + s * 0.14, cx + w * 0.2, cy + s * 0.14, cx + w * 0.36, cy + h / 2 - s * 0.06);
    cairo_close_path(cr);
    // The sand left in the upper half joins the lower pile in the same path, so a single fill
    // colours both.
    cairo_move_to(cr, cx - w * 0.3, cy - s * 0.14);
    cairo_line_to(cr, cx + w * 0.3, cy - s * 0.14);
    cairo_line_to(cr, cx, cy);
    cairo_close_path(cr);
    setColor(cr, hex(0xf2b840));
    cairo_fill(cr);
    // The falling thread sets no colour of its own and takes the sand colour left on the context.
    // It ends at cy + 0.27 * s, below the pile's top at about 0.18, so it runs into the sand.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy + h / 2 - s * 0.1);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
}

// Shows two real tile faces, shrunk. Since h is derived from w by the tile's own proportions, both
// scale factors are equal and nothing is distorted: at s 115.2, w is 57.6 and the factor is 0.41.
// The second face is painted later and lies on top, shifted right and up.
void miniTiles(cairo_t* cr, double cx, double cy, double s) {
    auto face = drawFace(1);
    auto face2 = drawFace(32);
    double w = s * 0.5, h = w * kTileH / kTileW;
    cairo_save(cr);
    cairo_translate(cr, cx - w * 0.85, cy - h * 0.5 + s * 0.06);
    cairo_scale(cr, w / kTileW, h / kTileH);
    cairo_set_source_surface(cr, face->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - w * 0.15, cy - h * 0.5 - s * 0.06);
    cairo_scale(cr, w / kTileW, h / kTileH);
    cairo_set_source_surface(cr, face2->surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void goldTileIcon(cairo_t* cr, double cx, double cy, double s) {
    // A dark copy moved right and down by 0.06 and 0.05 of s forms the thickness of the tile. It
    // has to be painted before the bright front that covers most of it.
    roundRect(cr, cx - s * 0.28 + s * 0.06, cy - s * 0.38 + s * 0.05, s * 0.56, s * 0.74, s * 0.08);
    setColor(cr, hex(0x9a5f0a));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, s * 0.03);
    cairo_new_path(cr);
    roundRect(cr, cx - s * 0.28, cy - s * 0.38, s * 0.56, s * 0.74, s * 0.08);
    fillVertical(cr, cy - s * 0.38, hex(0xfff1a8), cy + s * 0.36, hex(0xe0a020));
    strokeKeep(cr, kOutline, s * 0.03);
    cairo_new_path(cr);
    sym::ingot(cr, cx, cy - s * 0.02, s * 0.48);
    sym::sparkle(cr, cx + s * 0.3, cy - s * 0.36, s * 0.2, kWhite);
}

void comboOrb(cairo_t* cr, double cx, double cy, double s) {
    // The glow is built from stacked discs, the largest first. Radii shrink from 0.476 to 0.322 of
    // s while opacity rises from 0.025 to 0.2, and because the discs overlap, the colour adds up
    // towards the centre.
    for (int i = 8; i >= 1; --i) {
        circle(cr, cx, cy, s * 0.3 + i * s * 0.022);
        setColor(cr, hex(0xffa8ff, 0.05 * (9 - i) * 0.5));
        cairo_fill(cr);
    }
    // The disc stays a deep violet in its middle, where the HUD writes the multiplier in
    // white; its star and its gloss keep to the rim above the number.
    circle(cr, cx, cy, s * 0.32);
    fillRadial(cr, cx, cy, s * 0.32, hex(0xd88cf4), hex(0x7e1cbc), cx - s * 0.12, cy - s * 0.16);
    strokeKeep(cr, hex(0x4a0a70), s * 0.025);
    cairo_new_path(cr);
    sym::sparkle(cr, cx, cy - s * 0.22, s * 0.15, hex(0xffffff, 0.95));
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.19, cy - s * 0.15);
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, s * 0.07, s * 0.035);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hex(0xffffff, 0.6));
    cairo_fill(cr);
}

void comboRing(cairo_t* cr, double cx, double cy, double s) {
    circle(cr, cx, cy, s * 0.44);
    setColor(cr, kOutline);
    // The wider dark ring goes underneath and leaves 0.02 * s of outline on both sides of the
    // coloured one. Its outer edge is at 0.44 + 0.06 = 0.5 of s, exactly the limit of the square
    // the function is given.
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
    // The stroke above used up the path, so the circle has to be added again for the coloured
    // pass.
    circle(cr, cx, cy, s * 0.44);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - s * 0.5, cx, cy + s * 0.5);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.85, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.45, 0.7);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.6, 0.3, 1.0);
    cairo_set_source(cr, p);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

void avatar(cairo_t* cr, double cx, double cy, double s) {
    // a round portrait of a red panda... kept simple: a friendly panda face
    circle(cr, cx, cy, s * 0.5);
    fillVertical(cr, cy - s * 0.5, hex(0x9ad8c0), cy + s * 0.5, hex(0x3a9a7a));
    strokeKeep(cr, kOutline, s * 0.04);
    cairo_new_path(cr);
    cairo_save(cr);
    circle(cr, cx, cy, s * 0.48);
    // Limits ears, head and body to the portrait disc. The body needs it: centred at cy + 0.52 * s
    // with half height 0.2, it would reach 0.72 * s below the centre. cairo_clip also uses up the
    // circle, so it is not filled with the first ear.
    cairo_clip(cr);
    for (double ex : {-0.26, 0.26}) {
        circle(cr, cx + ex * s, cy - s * 0.22, s * 0.12);
        setColor(cr, hex(0x2b2420));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.05);
    cairo_scale(cr, s * 0.36, s * 0.32);
    circle(cr, 0, 0, 1);
    // Undoing the scale before the stroke keeps the outline equally wide all round; stroked under
    // the scale it would be stretched along with the ellipse.
    cairo_restore(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, s * 0.03);
    cairo_new_path(cr);
    // body
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.52);
    cairo_scale(cr, s * 0.36, s * 0.2);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hex(0x2b2420));
    cairo_fill(cr);
    // Ends the clip. Eyes, nose, mouth and cheeks lie well inside the face and need none.
    cairo_restore(cr);
    for (double ex : {-1.0, 1.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx + ex * s * 0.14, cy + s * 0.02);
        // The sign of ex mirrors the tilt as well as the position, so the two eye patches lean in
        // opposite directions by about 29 degrees.
        cairo_rotate(cr, ex * 0.5);
        cairo_scale(cr, s * 0.08, s * 0.11);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        setColor(cr, hex(0x2b2420));
        cairo_fill(cr);
        circle(cr, cx + ex * s * 0.13, cy + s * 0.0, s * 0.03);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.13);
    cairo_scale(cr, s * 0.05, s * 0.035);
    circle(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, hex(0x2b2420));
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // Angles grow clockwise on screen, so 0.2 to 0.8 pi (36 to 144 degrees) passes through the
    // lowest point and curves as a smile. The stroke takes the dark colour left over from the
    // nose.
    cairo_arc(cr, cx, cy + s * 0.17, s * 0.06, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    for (double ex : {-0.22, 0.22}) {
        circle(cr, cx + ex * s, cy + s * 0.14, s * 0.04);
        setColor(cr, hex(0xff9a9a, 0.7));
        cairo_fill(cr);
    }
}

// A heart with an optional caption. With an empty label only the heart is drawn, which
// heartMaxSprite and heartInfiniteSprite use as a base for their own marks.
void heartVariant(cairo_t* cr, double cx, double cy, double s, const std::string& label) {
    sym::redHeart(cr, cx, cy, s * 0.9);
    Rgba out = kOutline;
    if (!label.empty()) text(cr, Font::Bold, s * 0.3, cx, cy - s * 0.02, label, kWhite, Align::Center, &out, s * 0.06);
}

void hardMark(cairo_t* cr, double cx, double cy, double s) {
    // a red flame badge
    cairo_move_to(cr, cx, cy - s * 0.46);
    cairo_curve_to(cr, cx + s * 0.1, cy - s * 0.2, cx + s * 0.38, cy - s * 0.1, cx + s * 0.34, cy + s * 0.14);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.38, cx + s * 0.12, cy + s * 0.46, cx, cy + s * 0.46);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.46, cx - s * 0.3, cy + s * 0.38, cx - s * 0.34, cy + s * 0.14);
    // The left side is not a mirror of the right: it breaks at (-0.16, -0.3) to form a second,
    // smaller tongue before the last curve returns to the tip where the path began.
    cairo_curve_to(cr, cx - s * 0.38, cy - s * 0.06, cx - s * 0.2, cy - s * 0.14, cx - s * 0.16, cy - s * 0.3);
    cairo_curve_to(cr, cx - s * 0.06, cy - s * 0.2, cx - s * 0.04, cy - s * 0.3, cx, cy - s * 0.46);
    cairo_close_path(cr);
    fillVertical(cr, cy - s * 0.46, hex(0xffb020), cy + s * 0.46, hex(0xd0201a));
    strokeKeep(cr, kOutline, s * 0.04);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.05);
    cairo_curve_to(cr, cx + s * 0.14, cy + s * 0.08, cx + s * 0.16, cy + s * 0.3, cx, cy + s * 0.34);
    cairo_curve_to(cr, cx - s * 0.16, cy + s * 0.3, cx - s * 0.14, cy + s * 0.1, cx, cy - s * 0.05);
    setColor(cr, hex(0xfff0a0));
    cairo_fill(cr);
}

// ---- widgets

CanvasPtr nineButton(const Rgba& base) {
    // The body starts 3 pixels in on every side, which leaves room for the half of the 2.5 pixel
    // outline that falls outside the shape.
    auto c = canvas(160, 84);
    candy(c->cr(), 3, 3, 154, 78, 26, base, 8);
    return c;
}

// Both variants share all geometry and differ only in colour, so they can be registered with the
// same borders. Moving a shape here affects both.
CanvasPtr popupFrame(bool hard = false) {
    auto c = canvas(240, 240);
    cairo_t* cr = c->cr();
    // The shadow starts 4 pixels lower than the frame and ends at 236 against the frame's 230, so
    // only a strip along the lower edge stays visible once the frame is painted over it.
    roundRect(cr, 4, 8, 232, 228, 40);
    setColor(cr, hex(0x000000, 0.25));
    cairo_fill(cr);
    roundRect(cr, 4, 4, 232, 226, 40);
    fillVertical(cr, 4, hard ? hex(0xe0584a) : hex(0x3fb08c), 230, hard ? hex(0x8a1f18) : hex(0x1f6f56));
    strokeKeep(cr, kOutline, 3);
    cairo_new_path(cr);
    roundRect(cr, 10, 9, 220, 40, 24);
    fillVertical(cr, 9, hex(0xffffff, 0.35), 49, hex(0xffffff, 0.0));
    cairo_new_path(cr);
    roundRect(cr, 22, 22, 196, 196, 26);
    fillVertical(cr, 22, hex(0xfffaf0), 218, hex(0xf3e3c2));
    strokeKeep(cr, hard ? hex(0x6a1410) : hex(0x1a5a44), 3);
    cairo_new_path(cr);
    // corner studs
    for (double x : {14.0, 226.0})
        for (double y : {14.0, 222.0}) {
            // The studs reach at most 20 pixels in from the left and right edges and 24 from the
            // bottom, inside the 70 pixel border the sprite is registered with.
            circle(cr, x, y, 6);
            fillRadial(cr, x, y, 6, hex(0xfff0a0), hex(0xc8901a));
            strokeKeep(cr, kOutline, 1.5);
            cairo_new_path(cr);
        }
    return c;
}

CanvasPtr innerPanel() {
    auto c = canvas(120, 120);
    cairo_t* cr = c->cr();
    roundRect(cr, 3, 3, 114, 114, 22);
    // The gradient runs from darker to lighter, the reverse of the raised buttons, and a faint
    // dark strip follows at the top, so the panel looks sunk in.
    fillVertical(cr, 3, hex(0xeedcb4), 117, hex(0xf8ecd2));
    strokeKeep(cr, hex(0xc4a878), 2.5);
    cairo_new_path(cr);
    roundRect(cr, 6, 6, 108, 14, 8);
    setColor(cr, hex(0x8a6a3a, 0.15));
    cairo_fill(cr);
    return c;
}

CanvasPtr titleRibbon() {
    auto c = canvas(300, 96);
    cairo_t* cr = c->cr();
    // ribbon tails
    for (int side = -1; side <= 1; side += 2) {
        // x is the outer edge of one tail, and side * -54 always points inwards: from 6 to 60 on
        // the left, from 294 to 240 on the right. The notch lies 16 pixels in, at 22 and 278. The
        // band drawn afterwards spans 36 to 264 and hides the inner ends.
        double x = side < 0 ? 6 : 294;
        cairo_move_to(cr, x, 34);
        cairo_line_to(cr, x + side * -54, 34);
        cairo_line_to(cr, x + side * -54, 84);
        cairo_line_to(cr, x, 84);
        cairo_line_to(cr, x + side * -16, 59);
        cairo_close_path(cr);
        setColor(cr, hex(0xa8241c));
        cairo_fill_preserve(cr);
        strokeKeep(cr, kOutline, 2.5);
        cairo_new_path(cr);
    }
    roundRect(cr, 36, 14, 228, 62, 14);
    fillVertical(cr, 14, hex(0xff6a50), 76, hex(0xc8302a));
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    roundRect(cr, 44, 18, 212, 20, 10);
    setColor(cr, hex(0xffffff, 0.3));
    cairo_fill(cr);
    return c;
}

CanvasPtr toastPanel() {
    auto c = canvas(120, 80);
    cairo_t* cr = c->cr();
    roundRect(cr, 2, 2, 116, 76, 30);
    setColor(cr, hex(0x1a1410, 0.82));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0xffe6a8, 0.8), 2);
    cairo_new_path(cr);
    return c;
}

CanvasPtr bubble() {
    auto c = canvas(160, 120);
    cairo_t* cr = c->cr();
    roundRect(cr, 3, 3, 154, 114, 30);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, 3);
    cairo_new_path(cr);
    return c;
}

CanvasPtr bubbleTail() {
    auto c = canvas(48, 40);
    cairo_t* cr = c->cr();
    // The path is left open at the top. Cairo fills an open path as if it were closed but strokes
    // only the two drawn sides, so no outline runs across the wide end.
    cairo_move_to(cr, 4, 0);
    cairo_line_to(cr, 16, 36);
    cairo_line_to(cr, 40, 0);
    setColor(cr, kWhite);
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, kOutline, 3);
    cairo_new_path(cr);
    // A white strip, as high as the bubble's 3 pixel outline, clears the inner part of the two
    // strokes along the top edge, from x 6 to 38.
    cairo_rectangle(cr, 6, 0, 32, 3);
    setColor(cr, kWhite);
    cairo_fill(cr);
    return c;
}

CanvasPtr barBg(int w, int h) {
    auto c = canvas(w, h);
    cairo_t* cr = c->cr();
    // A radius of half the inner height makes the ends full semicircles. At 300 by 44 the radius
    // is 20, so the curve ends at x 22, the border this sprite is registered with. A change of
    // height needs a new border.
    roundRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0);
    fillVertical(cr, 2, hex(0x3a2a1a), h - 2, hex(0x5a4430));
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    return c;
}

CanvasPtr barFill(int w, int h, const Rgba& c0) {
    auto c = canvas(w, h);
    cairo_t* cr = c->cr();
    // Same construction with a 1 pixel margin: at height 32 the radius is 15 and the curve ends at
    // 16, which is the border used for the three fills.
    roundRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    fillVertical(cr, 1, shade(c0, 1.35), h - 1, shade(c0, 0.85));
    cairo_new_path(cr);
    roundRect(cr, 6, 3, w - 12, (h - 2) * 0.35, (h - 2) * 0.2);
    setColor(cr, hex(0xffffff, 0.4));
    cairo_fill(cr);
    return c;
}

CanvasPtr toggleTrack(bool on) {
    auto c = canvas(120, 64);
    cairo_t* cr = c->cr();
    // The ends are semicircles of radius 29, finished at x 32, which matches the left and right
    // borders. The knob, 48 wide without its outline, fits the 58 pixel track with 5 to spare
    // above and below.
    roundRect(cr, 3, 3, 114, 58, 29);
    fillVertical(cr, 3, on ? hex(0x2f9a3a) : hex(0x7a746c), 61, on ? hex(0x6fd07a) : hex(0xb0aaa2));
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    return c;
}

CanvasPtr toggleKnob() {
    auto c = canvas(60, 60);
    candyCircle(c->cr(), 30, 28, 24, hex(0xf4f0ea));
    return c;
}

CanvasPtr levelButton(int state) {  // 0 locked, 1 open, 2 current, 3 hard
    auto c = canvas(128, 136);
    cairo_t* cr = c->cr();
    double cx = 64, cy = 62, r = 52;
    if (state == 2) {
        // Only the current level gets this halo. Discs shrink from radius 64, half the canvas
        // width, to 53.2 while opacity grows from 0.048 to 0.48, so it is brightest next to the
        // medallion. Canvas and centre are the same for all states, so the medallion does not
        // shift when the state changes.
        for (int i = 10; i >= 1; --i) {
            circle(cr, cx, cy, r + i * 1.2);
            setColor(cr, hex(0xfff0a0, 0.08 * (11 - i) * 0.6));
            cairo_fill(cr);
        }
    }
    const Rgba bases[4] = {hex(0x9a9690), hex(0x2f9a76), hex(0xf0a818), hex(0xc0304a)};
    // state is used as an index without a check, so it must be 0 to 3; a new state needs a new
    // entry in bases.
    Rgba base = bases[state];
    // medallion with a tile's thickness
    circle(cr, cx + 3, cy + 7, r);
    setColor(cr, shade(base, 0.5));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    circle(cr, cx, cy, r);
    fillVertical(cr, cy - r, shade(base, 1.3), cy + r, shade(base, 0.9));
    strokeKeep(cr, kOutline, 2.5);
    cairo_new_path(cr);
    circle(cr, cx, cy, r * 0.76);
    fillVertical(cr, cy - r, state == 0 ? hex(0xd8d4ce) : hex(0xfffaf0), cy + r,
                 state == 0 ? hex(0xb8b4ae) : hex(0xf1e4c6));
    strokeKeep(cr, shade(base, 0.6), 2);
    cairo_new_path(cr);
    if (state == 0) sym::padlock(cr, cx, cy - 2, 44, hex(0xb9c0c7));
    return c;
}

CanvasPtr levelStars(int n) {
    auto c = canvas(128, 48);
    cairo_t* cr = c->cr();
    const double xs[3] = {30, 64, 98}, ys[3] = {28, 20, 28}, ss[3] = {32, 38, 32};
    // The last argument asks for the unlit star, so the first n are lit: with n = 2 the left and
    // middle ones shine and the right one is dim, with 0 all three are dim. The middle star is
    // larger and 8 pixels higher.
    for (int i = 0; i < 3; ++i) sym::goldStar(cr, xs[i], ys[i], ss[i], i >= n);
    return c;
}

CanvasPtr dayCard(int state) {  // 0 later, 1 today, 2 claimed
    auto c = canvas(150, 190);
    cairo_t* cr = c->cr();
    if (state == 1) {
        for (int i = 8; i >= 1; --i) {
            // Each step grows the card's rectangle by i on every side. At i = 8 it is 150 by 190,
            // the whole canvas; at i = 1 it is 136 by 176. Opacity rises from 0.045 to 0.36 on the
            // way in.
            roundRect(cr, 8 - i, 8 - i, 134 + 2 * i, 174 + 2 * i, 20 + i);
            setColor(cr, hex(0xffe066, 0.09 * (9 - i) * 0.5));
            cairo_fill(cr);
        }
    }
    roundRect(cr, 8, 12, 134, 172, 18);
    setColor(cr, hex(0x000000, 0.2));
    cairo_fill(cr);
    roundRect(cr, 8, 8, 134, 172, 18);
    fillVertical(cr, 8, hex(0xfffaf0), 180, state == 2 ? hex(0xd8d0c0) : hex(0xf1e0bc));
    strokeKeep(cr, state == 1 ? hex(0xc88a0a) : kOutline, state == 1 ? 4 : 2.5);
    cairo_new_path(cr);
    // header band for "Day N"
    cairo_save(cr);
    roundRect(cr, 8, 8, 134, 172, 18);
    // The band is a plain rectangle; clipping to the card's shape rounds its top corners. The
    // restore below lifts the clip again before the dividing line and the check badge are drawn.
    cairo_clip(cr);
    cairo_rectangle(cr, 8, 8, 134, 40);
    Rgba band = state == 0 ? hex(0x2f8fe0) : (state == 1 ? hex(0xf0a818) : hex(0x8a8a84));
    fillVertical(cr, 8, shade(band, 1.2), 48, shade(band, 0.9));
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_move_to(cr, 8, 48);
    cairo_line_to(cr, 142, 48);
    setColor(cr, kOutline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (state == 2) {
        circle(cr, 112, 150, 22);
        setColor(cr, hex(0x3bb54a));
        cairo_fill_preserve(cr);
        strokeKeep(cr, kOutline, 2.5);
        cairo_new_path(cr);
        glyphCheck(cr, 112, 151, 44);
    }
    return c;
}

CanvasPtr spinWheel() {
    auto c = canvas(512, 512);
    cairo_t* cr = c->cr();
    double cx = 256, cy = 256, R = 240;
    circle(cr, cx, cy + 6, R);
    setColor(cr, hex(0x000000, 0.3));
    cairo_fill(cr);
    circle(cr, cx, cy, R);
    fillVertical(cr, cy - R, hex(0xffd24a), cy + R, hex(0xc07a0a));
    strokeKeep(cr, kOutline, 4);
    cairo_new_path(cr);
    const Rgba segs[8] = {hex(0xe0453a), hex(0xfff2d8), hex(0x2f8fe0), hex(0xfff2d8),
                          hex(0x3bb54a), hex(0xfff2d8), hex(0x8a5ad0), hex(0xfff2d8)};
    double r = R - 26;
    for (int i = 0; i < 8; ++i) {
        // Subtracting half a wedge, 22.5 degrees, centres wedge 0 on the top of the wheel. The
        // others follow clockwise every 45 degrees, so wedge 2 is centred on the right. Code that
        // maps a stop angle to a segment has to agree with this.
        double a0 = -M_PI / 2 - M_PI / 8 + i * M_PI / 4, a1 = a0 + M_PI / 4;
        cairo_move_to(cr, cx, cy);
        // With the centre as current point, cairo_arc first draws a line out to the start of the
        // arc, and closing the path brings it back, which makes the wedge.
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
        fillRadial(cr, cx, cy, r, shade(segs[i], 1.25), segs[i]);
        strokeKeep(cr, kOutline, 3);
        cairo_new_path(cr);
    }
    // bulbs on the rim
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8 - M_PI / 2;
        // The rim is 26 wide, so R - 13 puts the bulbs on its middle line. They start at the top
        // in steps of 22.5 degrees: even ones sit over the middle of a wedge, odd ones over a
        // border between two.
        double bx = cx + (R - 13) * std::cos(a), by = cy + (R - 13) * std::sin(a);
        circle(cr, bx, by, 7);
        fillRadial(cr, bx, by, 7, hex(0xffffff), i % 2 ? hex(0xffe066) : hex(0xfff6c8));
        strokeKeep(cr, kOutline, 1.5);
        cairo_new_path(cr);
    }
    return c;
}

CanvasPtr spinPointer() {
    auto c = canvas(96, 120);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, 48, 114);
    cairo_line_to(cr, 12, 40);
    // The arc starts at (12, 40), where the line from the tip ended, runs over the top to (84,
    // 40), and closing the path leads back to the tip.
    cairo_arc(cr, 48, 40, 36, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillVertical(cr, 4, hex(0xff7a60), 114, hex(0xb8201a));
    strokeKeep(cr, kOutline, 3.5);
    cairo_new_path(cr);
    circle(cr, 48, 40, 14);
    fillRadial(cr, 48, 40, 14, hex(0xfff6c8), hex(0xe8a516));
    strokeKeep(cr, kOutline, 2);
    cairo_new_path(cr);
    return c;
}

CanvasPtr tutHand() {
    auto c = canvas(160, 160);
    sym::pointerHand(c->cr(), 90, 92, 132);
    return c;
}

CanvasPtr appIcon() {
    auto c = canvas(512, 512);
    cairo_t* cr = c->cr();
    roundRect(cr, 0, 0, 512, 512, 100);
    fillRadial(cr, 256, 200, 420, hex(0x4cc79e), hex(0x0f4f3c));
    cairo_new_path(cr);
    // a soft gold halo
    circle(cr, 256, 260, 200);
    fillRadial(cr, 256, 260, 200, hex(0xfff0a0, 0.45), hex(0xfff0a0, 0.0));
    cairo_new_path(cr);
    auto back = drawFace(1);
    auto front = drawFace(32);
    auto draw = [&](const Canvas& f, double x, double y, double w, double rot) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rot);
        double sc = w / kTileW;
        cairo_scale(cr, sc, sc);
        // Transforms apply to the picture from the last call to the first: it is centred on the
        // origin, scaled, turned and then moved. So x and y name the tile's centre and rot turns
        // it in place; in another order it would swing around a corner.
        cairo_translate(cr, -kTileW / 2.0, -kTileH / 2.0);
        cairo_set_source_surface(cr, f.surface(), 0, 0);
        // The filter belongs to the current source pattern, so it can only be set after the
        // surface is chosen. It matters here because the faces are enlarged, 230 / 140 being about
        // 1.64.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
    };
    // The tile painted second overlaps the first, so these two calls decide which one is in front.
    draw(*back, 196, 250, 230, -0.18);
    draw(*front, 316, 276, 240, 0.12);
    sym::sparkle(cr, 110, 110, 60, hex(0xffffff));
    sym::sparkle(cr, 420, 400, 40, hex(0xfff0a0));
    return c;
}

// ---- particles and effect pieces for the animations

CanvasPtr glowDot(int size, const Rgba& c) {
    auto cv = canvas(size, size);
    circle(cv->cr(), size / 2.0, size / 2.0, size / 2.0);
    // The rim keeps the same colour with zero opacity, so only the strength fades and the hue does
    // not. The disc touches the canvas edges, but it has already faded out there and no cut is
    // visible.
    Rgba edge = c;
    edge.a = 0;
    fillRadial(cv->cr(), size / 2.0, size / 2.0, size / 2.0, c, edge);
    cairo_new_path(cv->cr());
    return cv;
}

CanvasPtr burstRing() {
    auto cv = canvas(256, 256);
    cairo_t* cr = cv->cr();
    // Ten rings, each 3 wide and 1.5 apart, overlap into a soft band. Their radius falls from 110
    // to 96.5 while opacity rises from 0.06 to 0.42; the crisp bright ring at 112 is added outside
    // them.
    for (int i = 0; i < 10; ++i) {
        circle(cr, 128, 128, 110 - i * 1.5);
        setColor(cr, hex(0xfff2b0, 0.06 + i * 0.04));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    circle(cr, 128, 128, 112);
    setColor(cr, hex(0xffffff, 0.9));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return cv;
}

CanvasPtr explosion() {
    auto cv = canvas(256, 256);
    cairo_t* cr = cv->cr();
    star(cr, 128, 128, 124, 60, 12, 0.1);
    fillRadial(cr, 128, 128, 124, hex(0xfff6c0), hex(0xff6a1a, 0.9));
    cairo_new_path(cr);
    star(cr, 128, 128, 80, 40, 10, 0.3);
    fillRadial(cr, 128, 128, 80, hex(0xffffff), hex(0xffd040));
    cairo_new_path(cr);
    return cv;
}

CanvasPtr smokePuff() {
    auto cv = canvas(128, 128);
    cairo_t* cr = cv->cr();
    // Each row is x, y and radius. Later discs cover earlier ones, so the order of rows decides
    // which lobe is in front.
    const double pts[5][3] = {{64, 70, 34}, {40, 60, 24}, {88, 60, 24}, {52, 40, 22}, {78, 42, 22}};
    for (const auto& p : pts) {
        circle(cr, p[0], p[1], p[2]);
        // The gradient's centre is moved 6 pixels up and to the left of the disc, which places the
        // highlight there on every lobe.
        fillRadial(cr, p[0] - 6, p[1] - 6, p[2], hex(0xf4f0ea, 0.95), hex(0xb8b0a6, 0.8));
        cairo_new_path(cr);
    }
    return cv;
}

// Shape 0 is a strip and 1 a dot; any other value gives a star.
CanvasPtr confetti(const Rgba& c, int shape) {
    auto cv = canvas(32, 32);
    cairo_t* cr = cv->cr();
    if (shape == 0) {
        roundRect(cr, 6, 11, 20, 10, 2);
    } else if (shape == 1) {
        circle(cr, 16, 16, 9);
    } else {
        star(cr, 16, 16, 13, 6, 5);
    }
    setColor(cr, c);
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(c, 0.6), 1.2);
    cairo_new_path(cr);
    return cv;
}

CanvasPtr lightBeam() {
    auto cv = canvas(128, 512);
    cairo_t* cr = cv->cr();
    cairo_move_to(cr, 44, 512);
    cairo_line_to(cr, 0, 0);
    cairo_line_to(cr, 128, 0);
    cairo_line_to(cr, 84, 512);
    cairo_close_path(cr);
    // The gradient runs upwards, from 80% opacity at the narrow foot, 40 pixels wide, to nothing
    // at the full width on top.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 512, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.8, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.97, 0.8, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return cv;
}

// Takes ownership of img and registers it under one name in two places. The borders are given as
// left, top, right, bottom and default to 0, meaning none.
void addSprite(std::vector<SpriteDef>& list, NamedPictures& sheet, const std::string& name, CanvasPtr img,
               int l = 0, int t = 0, int r = 0, int b = 0) {
    SpriteDef d;
    d.name = name;
    d.image = std::move(img);
    d.border[0] = l;
    d.border[1] = t;
    d.border[2] = r;
    d.border[3] = b;
    // The sheet gets its own copy, because a CanvasPtr has a single owner and the sprite goes into
    // the atlas list. The size is read from d.image, as img is empty after the move, and the copy
    // has to be made before d is moved away below.
    auto copy = std::make_unique<Canvas>(d.image->width(), d.image->height());
    copy->blit(*d.image, 0, 0);
    sheet.emplace_back(name, std::move(copy));
    list.push_back(std::move(d));
}

}  // namespace

// Builds every group in turn and returns copies of all pictures, in the order they were added,
// which is also their order on the contact sheet. Those copies are needed because the sprite lists
// end with this function.
NamedPictures generateUi(const std::filesystem::path& dataDir) {
    NamedPictures sheet;
    const int S = 128;

    // Icons: items, currencies, stars, goals, combo, avatar and small marks.
    std::vector<SpriteDef> icons;
    // Adds one 128 pixel icon without borders. The lambdas passed to it adapt symbols with extra
    // parameters to the common signature and nudge some of them off centre.
    auto I = [&](const std::string& name, const DrawFn& f) { addSprite(icons, sheet, name, icon(S, f)); };
    I("itemHighlightSprite", flashlight);
    I("itemHintSprite", [](cairo_t* cr, double x, double y, double s) { sym::bulb(cr, x, y + s * 0.04, s); });
    I("itemBombSprite", [](cairo_t* cr, double x, double y, double s) { sym::bomb(cr, x - s * 0.06, y, s); });
    I("itemShuffleSprite", [](cairo_t* cr, double x, double y, double s) {
        sym::shuffleArrows(cr, x, y, s * 1.05, hex(0x3bb54a));
    });
    I("itemTimeSprite",
      [](cairo_t* cr, double x, double y, double s) { sym::stopwatch(cr, x - s * 0.04, y, s, true); });
    I("GoldSprite", [](cairo_t* cr, double x, double y, double s) { sym::coin(cr, x, y, s * 0.95); });
    I("HeartSprite", [](cairo_t* cr, double x, double y, double s) { sym::redHeart(cr, x, y, s); });
    I("heartRefillSprite", [](cairo_t* cr, double x, double y, double s) { heartVariant(cr, x, y, s, "Full"); });
    I("heartAddSprite", [](cairo_t* cr, double x, double y, double s) { heartVariant(cr, x, y, s, "+1"); });
    I("heartMaxSprite", [](cairo_t* cr, double x, double y, double s) {
        heartVariant(cr, x, y, s, "");
        // An upward arrow as one closed outline: a head from y - 0.22 to y and a shaft 0.12 * s
        // wide that ends 0.16 below the centre.
        cairo_move_to(cr, x, y - s * 0.22);
        cairo_line_to(cr, x + s * 0.16, y);
        cairo_line_to(cr, x + s * 0.06, y);
        cairo_line_to(cr, x + s * 0.06, y + s * 0.16);
        cairo_line_to(cr, x - s * 0.06, y + s * 0.16);
        cairo_line_to(cr, x - s * 0.06, y);
        cairo_line_to(cr, x - s * 0.16, y);
        cairo_close_path(cr);
        outlinedFill(cr);
    });
    I("heartInfiniteSprite", [](cairo_t* cr, double x, double y, double s) {
        heartVariant(cr, x, y, s, "");
        Rgba out = kOutline;
        text(cr, Font::Bold, s * 0.42, x, y - s * 0.02, "∞", kWhite, Align::Center, &out, s * 0.06);
    });
    I("starOn", [](cairo_t* cr, double x, double y, double s) { sym::goldStar(cr, x, y, s); });
    I("starOff", [](cairo_t* cr, double x, double y, double s) { sym::goldStar(cr, x, y, s, true); });
    I("goalTiles", miniTiles);
    I("goalTime", hourglass);
    I("goalBear", [](cairo_t* cr, double x, double y, double s) { sym::gummyBear(cr, x, y, s * 0.95, hex(0xe8402a)); });
    I("goalHoney", [](cairo_t* cr, double x, double y, double s) { sym::honeyJar(cr, x, y + s * 0.05, s, true); });
    I("goalGold", goldTileIcon);
    I("comboOrb", comboOrb);
    I("comboRing", comboRing);
    I("avatar", avatar);
    I("giftBox", [](cairo_t* cr, double x, double y, double s) {
        sym::giftBox(cr, x, y + s * 0.08, s, hex(0xe0453a), hex(0xffd24a));
    });
    // the same box in two pieces for the opening animation (same size and pivot)
    I("giftBoxBase", [](cairo_t* cr, double x, double y, double s) {
        sym::giftBox(cr, x, y + s * 0.08, s, hex(0xe0453a), hex(0xffd24a), 1);
    });
    I("giftBoxLid", [](cairo_t* cr, double x, double y, double s) {
        sym::giftBox(cr, x, y + s * 0.08, s, hex(0xe0453a), hex(0xffd24a), 2);
    });
    // the box once its lid is off, lined up with the two pieces
    I("giftBoxOpen", [](cairo_t* cr, double x, double y, double s) {
        sym::giftBoxOpen(cr, x, y + s * 0.08, s, hex(0xe0453a), hex(0xffd24a));
    });
    I("lockIcon", [](cairo_t* cr, double x, double y, double s) { sym::padlock(cr, x, y, s * 0.9, hex(0xf0b020)); });
    I("hardMark", hardMark);
    I("checkMark", [](cairo_t* cr, double x, double y, double s) {
        circle(cr, x, y, s * 0.4);
        setColor(cr, hex(0x3bb54a));
        cairo_fill_preserve(cr);
        strokeKeep(cr, kOutline, 3);
        cairo_new_path(cr);
        glyphCheck(cr, x, y + 2, s);
    });
    I("videoIcon", [](cairo_t* cr, double x, double y, double s) {
        roundRect(cr, x - s * 0.42, y - s * 0.3, s * 0.84, s * 0.6, s * 0.12);
        fillVertical(cr, y - s * 0.3, hex(0xa070ff), y + s * 0.3, hex(0x5a2ab0));
        strokeKeep(cr, kOutline, 3);
        cairo_new_path(cr);
        glyphPlay(cr, x + s * 0.02, y, s * 0.9);
    });
    I("beeIcon", [](cairo_t* cr, double x, double y, double s) { sym::bee(cr, x, y, s); });
    I("magnifier", [](cairo_t* cr, double x, double y, double s) { sym::magnifier(cr, x, y, s); });
    // Must come after the last icon has been added: the atlas is made from the list as it stands
    // at this call.
    writeAtlas(dataDir / "UI", "Icons", icons, 1024);

    // Widgets: buttons, toggles, frames, bars, level buttons, day cards, bubbles.
    std::vector<SpriteDef> w;
    // Round buttons and toggles share the 112 pixel size, so the on and off pictures of a toggle
    // can replace each other without a jump.
    auto B = [&](const std::string& name, const Rgba& c, const DrawFn& g) {
        addSprite(w, sheet, name, roundButton(112, c, g));
    };
    B("btnPlay", kGreenBtn, glyphPlay);
    B("btnPause", kBlueBtn, glyphPause);
    B("btnClose", kRedBtn, glyphCross);
    B("btnYes", kGreenBtn, glyphCheck);
    B("btnNo", kOrangeBtn, glyphCross);
    B("btnShop", kOrangeBtn, glyphCart);
    B("btnSettings", kBlueBtn, glyphGear);
    B("btnBack", kBlueBtn, [](cairo_t* cr, double x, double y, double s) { glyphArrow(cr, x, y, s, false); });
    B("btnNext", kGreenBtn, [](cairo_t* cr, double x, double y, double s) { glyphArrow(cr, x, y, s, true); });
    B("btnHome", kBlueBtn, glyphHome);
    B("btnRetry", kOrangeBtn, glyphRetry);
    B("btnAdd", kGreenBtn, glyphPlus);
    B("btnVideo", kPurpleBtn, glyphVideo);
    B("toggleSoundOn", kBlueBtn, [](cairo_t* cr, double x, double y, double s) {
        sym::speaker(cr, x - s * 0.02, y, s * 0.62 + 5, kOutline, true);
        sym::speaker(cr, x - s * 0.02, y, s * 0.62, kWhite, true);
    });
    B("toggleSoundOff", kGreyBtn, [](cairo_t* cr, double x, double y, double s) {
        sym::speaker(cr, x - s * 0.02, y, s * 0.62 + 5, kOutline, false);
        sym::speaker(cr, x - s * 0.02, y, s * 0.62, kWhite, false);
    });
    B("toggleMusicOn", kBlueBtn, [](cairo_t* cr, double x, double y, double s) {
        sym::musicNote(cr, x, y, s * 0.62 + 5, kOutline);
        sym::musicNote(cr, x, y, s * 0.62, kWhite);
    });
    B("toggleMusicOff", kGreyBtn, [](cairo_t* cr, double x, double y, double s) {
        sym::musicNote(cr, x, y, s * 0.62 + 5, kOutline);
        sym::musicNote(cr, x, y, s * 0.62, kWhite);
        // Drawn last so that it crosses the note and its outline. The muted speaker gets no slash;
        // it is drawn with a different flag instead.
        slash(cr, x, y, s * 0.8);
    });
    B("toggleAutoZoomOn", kBlueBtn, [](cairo_t* cr, double x, double y, double s) { glyphZoom(cr, x, y, s, true); });
    B("toggleAutoZoomOff", kGreyBtn, [](cairo_t* cr, double x, double y, double s) {
        glyphZoom(cr, x, y, s, false);
        slash(cr, x, y, s * 0.8);
    });
    // The corners end 3 + 26 = 29 pixels in, so side borders of 36 and a top border of 30 enclose
    // them. The bottom value is larger than the top one because the lip lies there. Changing the
    // radius, margin or lip in nineButton means checking these numbers.
    addSprite(w, sheet, "buttonGreen", nineButton(kGreenBtn), 36, 30, 36, 36);
    addSprite(w, sheet, "buttonBlue", nineButton(kBlueBtn), 36, 30, 36, 36);
    addSprite(w, sheet, "buttonOrange", nineButton(kOrangeBtn), 36, 30, 36, 36);
    addSprite(w, sheet, "buttonRed", nineButton(kRedBtn), 36, 30, 36, 36);
    addSprite(w, sheet, "buttonPurple", nineButton(kPurpleBtn), 36, 30, 36, 36);
    addSprite(w, sheet, "buttonGrey", nineButton(kGreyBtn), 36, 30, 36, 36);
    addSprite(w, sheet, "toggleTrackOn", toggleTrack(true), 32, 0, 32, 0);
    addSprite(w, sheet, "toggleTrackOff", toggleTrack(false), 32, 0, 32, 0);
    addSprite(w, sheet, "toggleKnob", toggleKnob());
    addSprite(w, sheet, "popupFrame", popupFrame(), 70, 70, 70, 70);
    addSprite(w, sheet, "popupFrameHard", popupFrame(true), 70, 70, 70, 70);
    addSprite(w, sheet, "panel", innerPanel(), 40, 40, 40, 40);
    // 80 pixels on each side take in the whole tail, which reaches x 60, and the band's rounded
    // end, which is finished at 50.
    addSprite(w, sheet, "titleRibbon", titleRibbon(), 80, 0, 80, 0);
    addSprite(w, sheet, "toastPanel", toastPanel(), 38, 38, 38, 38);
    addSprite(w, sheet, "bubble", bubble(), 40, 40, 40, 40);
    addSprite(w, sheet, "bubbleTail", bubbleTail());
    addSprite(w, sheet, "scoreBarBg", barBg(300, 44), 22, 0, 22, 0);
    addSprite(w, sheet, "scoreBarFill", barFill(300, 32, hex(0xffc23a)), 16, 0, 16, 0);
    addSprite(w, sheet, "timeBarFill", barFill(300, 32, hex(0x4aa8ff)), 16, 0, 16, 0);
    addSprite(w, sheet, "comboBarFill", barFill(300, 32, hex(0xd060ff)), 16, 0, 16, 0);
    addSprite(w, sheet, "levelLocked", levelButton(0));
    addSprite(w, sheet, "levelOpen", levelButton(1));
    addSprite(w, sheet, "levelCurrent", levelButton(2));
    addSprite(w, sheet, "levelHard", levelButton(3));
    for (int n = 0; n <= 3; ++n) addSprite(w, sheet, "levelStars" + std::to_string(n), levelStars(n));
    // The top border of 56 encloses the header band and its dividing line at y 48. All three
    // states have the same layout and therefore the same borders.
    addSprite(w, sheet, "dayCard", dayCard(0), 30, 56, 30, 30);
    addSprite(w, sheet, "dayCardToday", dayCard(1), 30, 56, 30, 30);
    addSprite(w, sheet, "dayCardClaimed", dayCard(2), 30, 56, 30, 30);
    addSprite(w, sheet, "tutHand", tutHand());
    writeAtlas(dataDir / "UI", "Widgets", w, 1024);

    std::vector<SpriteDef> wheel;
    addSprite(wheel, sheet, "spinWheel", spinWheel());
    addSprite(wheel, sheet, "spinPointer", spinPointer());
    writeAtlas(dataDir / "UI", "SpinWheel", wheel, 1024);

    std::vector<SpriteDef> fx;
    addSprite(fx, sheet, "sparkle", icon(64, [](cairo_t* cr, double x, double y, double sz) {
        sym::sparkle(cr, x, y, sz, hex(0xffffff));
    }));
    addSprite(fx, sheet, "sparkleGold", icon(64, [](cairo_t* cr, double x, double y, double sz) {
        sym::sparkle(cr, x, y, sz, hex(0xffd24a));
    }));
    addSprite(fx, sheet, "starParticle",
              icon(64, [](cairo_t* cr, double x, double y, double sz) { sym::goldStar(cr, x, y, sz); }));
    addSprite(fx, sheet, "glowWhite", glowDot(128, hex(0xffffff, 0.9)));
    addSprite(fx, sheet, "glowGold", glowDot(128, hex(0xffd24a, 0.9)));
    addSprite(fx, sheet, "glowBlue", glowDot(128, hex(0x6ac8ff, 0.9)));
    addSprite(fx, sheet, "burstRing", burstRing());
    addSprite(fx, sheet, "explosion", explosion());
    addSprite(fx, sheet, "smokePuff", smokePuff());
    addSprite(fx, sheet, "lightBeam", lightBeam());
    const Rgba confettiColours[6] = {hex(0xe0453a), hex(0xffd24a), hex(0x3bb54a),
                                     hex(0x2f8fe0), hex(0x8a5ad0), hex(0xff8ac0)};
    // Shape i % 3 pairs with the colours so that each shape appears twice: strips for 0 and 3,
    // dots for 1 and 4, stars for 2 and 5.
    for (int i = 0; i < 6; ++i)
        addSprite(fx, sheet, "confetti" + std::to_string(i), confetti(confettiColours[i], i % 3));
    writeAtlas(dataDir / "UI", "Effects", fx, 1024);

    auto ai = appIcon();
    // The icon is written as a picture of its own and skips addSprite, so it is in no atlas.
    // Saving has to come before the next line, which moves the canvas into the sheet.
    ai->writePng(dataDir / "UI" / "AppIcon.png");
    sheet.emplace_back("AppIcon", std::move(ai));
    return sheet;
}

void generateUiSheet(const std::filesystem::path& docsDir, const NamedPictures& ui, const NamedPictures& bgs) {
    const int W = 1100, margin = 16, cell = 120;
    // Run twice with the same y0: with a null sheet it only measures and returns the height, with
    // a real one it also draws. Anything that changes positions must stay outside the if (sheet)
    // blocks, or the two runs would disagree.
    auto layout = [&](Canvas* sheet, double y0) {
        double x = margin, y = y0, rowH = 0;
        for (const auto& [name, img] : ui) {
            // Shrinks the longer side to 110 pixels and never enlarges. A 300 by 44 bar gets the
            // factor 0.367 and becomes 110 by about 16, while a 64 pixel sparkle stays as it is.
            double scale = std::min(1.0, 110.0 / std::max(img->width(), img->height()));
            // These two are shown 200 pixels wide instead. That exceeds the normal cell, so the
            // next line gives them one of 210.
            if (name == "spinWheel" || name == "AppIcon") scale = 200.0 / img->width();
            double w = img->width() * scale, h = img->height() * scale;
            double cw = std::max<double>(cell, w + 10);
            // Tested before drawing, so a picture that does not fit opens the next row. With 120
            // pixel cells starting at 16, eight fit; a ninth would end at 1096, past the limit of
            // 1084. The extra 26 pixels leave room for the labels.
            if (x + cw > W - margin) {
                x = margin;
                y += rowH + 26;
                rowH = 0;
            }
            if (sheet) {
                sheet->blit(*img, x + (cw - w) / 2, y, w, h);
                std::string label = name.size() > 17 ? name.substr(0, 17) : name;
                text(sheet->cr(), Font::Regular, 10, x + cw / 2, y + h + 9, label, hex(0x3a2614));
            }
            x += cw;
            rowH = std::max(rowH, h);
        }
        // Closes the last row of interface pictures and starts the backgrounds on a fresh row with
        // a wider gap.
        y += rowH + 40;
        x = margin;
        rowH = 0;
        for (const auto& [name, img] : bgs) {
            // Backgrounds are placed at their own size without scaling, so the row breaks depend
            // on their real widths.
            if (x + img->width() > W - margin) {
                x = margin;
                y += rowH + 26;
                rowH = 0;
            }
            if (sheet) {
                sheet->blit(*img, x, y);
                text(sheet->cr(), Font::Regular, 10, x + img->width() / 2.0, y + img->height() + 9, name,
                     hex(0x3a2614));
            }
            x += img->width() + 10;
            rowH = std::max<double>(rowH, img->height());
        }
        // Adds the last row, which no line break has counted yet, plus space for its labels.
        return y + rowH + 30;
    };
    // The measuring run has to come first, because the canvas needs its height when it is created.
    double h = layout(nullptr, 44);
    Canvas sheet(W, int(h));
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, W, h);
    fillVertical(cr, 0, hex(0xf6ead2), h, hex(0xe8d6b0));
    cairo_new_path(cr);
    text(cr, Font::Bold, 20, margin, 22, "Icons, buttons, frames and backgrounds", hex(0x3a2614), Align::Left);
    // Must use the same start as the measuring run, 44, which keeps the heading above free.
    layout(&sheet, 44);
    ensureDir(docsDir);
    sheet.writePng(docsDir / "ui.png");
}

}  // namespace assetgen
