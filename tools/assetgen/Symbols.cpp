/*
 * Paints colour pictograms into a cairo context supplied by the caller, each placed by a centre
 * and a size, with lengths that scale with that size apart from a few fixed corner radii. A
 * picture is a series of shapes painted from back to front: build a path, fill it, outline it,
 * drop the path, go on to the next. The functions keep no state, but most settings they make on
 * the shared context, such as source colour, line width, cap and join, stay behind for whoever
 * draws next. The open gift box reuses the closed one for its front, so the two must keep the same
 * proportions.
 */
#include "Symbols.h"

#include <cmath>

namespace assetgen::sym {

namespace {
// Dark brown for outlines and small dark details. padlock and pointerHand spell out the same
// value, 0x2b2118, so a change here does not reach them.
const Rgba kInk = hex(0x2b2118);

// Adds an ellipse to the current path by drawing a unit circle under a moved, turned and scaled
// matrix. The matrix is restored before anything is stroked, so an outline drawn afterwards has an
// even width instead of being stretched by rx and ry. Nothing is filled or cleared here, so
// several calls build up one path. Neither radius may be zero, since cairo reports an error for a
// matrix that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rot = 0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rot);
    cairo_scale(cr, rx, ry);
    // Starts a separate subpath, so the arc is not joined by a straight line to the end of a shape
    // already in the path.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// A soft white gloss in the upper left of a round shape.
void gloss(cairo_t* cr, double cx, double cy, double r) {
    // The highlight's centre is about 0.53 r from the middle and its long half axis is 0.32 r, so
    // it reaches at most 0.85 r and stays inside the round shape. The tilt of -0.6 rad lifts its
    // right end, which lays it along the upper left rim.
    ellipse(cr, cx - r * 0.35, cy - r * 0.4, r * 0.32, r * 0.2, -0.6);
    setColor(cr, hex(0xffffff, 0.55));
    cairo_fill(cr);
}
}  // namespace

// Draws cap, fuse, ball and spark in that order, so the ball overlaps the lower left part of the
// cap and the spark lies over the end of the fuse. Everything is measured from the ball's radius r
// and its centre (cx, by).
void bomb(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.34;
    // Lowering the ball by 0.1 s puts its lowest point at cy + 0.44 s and leaves the upper part of
    // the picture to the fuse and the spark.
    double by = cy + s * 0.1;
    // fuse cap and fuse
    roundRect(cr, cx + r * 0.35, by - r * 1.2, r * 0.55, r * 0.45, 3);
    setColor(cr, hex(0x5a5f66));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, s * 0.02);
    // The outline is still in the path after strokeKeep. Without this reset the cap's rectangle
    // would be stroked again together with the fuse, in the fuse's colour and width.
    cairo_new_path(cr);
    cairo_move_to(cr, cx + r * 0.62, by - r * 1.15);
    cairo_curve_to(cr, cx + r * 0.7, by - r * 1.6, cx + r * 1.1, by - r * 1.5, cx + r * 1.05, by - r * 1.85);
    setColor(cr, hex(0x8a6a3a));
    cairo_set_line_width(cr, s * 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // body
    circle(cr, cx, by, r);
    fillRadial(cr, cx, by, r, hex(0x5c6470), hex(0x15181d), cx - r * 0.35, by - r * 0.35);
    strokeKeep(cr, kInk, s * 0.025);
    cairo_new_path(cr);
    gloss(cr, cx, by, r);
    // spark
    double sx = cx + r * 1.05, sy = by - r * 1.9;
    // Two stars share one centre just above the fuse's end: an orange one of eight points reaching
    // 0.14 s, then a pale one of six points half that size on top as the hot core.
    star(cr, sx, sy, s * 0.14, s * 0.05, 8, 0.2);
    setColor(cr, hex(0xffb020));
    cairo_fill(cr);
    star(cr, sx, sy, s * 0.07, s * 0.03, 6);
    setColor(cr, hex(0xfff4a0));
    cairo_fill(cr);
}

void stopwatch(cairo_t* cr, double cx, double cy, double s, bool plus) {
    double r = s * 0.36;
    double oy = cy + s * 0.06;
    // crown and side button
    roundRect(cr, cx - s * 0.07, oy - r - s * 0.14, s * 0.14, s * 0.1, 2);
    setColor(cr, hex(0x2f6fb5));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, s * 0.02);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, oy);
    // After this quarter of a half turn, straight up in the local frame points to the upper right
    // of the dial. The button can then be laid out as an upright rectangle whose foot ends at -r,
    // exactly on the rim.
    cairo_rotate(cr, M_PI / 4);
    roundRect(cr, -s * 0.045, -r - s * 0.1, s * 0.09, s * 0.1, 2);
    setColor(cr, hex(0x2f6fb5));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kInk, s * 0.02);
    cairo_new_path(cr);
    cairo_restore(cr);
    // case
    circle(cr, cx, oy, r);
    fillRadial(cr, cx, oy, r, hex(0x5aa0e6), hex(0x1f5fa8), cx - r * 0.3, oy - r * 0.3);
    strokeKeep(cr, kInk, s * 0.025);
    cairo_new_path(cr);
    circle(cr, cx, oy, r * 0.78);
    fillRadial(cr, cx, oy, r * 0.78, hex(0xffffff), hex(0xe6eef7));
    cairo_new_path(cr);
    // ticks
    for (int i = 0; i < 12; ++i) {
        // i = 0 points right and each step is 30 degrees, so i = 0, 3, 6 and 9 are the quarter
        // marks. Those start at 0.58 r instead of 0.66 r and end at the same 0.72 r, which makes
        // them 0.14 r long against 0.06 r for the others.
        double a = i * M_PI / 6;
        double r0 = r * (i % 3 == 0 ? 0.58 : 0.66), r1 = r * 0.72;
        cairo_move_to(cr, cx + r0 * std::cos(a), oy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), oy + r1 * std::sin(a));
    }
    setColor(cr, hex(0x40505f));
    cairo_set_line_width(cr, s * 0.022);
    cairo_stroke(cr);
    // hands
    cairo_move_to(cr, cx, oy);
    cairo_line_to(cr, cx, oy - r * 0.55);
    cairo_move_to(cr, cx, oy);
    cairo_line_to(cr, cx + r * 0.38, oy + r * 0.1);
    setColor(cr, hex(0xc8322b));
    cairo_set_line_width(cr, s * 0.035);
    // The round cap set here also shapes the white plus sign further down, which sets no cap of
    // its own.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, cx, oy, s * 0.03);
    setColor(cr, kInk);
    cairo_fill(cr);
    if (plus) {
        // The badge centre is 0.306 s right of cx and 0.341 s below cy, so with its radius of 0.15
        // s the disc comes to 0.456 s on the right and 0.491 s at the bottom.
        double px = cx + r * 0.85, py = oy + r * 0.78, pr = s * 0.15;
        circle(cr, px, py, pr);
        setColor(cr, hex(0x2e9e4f));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0xffffff), s * 0.03);
        cairo_new_path(cr);
        cairo_move_to(cr, px - pr * 0.55, py);
        cairo_line_to(cr, px + pr * 0.55, py);
        cairo_move_to(cr, px, py - pr * 0.55);
        cairo_line_to(cr, px, py + pr * 0.55);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, s * 0.045);
        cairo_stroke(cr);
    }
}

// Paints rays, glass, filament, gloss and screw base from back to front. gy is the centre of the
// round glass, raised by 0.1 s because the neck and the base hang below it; the base ends near cy
// + 0.46 s.
void bulb(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.28;
    double gy = cy - s * 0.1;
    // rays
    for (int i = 0; i < 7; ++i) {
        // The angles run from pi to 2 pi in steps of 30 degrees. With y growing downward that goes
        // from the left over the top to the right, so no ray falls into the half where the base
        // is.
        double a = M_PI + i * M_PI / 6;
        cairo_move_to(cr, cx + r * 1.3 * std::cos(a), gy + r * 1.3 * std::sin(a));
        cairo_line_to(cr, cx + r * 1.65 * std::cos(a), gy + r * 1.65 * std::sin(a));
    }
    setColor(cr, hex(0xf0a020));
    cairo_set_line_width(cr, s * 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // glass
    cairo_new_sub_path(cr);
    // The arc runs from 144 to 396 degrees and leaves the bottom open for the neck. Its ends lie
    // at 0.81 r to either side and 0.59 r below the centre, and the last curve has to land on that
    // same left point, so the angles and the constants 0.81 and 0.59 belong together.
    cairo_arc(cr, cx, gy, r, M_PI * 0.8, M_PI * 2.2);
    cairo_curve_to(cr, cx + r * 0.6, gy + r * 0.9, cx + r * 0.42, gy + r * 1.1, cx + r * 0.42, gy + r * 1.35);
    cairo_line_to(cr, cx - r * 0.42, gy + r * 1.35);
    cairo_curve_to(cr, cx - r * 0.42, gy + r * 1.1, cx - r * 0.6, gy + r * 0.9, cx - r * 0.81, gy + r * 0.59);
    cairo_close_path(cr);
    fillRadial(cr, cx, gy, r * 1.3, hex(0xfffbd0), hex(0xffd23a), cx - r * 0.2, gy - r * 0.3);
    strokeKeep(cr, kInk, s * 0.025);
    cairo_new_path(cr);
    // filament
    cairo_move_to(cr, cx - r * 0.3, gy + r * 1.3);
    cairo_line_to(cr, cx - r * 0.2, gy + r * 0.2);
    cairo_line_to(cr, cx, gy + r * 0.5);
    cairo_line_to(cr, cx + r * 0.2, gy + r * 0.2);
    cairo_line_to(cr, cx + r * 0.3, gy + r * 1.3);
    setColor(cr, hex(0xc07a10));
    cairo_set_line_width(cr, s * 0.02);
    cairo_stroke(cr);
    // Comes after the filament, so that the highlight lies on the glass in front of the wire.
    gloss(cr, cx, gy, r);
    // base
    for (int i = 0; i < 3; ++i) {
        // Three bands of 0.06 s are stacked from the end of the neck at 1.35 r downward, light,
        // dark, light. They cover the neck's lower outline and the filament's feet, which end just
        // above at 1.3 r.
        roundRect(cr, cx - r * 0.5, gy + r * 1.35 + i * s * 0.06, r * 1.0, s * 0.06, 3);
        setColor(cr, i % 2 ? hex(0x8d949c) : hex(0xb9c0c7));
        cairo_fill_preserve(cr);
        strokeKeep(cr, kInk, s * 0.015);
        cairo_new_path(cr);
    }
}

// Both versions share one star path. The empty one is filled in dull brown and returns early; the
// filled one gets a gold gradient and a smaller translucent star on top as a sheen.
void goldStar(cairo_t* cr, double cx, double cy, double s, bool empty) {
    double ro = s * 0.48, ri = s * 0.22;
    star(cr, cx, cy + s * 0.03, ro, ri, 5);
    // With mitred joins the thick outline would run out into long spikes at the sharp points of
    // the star; round joins keep it close to the shape.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (empty) {
        fillRadial(cr, cx, cy, ro, hex(0x8a7f72), hex(0x5d544a));
        strokeKeep(cr, hex(0x3d352d), s * 0.05);
        cairo_new_path(cr);
        return;
    }
    fillRadial(cr, cx, cy, ro, hex(0xfff3a0), hex(0xf2a414), cx - ro * 0.2, cy - ro * 0.3);
    strokeKeep(cr, hex(0x9a5a08), s * 0.05);
    cairo_new_path(cr);
    star(cr, cx, cy - s * 0.02, ro * 0.55, ri * 0.55, 5);
    setColor(cr, hex(0xffffff, 0.35));
    cairo_fill(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    star(cr, cx, cy, s * 0.5, s * 0.12, 4);
    setColor(cr, c);
    cairo_fill(cr);
}

// The limbs, head and body are eight overlapping ellipses in a single path, painted as one
// silhouette; the belly, gloss and face follow on top. The outline, the lit centre and the muzzle
// are derived from body by shading, so one colour is enough to describe a bear.
void gummyBear(cairo_t* cr, double cx, double cy, double s, const Rgba& body) {
    Rgba dark = shade(body, 0.6);
    Rgba light = shade(body, 1.45);
    auto part = [&](double x, double y, double rx, double ry, double rot) {
        ellipse(cr, x, y, rx, ry, rot);
    };
    // A path left over from earlier drawing would become part of the silhouette, so it is dropped
    // first.
    cairo_new_path(cr);
    // ears, head, body, arms, legs as one silhouette
    part(cx - s * 0.19, cy - s * 0.36, s * 0.09, s * 0.09, 0);
    part(cx + s * 0.19, cy - s * 0.36, s * 0.09, s * 0.09, 0);
    part(cx, cy - s * 0.22, s * 0.23, s * 0.2, 0);
    part(cx, cy + s * 0.14, s * 0.25, s * 0.27, 0);
    part(cx - s * 0.26, cy + s * 0.04, s * 0.09, s * 0.15, 0.6);
    part(cx + s * 0.26, cy + s * 0.04, s * 0.09, s * 0.15, -0.6);
    part(cx - s * 0.15, cy + s * 0.38, s * 0.12, s * 0.1, 0);
    part(cx + s * 0.15, cy + s * 0.38, s * 0.12, s * 0.1, 0);
    // All the ellipses run the same way round, so under the winding rule their overlaps stay
    // solid. The even-odd rule would punch holes where, for instance, the head meets the body.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_set_line_width(cr, s * 0.06);
    setColor(cr, dark);
    // The stroke must come before the fill. The fill then hides every line that lies inside the
    // silhouette, along with the inner half of the outer line, and of the 0.06 s stroke only a
    // 0.03 s border around the whole bear remains visible.
    cairo_stroke_preserve(cr);
    fillRadial(cr, cx - s * 0.05, cy - s * 0.1, s * 0.6, light, body);
    cairo_new_path(cr);
    // belly and gloss
    part(cx, cy + s * 0.16, s * 0.14, s * 0.15, 0);
    setColor(cr, hex(0xffffff, 0.22));
    cairo_fill(cr);
    part(cx - s * 0.1, cy - s * 0.3, s * 0.07, s * 0.04, -0.5);
    setColor(cr, hex(0xffffff, 0.7));
    cairo_fill(cr);
    // face
    circle(cr, cx - s * 0.08, cy - s * 0.24, s * 0.03);
    circle(cr, cx + s * 0.08, cy - s * 0.24, s * 0.03);
    setColor(cr, kInk);
    cairo_fill(cr);
    part(cx, cy - s * 0.15, s * 0.07, s * 0.05, 0);
    setColor(cr, shade(body, 1.25));
    cairo_fill(cr);
    circle(cr, cx, cy - s * 0.17, s * 0.022);
    setColor(cr, kInk);
    cairo_fill(cr);
    cairo_new_sub_path(cr);
    // From 36 to 144 degrees the arc passes through straight down, since y grows downward, and so
    // it curves like a smile.
    cairo_arc(cr, cx, cy - s * 0.15, s * 0.045, 0.2 * M_PI, 0.8 * M_PI);
    cairo_set_line_width(cr, s * 0.015);
    cairo_stroke(cr);
}

// The bee faces left, with its head at cx - 0.3 s and the stinger's tip at cx + 0.5 s. Wings and
// stinger are painted before the body, which covers the places where they are attached, and the
// head then covers the front of the body.
void bee(cairo_t* cr, double cx, double cy, double s) {
    // wings
    ellipse(cr, cx - s * 0.14, cy - s * 0.22, s * 0.14, s * 0.22, -0.5);
    ellipse(cr, cx + s * 0.14, cy - s * 0.22, s * 0.14, s * 0.22, 0.5);
    setColor(cr, hex(0xdff3ff, 0.9));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x3b6d8f), s * 0.025);
    cairo_new_path(cr);
    // stinger
    cairo_move_to(cr, cx + s * 0.4, cy + s * 0.12);
    cairo_line_to(cr, cx + s * 0.5, cy + s * 0.16);
    cairo_line_to(cr, cx + s * 0.39, cy + s * 0.2);
    setColor(cr, kInk);
    cairo_fill(cr);
    // body
    ellipse(cr, cx + s * 0.06, cy + s * 0.1, s * 0.36, s * 0.24, 0.15);
    cairo_save(cr);
    // The ellipse becomes the clip and also stays in the path for the gradient fill. Thanks to the
    // clip the stripes can be plain rectangles, much taller than the body, that are cut off at its
    // edge.
    cairo_clip_preserve(cr);
    fillRadial(cr, cx, cy + s * 0.02, s * 0.45, hex(0xffe45c), hex(0xf2a30f));
    cairo_new_path(cr);
    for (int i = 0; i < 3; ++i) {
        // The stripes are centred at -0.05 s, 0.12 s and 0.29 s from cx. They are turned by 0.15
        // rad, the same tilt as the body, so they cross it at right angles to its long axis.
        double x = cx - s * 0.05 + i * s * 0.17;
        cairo_save(cr);
        cairo_translate(cr, x, cy + s * 0.12);
        cairo_rotate(cr, 0.15);
        cairo_rectangle(cr, -s * 0.045, -s * 0.4, s * 0.09, s * 0.8);
        // Cairo stores path points already transformed, so restoring the matrix does not move the
        // stripe. All three can therefore be filled together after the loop.
        cairo_restore(cr);
    }
    setColor(cr, hex(0x231a12));
    cairo_fill(cr);
    cairo_restore(cr);
    // The stripes took the ellipse's place in the path, so it is added once more. It is stroked
    // after the clip has been lifted, because inside the clip the outer half of the line would be
    // lost.
    ellipse(cr, cx + s * 0.06, cy + s * 0.1, s * 0.36, s * 0.24, 0.15);
    strokeKeep(cr, kInk, s * 0.03);
    cairo_new_path(cr);
    // head
    circle(cr, cx - s * 0.3, cy + s * 0.02, s * 0.16);
    fillRadial(cr, cx - s * 0.3, cy + s * 0.02, s * 0.16, hex(0x5a4a3a), hex(0x231a12), cx - s * 0.35, cy - s * 0.03);
    strokeKeep(cr, kInk, s * 0.03);
    cairo_new_path(cr);
    circle(cr, cx - s * 0.36, cy - s * 0.01, s * 0.045);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    circle(cr, cx - s * 0.37, cy - s * 0.01, s * 0.022);
    setColor(cr, kInk);
    cairo_fill(cr);
    // antennae
    cairo_move_to(cr, cx - s * 0.33, cy - s * 0.12);
    cairo_curve_to(cr, cx - s * 0.36, cy - s * 0.25, cx - s * 0.44, cy - s * 0.3, cx - s * 0.48, cy - s * 0.3);
    cairo_move_to(cr, cx - s * 0.26, cy - s * 0.13);
    cairo_curve_to(cr, cx - s * 0.26, cy - s * 0.26, cx - s * 0.3, cy - s * 0.34, cx - s * 0.34, cy - s * 0.37);
    setColor(cr, kInk);
    cairo_set_line_width(cr, s * 0.025);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The knobs sit on the end points of the two curves and use the ink colour that is still set
    // from the stroke.
    circle(cr, cx - s * 0.48, cy - s * 0.3, s * 0.03);
    circle(cr, cx - s * 0.34, cy - s * 0.37, s * 0.03);
    cairo_fill(cr);
}

// Both versions have the same outline and lid, so one can take the other's place without a jump. A
// full jar is golden and gets a label, a shine and a drip; an empty one is drawn in pale, partly
// transparent glass with a grey lid.
void honeyJar(cairo_t* cr, double cx, double cy, double s, bool full) {
    double w = s * 0.62, h = s * 0.66;
    double top = cy - h * 0.38;
    // jar body
    roundRect(cr, cx - w / 2, top, w, h, s * 0.14);
    if (full)
        fillRadial(cr, cx - w * 0.15, top + h * 0.4, w * 0.9, hex(0xffd35a), hex(0xd98a0a));
    else
        fillVertical(cr, top, hex(0xf4efe6, 0.8), top + h, hex(0xd8cfc0, 0.8));
    strokeKeep(cr, hex(0x7a4a08), s * 0.03);
    cairo_new_path(cr);
    // label
    if (full) {
        roundRect(cr, cx - w * 0.34, top + h * 0.35, w * 0.68, h * 0.36, s * 0.05);
        setColor(cr, hex(0xfff6dc));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x9a6212), s * 0.018);
        cairo_new_path(cr);
        polygon(cr, cx, top + h * 0.53, h * 0.12, 6, M_PI / 6);
        setColor(cr, hex(0xe89b12));
        cairo_fill(cr);
        // The translucent shine runs down over the glass and the left edge of the label, so it has
        // to follow the label.
        roundRect(cr, cx - w * 0.36, top + h * 0.1, w * 0.1, h * 0.5, s * 0.04);
        setColor(cr, hex(0xffffff, 0.35));
        cairo_fill(cr);
    }
    // lid with cloth
    double ly = top - s * 0.12;
    // The cloth's hem is at ly + 0.2 s, which is 0.08 s below the top of the jar, so the cloth
    // hides the jar's upper edge.
    cairo_move_to(cr, cx - w * 0.62, ly + s * 0.16);
    cairo_curve_to(cr, cx - w * 0.55, ly - s * 0.02, cx + w * 0.55, ly - s * 0.02, cx + w * 0.62, ly + s * 0.16);
    cairo_line_to(cr, cx + w * 0.45, ly + s * 0.2);
    cairo_line_to(cr, cx - w * 0.45, ly + s * 0.2);
    cairo_close_path(cr);
    setColor(cr, full ? hex(0xd2473c) : hex(0xb5aca0));
    cairo_fill_preserve(cr);
    strokeKeep(cr, full ? hex(0x7a1f18) : hex(0x6d655b), s * 0.025);
    cairo_new_path(cr);
    // string
    cairo_move_to(cr, cx - w * 0.48, ly + s * 0.17);
    cairo_line_to(cr, cx + w * 0.48, ly + s * 0.17);
    setColor(cr, hex(0xf3e2b0));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    if (full) {
        // drip
        cairo_move_to(cr, cx + w * 0.1, top);
        // The drip leaves the top edge of the jar, sags to about 0.28 h and returns to that edge.
        // It is painted after the cloth and therefore runs over the hem.
        cairo_curve_to(cr, cx + w * 0.12, top + h * 0.14, cx + w * 0.2, top + h * 0.16, cx + w * 0.2, top + h * 0.22);
        cairo_curve_to(cr, cx + w * 0.2, top + h * 0.3, cx + w * 0.28, top + h * 0.3, cx + w * 0.28, top + h * 0.18);
        cairo_curve_to(cr, cx + w * 0.28, top + h * 0.1, cx + w * 0.32, top + h * 0.05, cx + w * 0.34, top);
        cairo_close_path(cr);
        setColor(cr, hex(0xf5b524));
        cairo_fill(cr);
    }
}

void ingot(cairo_t* cr, double cx, double cy, double s) {
    // boat-shaped gold ingot
    double w = s * 0.9, h = s * 0.42;
    double y = cy + s * 0.05;
    cairo_move_to(cr, cx - w / 2, y - h * 0.25);
    cairo_curve_to(cr, cx - w * 0.3, y - h * 0.05, cx + w * 0.3, y - h * 0.05, cx + w / 2, y - h * 0.25);
    cairo_curve_to(cr, cx + w * 0.46, y + h * 0.3, cx + w * 0.3, y + h * 0.5, cx, y + h * 0.5);
    cairo_curve_to(cr, cx - w * 0.3, y + h * 0.5, cx - w * 0.46, y + h * 0.3, cx - w / 2, y - h * 0.25);
    cairo_close_path(cr);
    fillVertical(cr, y - h * 0.3, hex(0xffe27a), y + h * 0.5, hex(0xc9820e));
    strokeKeep(cr, hex(0x7a4a06), s * 0.03);
    cairo_new_path(cr);
    // The dome spans from 0.62 h above y to 0.22 h below it, while the tips of the hull are only
    // 0.25 h above. Painted after the hull, it hides the middle of the hull's upper edge.
    ellipse(cr, cx, y - h * 0.2, w * 0.24, h * 0.42, 0);
    fillRadial(cr, cx, y - h * 0.3, w * 0.28, hex(0xfff6c0), hex(0xe9aa22));
    strokeKeep(cr, hex(0x7a4a06), s * 0.03);
    cairo_new_path(cr);
}

// A darker disc goes down first, 0.03 s lower than the face. Only a thin crescent of it shows
// below the face and reads as the coin's thickness.
void coin(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.46;
    circle(cr, cx, cy + s * 0.03, r);
    setColor(cr, hex(0xb36b05));
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r, hex(0xffe98a), hex(0xe8a516), cx - r * 0.3, cy - r * 0.3);
    strokeKeep(cr, hex(0x8a5304), s * 0.04);
    cairo_new_path(cr);
    circle(cr, cx, cy, r * 0.74);
    strokeKeep(cr, hex(0xc17d0c), s * 0.035);
    cairo_new_path(cr);
    // square hole of a traditional coin
    roundRect(cr, cx - r * 0.22, cy - r * 0.22, r * 0.44, r * 0.44, r * 0.05);
    // The hole is painted in dark gold and not cut out, so nothing behind the coin shows through
    // it.
    setColor(cr, hex(0xb8730a));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x8a5304), s * 0.03);
    cairo_new_path(cr);
    gloss(cr, cx, cy, r);
}

void redHeart(cairo_t* cr, double cx, double cy, double s) {
    heart(cr, cx, cy + s * 0.02, s * 0.92);
    fillRadial(cr, cx - s * 0.1, cy - s * 0.15, s * 0.6, hex(0xff7a7a), hex(0xd01c2c));
    // Round joins soften the outline at the notch and at the lower tip, where a mitred join could
    // stick out.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, hex(0x7a0a14), s * 0.05);
    cairo_new_path(cr);
    ellipse(cr, cx - s * 0.2, cy - s * 0.17, s * 0.1, s * 0.06, -0.7);
    setColor(cr, hex(0xffffff, 0.7));
    cairo_fill(cr);
}

// Draws two arrows half a turn apart. Each is an arc of 0.7 pi, or 126 degrees, and growing angles
// turn clockwise on screen, so the heads chase each other in that direction.
void shuffleArrows(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto arrow = [&](double a0, double a1) {
        double r = s * 0.3;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        setColor(cr, shade(c, 0.55));
        cairo_set_line_width(cr, s * 0.16);
        // The same arc is stroked twice, first dark at 0.16 s and then in the main colour at 0.1
        // s, which leaves a dark border of 0.03 s on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
        double ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
        // The tangent points the way the angle grows, so the head continues the movement of the
        // arc. For a1 = 0.85 pi it is about (-0.45, -0.89), up and a little to the left, at an arc
        // end that lies in the lower left.
        double tx = -std::sin(a1), ty = std::cos(a1);  // tangent
        double nx = std::cos(a1), ny = std::sin(a1);
        double L = s * 0.2, W = s * 0.16;
        cairo_move_to(cr, ex + tx * L, ey + ty * L);
        cairo_line_to(cr, ex + nx * W, ey + ny * W);
        cairo_line_to(cr, ex - nx * W, ey - ny * W);
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill_preserve(cr);
        strokeKeep(cr, shade(c, 0.55), s * 0.03);
        cairo_new_path(cr);
    };
    arrow(M_PI * 0.15, M_PI * 0.85);
    arrow(M_PI * 1.15, M_PI * 1.85);
}

// The handle is painted first, so the lens and its rim cover the rounded end where the two meet.
// The lens is moved 0.08 s up and left to balance the handle, which runs out to 0.4 s at the lower
// right.
void magnifier(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.26;
    double gx = cx - s * 0.08, gy = cy - s * 0.08;
    cairo_move_to(cr, gx + r * 0.8, gy + r * 0.8);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.4);
    setColor(cr, hex(0x5a3a1a));
    cairo_set_line_width(cr, s * 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, gx, gy, r);
    fillRadial(cr, gx, gy, r, hex(0xe8fbff), hex(0x8fd3f0));
    strokeKeep(cr, hex(0x8d949c), s * 0.07);
    cairo_new_path(cr);
    gloss(cr, gx, gy, r);
}

// The shackle is a half ring that starts at the top edge of the body. It is stroked dark at 0.16 s
// and again light at 0.09 s, leaving a border of 0.035 s, and the body then covers its lower ends.
void padlock(cairo_t* cr, double cx, double cy, double s, const Rgba& body) {
    double w = s * 0.7, h = s * 0.52;
    double by = cy - s * 0.02;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, by, s * 0.22, M_PI, 2 * M_PI);
    setColor(cr, hex(0x2b2118));
    cairo_set_line_width(cr, s * 0.16);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xb9c0c7));
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
    roundRect(cr, cx - w / 2, by, w, h, s * 0.1);
    fillVertical(cr, by, shade(body, 1.3), by + h, shade(body, 0.8));
    strokeKeep(cr, hex(0x2b2118), s * 0.06);
    cairo_new_path(cr);
    // The round top of the keyhole and its tapering slot overlap in one path and are filled
    // together. This counts on the winding rule being in force.
    circle(cr, cx, by + h * 0.4, s * 0.07);
    cairo_move_to(cr, cx - s * 0.035, by + h * 0.45);
    cairo_line_to(cr, cx + s * 0.035, by + h * 0.45);
    cairo_line_to(cr, cx + s * 0.02, by + h * 0.75);
    cairo_line_to(cr, cx - s * 0.02, by + h * 0.75);
    cairo_close_path(cr);
    setColor(cr, hex(0x2b2118));
    cairo_fill(cr);
}

void pointerHand(cairo_t* cr, double cx, double cy, double s) {
    // A white glove pointing up-left with its index finger; the tip is near (cx - 0.3s, cy - 0.42s).
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.45);
    // From here on s is 100 units, so the numbers below read as hundredths of s, line widths
    // included: a width of 7 is 0.07 s.
    cairo_scale(cr, s / 100.0, s / 100.0);
    cairo_new_path(cr);
    // finger
    roundRect(cr, -9, -50, 18, 52, 9);
    // palm
    roundRect(cr, -12, -8, 44, 44, 14);
    // folded fingers
    roundRect(cr, 7, -14, 15, 26, 7);
    roundRect(cr, 20, -10, 14, 26, 7);
    // thumb
    cairo_save(cr);
    cairo_translate(cr, -12, 10);
    cairo_rotate(cr, -0.7);
    roundRect(cr, -20, -7, 26, 14, 7);
    // Only the matrix goes back. The thumb's points are already stored in the path and stay part
    // of the glove.
    cairo_restore(cr);
    // cuff
    roundRect(cr, -8, 30, 40, 16, 5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, hex(0x2b2118));
    cairo_set_line_width(cr, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // As with the gummy bear, one dark stroke around all parts is followed by the fill, which
    // hides the lines between fingers and palm and leaves a border of 3.5 units outside.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    // The white fill used up the path, so the cuff is traced again to colour it alone.
    roundRect(cr, -8, 30, 40, 16, 5);
    setColor(cr, hex(0x4a90d9));
    cairo_fill(cr);
    // creases
    cairo_move_to(cr, 7, -2);
    // The creases lie at x = 7 and x = 20, the left edges of the two folded fingers whose outlines
    // the white fill has covered.
    cairo_line_to(cr, 7, 10);
    cairo_move_to(cr, 20, 0);
    cairo_line_to(cr, 20, 12);
    setColor(cr, hex(0xb0a898));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Brings back the caller's line width, join and fill rule as well as the matrix.
    cairo_restore(cr);
}

// parts is tested bit by bit, so a value with neither bit set draws nothing. The box and the lid
// both take their place from top, whichever of them is drawn.
void giftBox(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& ribbon, int parts) {
    double w = s * 0.78, h = s * 0.5, top = cy - s * 0.08;
    if (parts & 1) {  // the box and its ribbon
        roundRect(cr, cx - w / 2, top, w, h, s * 0.04);
        fillVertical(cr, top, shade(box, 1.15), top + h, shade(box, 0.75));
        strokeKeep(cr, shade(box, 0.4), s * 0.03);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - s * 0.07, top, s * 0.14, h);
        fillVertical(cr, top, shade(ribbon, 1.2), top + h, shade(ribbon, 0.85));
        strokeKeep(cr, shade(ribbon, 0.5), s * 0.02);
        cairo_new_path(cr);
    }
    if (parts & 2) {  // the lid with the bow
        // The lid reaches from 0.16 s above top to 0.02 s below it and is wider than the box, 1.12
        // w, so it has to be painted after the box to overlap its upper edge.
        roundRect(cr, cx - w * 0.56, top - s * 0.16, w * 1.12, s * 0.18, s * 0.04);
        fillVertical(cr, top - s * 0.16, shade(box, 1.3), top + s * 0.02, shade(box, 0.9));
        strokeKeep(cr, shade(box, 0.4), s * 0.03);
        cairo_new_path(cr);
        cairo_rectangle(cr, cx - s * 0.07, top - s * 0.16, s * 0.14, s * 0.18);
        fillVertical(cr, top - s * 0.16, shade(ribbon, 1.2), top + s * 0.02, shade(ribbon, 0.9));
        strokeKeep(cr, shade(ribbon, 0.5), s * 0.02);
        cairo_new_path(cr);
        // side takes -1 and then 1, which mirrors the loop of the bow. Both loops are closed
        // subpaths of one path and are filled and outlined together; the knot then hides the point
        // where they meet.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx, top - s * 0.16);
            cairo_curve_to(cr, cx + side * s * 0.1, top - s * 0.4, cx + side * s * 0.32, top - s * 0.36,
                           cx + side * s * 0.2, top - s * 0.2);
            cairo_close_path(cr);
        }
        setColor(cr, ribbon);
        cairo_fill_preserve(cr);
        strokeKeep(cr, shade(ribbon, 0.5), s * 0.025);
        cairo_new_path(cr);
        circle(cr, cx, top - s * 0.17, s * 0.06);
        setColor(cr, shade(ribbon, 0.8));
        cairo_fill(cr);
    }
}

// Paints from far to near: beams, far wall, ribbon, glow, rims, box front, sparkles. w and top
// repeat giftBox's own proportions, so a change there has to be made here too, or the mouth will
// no longer sit on the box.
void giftBoxOpen(cairo_t* cr, double cx, double cy, double s, const Rgba& box, const Rgba& ribbon) {
    const double w = s * 0.78, top = cy - s * 0.08;
    const double back = top - s * 0.15, inset = s * 0.06;  // the far rim, higher and narrower
    const Rgba light = hex(0xffc830);
    // The light rising out of the box, a fan of soft beams behind everything.
    for (int i = -2; i <= 2; ++i) {
        // The angle is measured from straight up, hence sin for x and -cos for y. The far ends of
        // the beams are 0.3 rad apart and 0.18 rad wide, which leaves gaps between them.
        const double a = i * 0.3, spread = 0.09;
        const double r = s * 0.34;
        cairo_move_to(cr, cx + i * s * 0.06, back + s * 0.04);
        cairo_line_to(cr, cx + r * std::sin(a - spread), back - r * std::cos(a - spread));
        cairo_line_to(cr, cx + r * std::sin(a + spread), back - r * std::cos(a + spread));
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(cx, back, cx, back - r);
        cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, i == 0 ? 0.9 : 0.7);
        cairo_pattern_add_color_stop_rgba(p, 1, light.r, light.g, light.b, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context keeps its own reference to the pattern, so the one created here has to be
        // released for each beam or it would leak.
        cairo_pattern_destroy(p);
    }
    // The mouth: the far wall from the far rim down to the near one, dark at the rim and
    // warm where the light inside reaches it.
    auto mouth = [&] {
        // A trapezoid that is 0.78 s wide at the near rim and 0.66 s at the far one. It serves
        // once as a filled shape and once as the clip for the glow.
        cairo_move_to(cr, cx - w / 2, top);
        cairo_line_to(cr, cx - w / 2 + inset, back);
        cairo_line_to(cr, cx + w / 2 - inset, back);
        cairo_line_to(cr, cx + w / 2, top);
        cairo_close_path(cr);
    };
    mouth();
    fillVertical(cr, back, shade(box, 0.5), top, shade(box, 0.18));
    cairo_new_path(cr);
    // The ribbon runs over the far rim and down the inside of the far wall.
    cairo_rectangle(cr, cx - s * 0.06, back, s * 0.12, top - back);
    fillVertical(cr, back, shade(ribbon, 0.8), top, shade(ribbon, 0.4));
    cairo_new_path(cr);
    // What glows inside.
    cairo_save(cr);
    mouth();
    cairo_clip(cr);
    cairo_translate(cr, cx, top);
    // Squeezing y to 0.35 turns both the circle and the gradient made below into a flat ellipse.
    // It is centred on the near rim, so only its upper half falls inside the clipped mouth.
    cairo_scale(cr, 1, 0.35);
    circle(cr, 0, 0, w * 0.4);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, w * 0.4);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.7, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The rims: the far one and the two sides, outlined like the box.
    cairo_move_to(cr, cx - w / 2, top);
    cairo_line_to(cr, cx - w / 2 + inset, back);
    cairo_line_to(cr, cx + w / 2 - inset, back);
    cairo_line_to(cr, cx + w / 2, top);
    // The path is left open on purpose, since the near edge gets its outline from the box front.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    strokeKeep(cr, shade(box, 0.4), s * 0.03);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2 + inset + s * 0.02, back + s * 0.012);
    cairo_line_to(cr, cx + w / 2 - inset - s * 0.02, back + s * 0.012);
    strokeKeep(cr, shade(box, 1.25), s * 0.012);
    cairo_new_path(cr);
    // The box itself in front, its top edge the near rim.
    giftBox(cr, cx, cy, s, box, ribbon, 1);
    // This light edge lies on the front wall, 0.018 s below its top, so it must follow the giftBox
    // call, which would otherwise paint over it.
    cairo_move_to(cr, cx - w / 2 + s * 0.03, top + s * 0.018);
    cairo_line_to(cr, cx + w / 2 - s * 0.03, top + s * 0.018);
    strokeKeep(cr, shade(box, 1.35), s * 0.014);
    cairo_new_path(cr);
    // A few sparkles in the light.
    sparkle(cr, cx - s * 0.2, back - s * 0.2, s * 0.12, hex(0xffffff, 0.95));
    sparkle(cr, cx + s * 0.17, back - s * 0.3, s * 0.09, hex(0xffffff, 0.95));
    sparkle(cr, cx + s * 0.02, back - s * 0.12, s * 0.07, hex(0xffffff, 0.95));
}

// Outline and hub circle share one path, and the even-odd rule leaves the hub as a real hole
// through which the background shows.
void gear(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    int teeth = 8;
    double ro = s * 0.46, ri = s * 0.36;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * M_PI / (teeth * 4);
        // Four steps make one tooth, two on the outer radius and two on the inner. With eight
        // teeth a step is 11.25 degrees: i = 0 and 1 are outside, 2 and 3 inside, and i = 4 begins
        // the next tooth at 45 degrees.
        double r = (i % 4 == 0 || i % 4 == 1) ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    circle(cr, cx, cy, s * 0.15);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    // The fill rule outlives this call. Painters that do not set it, such as padlock with its
    // overlapping keyhole parts, need the winding rule back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void speaker(cairo_t* cr, double cx, double cy, double s, const Rgba& c, bool on) {
    cairo_move_to(cr, cx - s * 0.38, cy - s * 0.13);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.13);
    cairo_line_to(cr, cx + s * 0.02, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.02, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.13);
    cairo_line_to(cr, cx - s * 0.38, cy + s * 0.13);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.07);
    if (on) {
        // Each wave starts its own subpath; otherwise a straight line would join the end of the
        // inner arc to the start of the outer one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.04, cy, s * 0.18, -0.8, 0.8);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + s * 0.04, cy, s * 0.32, -0.8, 0.8);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, cx + s * 0.14, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.38, cy + s * 0.14);
        cairo_move_to(cr, cx + s * 0.38, cy - s * 0.14);
        cairo_line_to(cr, cx + s * 0.14, cy + s * 0.14);
        cairo_stroke(cr);
    }
}

// The stems and the upper beam are one open line, up from the left head, across and down to the
// right head. The second beam runs parallel 0.12 s lower and is thicker. All strokes use the
// colour set for the heads.
void musicNote(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    ellipse(cr, cx - s * 0.2, cy + s * 0.24, s * 0.13, s * 0.1, -0.4);
    ellipse(cr, cx + s * 0.22, cy + s * 0.16, s * 0.13, s * 0.1, -0.4);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.09, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.09, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.33, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.33, cy + s * 0.14);
    cairo_set_line_width(cr, s * 0.07);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.09, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.33, cy - s * 0.26);
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
}

// The cart is one open line: handle, back, bottom, front, and then the top edge running back until
// it meets the sloping back. The wheels are filled with the colour set for that stroke.
void cartIcon(cairo_t* cr, double cx, double cy, double s, const Rgba& c) {
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.28, cy - s * 0.3);
    cairo_line_to(cr, cx - s * 0.16, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.4, cy - s * 0.18);
    cairo_line_to(cr, cx - s * 0.24, cy - s * 0.18);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, cx - s * 0.1, cy + s * 0.3, s * 0.07);
    circle(cr, cx + s * 0.25, cy + s * 0.3, s * 0.07);
    cairo_fill(cr);
}

}  // namespace assetgen::sym
