/*
 * Draws the picture of each tile value, the special tiles, wrap pieces and overlays with cairo,
 * packs them into two atlases and lays them out on a contact sheet. A tile starts as a thick body
 * made by newTile; symbol routines then paint over its face from back to front, so later shapes
 * hide parts of earlier ones. generateTiles writes the atlases and then hands the pictures over in
 * TileOutputs, which generateTileSheet reads, so it has to run first. The routines share the state
 * of one cairo context per picture, above all its current path, which must be cleared after a fill
 * or stroke that keeps it.
 */
#include "Tiles.h"

#include "Symbols.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {

// ---- the tile body

struct BodyStyle {
    Rgba faceA, faceB;  // face gradient, top left to bottom right
    Rgba side, sideDark;  // the ivory layer of the thickness
    Rgba back, backDark;  // the coloured back layer of the thickness
    Rgba outline;
    // Measured from the far end: slices whose depth fraction is above 1 - backShare take the back
    // colours. The styles below list just the seven colours, so they all keep this default.
    double backShare = 0.55;  // part of the thickness that shows the back colour
};

// The plain tile, and the base that tinted() alters. The values follow the field order of
// BodyStyle; reordering the fields would swap colours without a compile error.
const BodyStyle kIvory{hex(0xfffdf6), hex(0xf1e4c6), hex(0xe6d6ae), hex(0xc9b486),
                       hex(0x2f9a76), hex(0x1d6a51), hex(0x4a3c26, 0.85)};
const BodyStyle kStone{hex(0xc9c5bd), hex(0x948f86), hex(0x8a857c), hex(0x6a655d),
                       hex(0x5a554e), hex(0x403c36), hex(0x2a2723, 0.9)};
const BodyStyle kGold{hex(0xfff1a8), hex(0xeab43a), hex(0xd9a02a), hex(0xb07a14),
                      hex(0x9a5f0a), hex(0x6e4206), hex(0x5a3504, 0.9)};
const BodyStyle kWood{hex(0xf6dca6), hex(0xd8ac68), hex(0xc8934c), hex(0xa5733a),
                      hex(0x8a5a2b), hex(0x5e3c1c), hex(0x3e2812, 0.9)};

// Changes the two face colours and leaves thickness and outline ivory, so a tinted tile still
// belongs to the same set. The lower right end is mixed with 0.28 against 0.10 at the upper left,
// which makes the tint grow across the face.
BodyStyle tinted(const Rgba& tint) {
    BodyStyle s = kIvory;
    s.faceA = mix(kIvory.faceA, tint, 0.10);
    s.faceB = mix(kIvory.faceB, tint, 0.28);
    return s;
}

// Corner radius of the face, in pixels. Shapes inset from the face reduce it and shapes around the
// face enlarge it by about the same distance, which keeps the curves parallel.
const double kRadius = 13;

// Sets a two-colour gradient as the source. Its coordinates are taken in the user space in force
// at this call, so a caller that has translated or rotated the context gets a gradient that moves
// with it.
void setLinear(cairo_t* cr, double x0, double y0, const Rgba& a, double x1, double y1, const Rgba& b) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, a.a);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, b.a);
    cairo_set_source(cr, p);
    // The context holds its own reference after cairo_set_source, so this drops just the local
    // one; leaving it out would leak a pattern per call.
    cairo_pattern_destroy(p);
}

// Draws a tile body whose face is (fw x fh) at the origin and whose thickness
// reaches (dx, dy) further right and down.
void drawBody(cairo_t* cr, double fw, double fh, double dx, double dy, const BodyStyle& st) {
    // Number of slices that build up the thickness. It has to be high enough that the steps
    // between the offset rounded rectangles do not show on the corners.
    const int n = 28;
    cairo_save(cr);
    // silhouette outline
    cairo_new_path(cr);
    // Collects the outlines of all 29 positions, from the face (i = 0) to the far end (i = n), in
    // one path and strokes them together. The slices and the face painted next cover the inner
    // lines, so what remains is the rim around the whole silhouette.
    for (int i = 0; i <= n; ++i) roundRect(cr, dx * i / n + 1, dy * i / n + 1, fw - 2, fh - 2, kRadius);
    setColor(cr, st.outline);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // thickness, back to front
    for (int i = n; i >= 1; --i) {
        // Runs from 1 at the far end down to 1/28 next to the face, so nearer slices cover farther
        // ones. Reversing the loop would leave the back layer on top.
        double t = double(i) / n;
        // With backShare 0.55 the limit is 0.45: i = 13 gives 0.464 and is back, i = 12 gives
        // 0.429 and is side. So 16 slices show the back colour and 12 the ivory.
        bool back = t > 1.0 - st.backShare;
        roundRect(cr, dx * t + 1, dy * t + 1, fw - 2, fh - 2, kRadius);
        setLinear(cr, 0, 0, back ? st.back : st.side, 0, fh + dy, back ? st.backDark : st.sideDark);
        cairo_fill(cr);
    }
    // a light seam between the ivory and the back layer
    double ts = 1.0 - st.backShare;
    // Placed at the depth where the colours change. It is a full rounded rectangle, but the face
    // drawn next hides its upper left part, so the seam shows just along the visible thickness.
    roundRect(cr, dx * ts + 1, dy * ts + 1, fw - 2, fh - 2, kRadius);
    setColor(cr, hex(0xffffff, 0.25));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // face
    roundRect(cr, 1, 1, fw - 2, fh - 2, kRadius);
    setLinear(cr, 0, 0, st.faceA, fw, fh, st.faceB);
    cairo_fill(cr);
    // bevel: bright upper-left rim, warm lower-right rim
    roundRect(cr, 3.5, 3.5, fw - 7, fh - 7, kRadius - 2.5);
    // One gradient stroke serves both rims: nearly white at the upper left and a darkened face
    // colour at the lower right. The path lies 2.5 px further in than the face edge, hence the
    // radius smaller by 2.5.
    setLinear(cr, 0, 0, hex(0xffffff, 0.95), fw, fh, shade(st.faceB, 0.82));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    // Strokes the face edge last, over the bevel. The 1 px inset leaves room for the outer half of
    // the 1.4 px line, which would otherwise be cut at the left and top edges of the canvas.
    roundRect(cr, 1, 1, fw - 2, fh - 2, kRadius);
    setColor(cr, st.outline);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // Brings back the caller's source and line width. cairo does not save the path with the state,
    // but the last stroke has already emptied it.
    cairo_restore(cr);
}

// The canvas covers face plus thickness, so the face is the canvas size less kDepthX and kDepthY,
// with its origin at (0, 0). The size is given in board cells of half a tile, which is why an
// ordinary tile is 2 by 2. Symbol code can therefore use face coordinates directly.
CanvasPtr newTile(const BodyStyle& st, int cols = 2, int rows = 2) {
    auto c = std::make_unique<Canvas>(tilePixelsW(cols), tilePixelsH(rows));
    drawBody(c->cr(), tilePixelsW(cols) - kDepthX, tilePixelsH(rows) - kDepthY, kDepthX, kDepthY, st);
    return c;
}

// ---- colours and index marks

const Rgba kBlue = hex(0x1f5fa8);
const Rgba kGreen = hex(0x1d8a4a);
const Rgba kRed = hex(0xc8302a);
const Rgba kNavy = hex(0x1b2a49);
const Rgba kTeal = hex(0x188f86);
const Rgba kPink = hex(0xcf3f7f);
const Rgba kAmber = hex(0xd98a0a);
const Rgba kViolet = hex(0x6a3fb5);

// Follows kFaceW, while many layouts below use literal pixel positions. A change of the face size
// therefore moves some symbols and not others, and the literals have to be adjusted by hand.
const double kCX = kFaceW / 2.0;  // centre of the symbol area
// A fixed pixel row, not derived from the face height; the upper left corner above it belongs to
// the index or badge.
const double kCY = 99;

// Number plus suit letter in the upper-left corner.
void cornerIndex(cairo_t* cr, const std::string& num, const std::string& letter, const Rgba& c) {
    // Close to the ivory of the face, so the halo separates the index from a symbol that reaches
    // into the corner without looking like a box.
    Rgba halo = hex(0xfffdf6, 0.9);
    // Returns the ink width, which places the letter after the number whatever digit it is: a
    // width of 16 puts the letter at 9 + 16 + 2 = 27.
    double w = text(cr, Font::Bold, 31, 9, 21, num, c, Align::Left, &halo, 3);
    // The anchor is the vertical centre, so the smaller letter is set 5 px lower to sit near the
    // foot of the number. Winds, dragons and the sun, moon and cloud pass an empty letter and get
    // the first text alone.
    if (!letter.empty()) text(cr, Font::Bold, 19, 9 + w + 2, 26, letter, c, Align::Left, &halo, 3);
}

enum class Badge { Diamond, Circle, Hexagon, Square };
// Marks a group of tiles by the shape of the badge as well as by its colour, so the groups stay
// apart where colours are hard to tell. It takes the corner that cornerIndex uses, so a face gets
// one or the other.
void badge(cairo_t* cr, Badge kind, const std::string& label, const Rgba& c) {
    double x = 24, y = 22, r = 15;
    cairo_new_path(cr);
    switch (kind) {
        // The polygons get a larger corner radius than the circle, 18 and 16.2 against 15, because
        // a polygon covers less area than the circle through its corners.
        case Badge::Diamond: polygon(cr, x, y, r * 1.2, 4); break;
        case Badge::Circle: circle(cr, x, y, r); break;
        case Badge::Hexagon: polygon(cr, x, y, r * 1.08, 6, M_PI / 6); break;
        case Badge::Square: roundRect(cr, x - r, y - r, 2 * r, 2 * r, 5); break;
    }
    // The fill keeps the path, so the same shape can be outlined next; the outline keeps it too,
    // hence the new path before the label.
    fillVertical(cr, y - r, shade(c, 1.25), y + r, shade(c, 0.85));
    strokeKeep(cr, shade(c, 0.55), 1.6);
    cairo_new_path(cr);
    // Two digits use the smaller size: "9" is drawn at 18 and "10" at 15. The test counts bytes,
    // which equals characters for the digits passed here. An empty label leaves the badge free for
    // a picture.
    if (!label.empty()) text(cr, Font::Bold, label.size() > 1 ? 15 : 18, x, y, label, hex(0xffffff), Align::Center);
}

// ---- dots

void dot(cairo_t* cr, double x, double y, double r, const Rgba& c) {
    // Builds the dot from concentric discs, each painted over the previous one: coloured rim,
    // cream ring, a circle of petals, coloured core and a cream centre. The radii are fractions of
    // r, so the pattern scales.
    circle(cr, x, y, r);
    fillRadial(cr, x, y, r, shade(c, 1.3), c, x - r * 0.3, y - r * 0.3);
    // The floor keeps the rim visible on small dots: r = 14 would give 0.98 and is raised to 1.2,
    // while r = 44 gives 3.08.
    strokeKeep(cr, shade(c, 0.55), std::max(1.2, r * 0.07));
    cairo_new_path(cr);
    circle(cr, x, y, r * 0.7);
    setColor(cr, hex(0xfffaf0));
    cairo_fill(cr);
    // Only the single large dot (r = 44) passes this test; the other layouts use 25 or less, where
    // twelve petals would run into a solid ring.
    int petals = r > 30 ? 12 : 8;
    for (int i = 0; i < petals; ++i) {
        double a = i * 2 * M_PI / petals;
        // For small dots a petal reaches from 0.44 r to 0.68 r, which stays clear of the core at
        // 0.4 r and inside the cream ring at 0.7 r. Change these fractions together.
        circle(cr, x + r * 0.56 * std::cos(a), y + r * 0.56 * std::sin(a), r * (r > 30 ? 0.1 : 0.12));
    }
    setColor(cr, shade(c, 1.1));
    cairo_fill(cr);
    circle(cr, x, y, r * 0.4);
    fillRadial(cr, x, y, r * 0.4, shade(c, 1.35), shade(c, 0.9));
    cairo_new_path(cr);
    circle(cr, x, y, r * 0.14);
    setColor(cr, hex(0xfffaf0));
    cairo_fill(cr);
}

// Looks up the layout for 1 to 9 and then draws it in list order. Another number matches no case,
// leaves the list empty and draws nothing.
void drawDots(cairo_t* cr, int n) {
    struct D {
        double x, y, r;
        Rgba c;
    };
    std::vector<D> d;
    switch (n) {
        case 1: d = {{kCX, kCY, 44, kRed}}; break;
        case 2: d = {{kCX, 67, 25, kGreen}, {kCX, 132, 25, kBlue}}; break;
        case 3: d = {{31, 59, 20, kBlue}, {kCX, 99, 20, kRed}, {95, 139, 20, kGreen}}; break;
        case 4:
            d = {{37, 70, 21, kBlue}, {89, 70, 21, kGreen}, {37, 129, 21, kGreen}, {89, 129, 21, kBlue}};
            break;
        case 5:
            d = {{33, 62, 19, kBlue}, {93, 62, 19, kGreen}, {kCX, 99, 19, kRed}, {33, 137, 19, kGreen},
                 {93, 137, 19, kBlue}};
            break;
        case 6:
            d = {{40, 56, 17, kGreen}, {86, 56, 17, kGreen}, {40, 104, 17, kRed},
                 {86, 104, 17, kRed},  {40, 143, 17, kRed},  {86, 143, 17, kRed}};
            break;
        case 7:
            // Three smaller dots descend in a slant, 15 px per step, and end at y = 82 so that
            // they clear the block of four whose first row is centred at y = 113.
            d = {{28, 52, 14, kGreen}, {kCX, 67, 14, kGreen}, {98, 82, 14, kGreen}, {42, 113, 15, kRed},
                 {84, 113, 15, kRed},  {42, 147, 15, kRed},   {84, 147, 15, kRed}};
            break;
        case 8:
            // Gives columns at x = 40 and 86 and rows at y = 52, 84, 116 and 148. The rows are 32
            // apart and the dots 30 wide, so 2 px remain between them.
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 2; ++col) d.push_back({40.0 + col * 46, 52.0 + row * 32, 15, kBlue});
            break;
        case 9: {
            const Rgba rows[3] = {kBlue, kRed, kGreen};
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) d.push_back({28.0 + col * 35, 57.0 + row * 42, 16, rows[row]});
            break;
        }
    }
    for (auto& e : d) dot(cr, e.x, e.y, e.r, e.c);
}

// ---- bamboo

void stick(cairo_t* cr, double x, double y, double len, const Rgba& c, double rot = 0) {
    // (x, y) is the middle of the stick and rot turns it about that point. The width is fixed, so
    // layouts vary the length alone.
    double w = 15;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    roundRect(cr, -w / 2, -len / 2, w, len, w / 2);
    // Shades across the width in the rotated coordinates, so a leaning or lying stick keeps its
    // light and dark side relative to itself.
    setLinear(cr, -w / 2, 0, shade(c, 0.75), w / 2, 0, shade(c, 0.9));
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(c, 0.45), 1.5);
    cairo_new_path(cr);
    // bright centre line
    cairo_move_to(cr, -1, -len / 2 + 4);
    cairo_line_to(cr, -1, len / 2 - 4);
    setColor(cr, shade(c, 1.6));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    // joints at the ends and in the middle
    for (double jy : {-len / 2 + 3.5, 0.0, len / 2 - 3.5}) {
        // The joints are 1.2 px wider than the stick on both sides, which makes them stand out in
        // the silhouette. For a 54 px stick they sit at -23.5, 0 and 23.5 from the middle.
        roundRect(cr, -w / 2 - 1.2, jy - 2.2, w + 2.4, 4.4, 2.2);
        setColor(cr, shade(c, 0.5));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Paints the bird from back to front: tail, body, wing, head, crest, beak and eye, legs, then the
// perch. The order matters, because each part hides the rough end of the one it joins.
void bambooBird(cairo_t* cr) {
    const Rgba g = hex(0x1d8a4a), r = kRed;
    double cx = kCX, cy = kCY + 4;
    // tail feathers
    for (int i = 0; i < 5; ++i) {
        // Five feathers in steps of 0.28 rad. With the half turn added below they point from 0.94
        // to 2.06 rad, a fan around straight down, since y grows downwards.
        double a = -2.2 + i * 0.28;
        cairo_save(cr);
        cairo_translate(cr, cx + 8, cy + 14);
        cairo_rotate(cr, a + M_PI);
        cairo_scale(cr, 1, 0.32);
        circle(cr, 30, 0, 26);
        // Restoring before painting keeps the ellipse, because its points are already transformed,
        // but undoes the squash for the pen. Stroking under the scale would make the outline
        // thinner on two sides.
        cairo_restore(cr);
        setColor(cr, i % 2 ? r : g);
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x2b2118), 1.3);
        cairo_new_path(cr);
    }
    // body
    cairo_save(cr);
    cairo_translate(cr, cx - 8, cy + 6);
    cairo_rotate(cr, -0.5);
    cairo_scale(cr, 1.0, 0.62);
    circle(cr, 0, 0, 30);
    cairo_restore(cr);
    fillRadial(cr, cx - 14, cy, 34, hex(0x6fcf8a), g);
    strokeKeep(cr, hex(0x2b2118), 1.6);
    cairo_new_path(cr);
    // wing
    cairo_move_to(cr, cx - 22, cy + 6);
    cairo_curve_to(cr, cx - 6, cy - 6, cx + 12, cy + 2, cx + 10, cy + 18);
    cairo_curve_to(cr, cx - 4, cy + 20, cx - 16, cy + 16, cx - 22, cy + 6);
    setColor(cr, hex(0x136638));
    cairo_fill(cr);
    // head
    circle(cr, cx - 30, cy - 22, 14);
    fillRadial(cr, cx - 30, cy - 22, 14, hex(0xff8a6a), r);
    strokeKeep(cr, hex(0x2b2118), 1.6);
    cairo_new_path(cr);
    // crest
    for (int i = 0; i < 3; ++i) {
        // The feet of the three lines are 4 px apart and the tips 6 px, so the crest spreads
        // upwards.
        cairo_move_to(cr, cx - 30 + i * 4, cy - 34);
        cairo_line_to(cr, cx - 36 + i * 6, cy - 46);
    }
    setColor(cr, r);
    cairo_set_line_width(cr, 2.5);
    // The round cap stays set on this context, so the legs drawn later get round ends as well.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // beak and eye
    cairo_move_to(cr, cx - 42, cy - 25);
    cairo_line_to(cr, cx - 54, cy - 19);
    cairo_line_to(cr, cx - 41, cy - 17);
    cairo_close_path(cr);
    setColor(cr, hex(0xf0a020));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x2b2118), 1.2);
    cairo_new_path(cr);
    circle(cr, cx - 33, cy - 24, 3.2);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    circle(cr, cx - 33.5, cy - 24, 1.8);
    setColor(cr, hex(0x2b2118));
    cairo_fill(cr);
    // legs on a bamboo perch
    cairo_move_to(cr, cx - 10, cy + 22);
    cairo_line_to(cr, cx - 14, cy + 40);
    cairo_move_to(cr, cx, cy + 22);
    cairo_line_to(cr, cx - 2, cy + 40);
    setColor(cr, hex(0x8a5a2b));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // A quarter turn lays the stick flat. At a width of 15 it covers cy + 38.5 to cy + 53.5, which
    // hides the last 1.5 px of the legs ending at cy + 40.
    stick(cr, cx, cy + 46, 80, g, M_PI / 2);
}

// Accepts 1 to 9; another number draws nothing. Sticks get shorter as rows are added, 54 px for
// two rows and 38 or 36 for three, so that the rows do not touch.
void drawBamboo(cairo_t* cr, int n) {
    const Rgba g = hex(0x23924a), r = kRed, b = kBlue;
    switch (n) {
        case 1: bambooBird(cr); break;
        case 2:
            stick(cr, kCX, 68, 54, g);
            stick(cr, kCX, 131, 54, b);
            break;
        case 3:
            stick(cr, kCX, 68, 54, b);
            stick(cr, 40, 131, 54, g);
            stick(cr, 86, 131, 54, g);
            break;
        case 4:
            stick(cr, 40, 68, 54, b);
            stick(cr, 86, 68, 54, g);
            stick(cr, 40, 131, 54, g);
            stick(cr, 86, 131, 54, b);
            break;
        case 5:
            for (double x : {30.0, 96.0})
                for (double y : {68.0, 131.0}) stick(cr, x, y, 54, x < 60 ? g : b);
            stick(cr, kCX, kCY, 54, r);
            break;
        case 6:
            for (double y : {68.0, 131.0})
                for (double x : {30.0, 63.0, 96.0}) stick(cr, x, y, 54, y < 100 ? g : b);
            break;
        case 7:
            // The rows are centred at 56, 101 and 143. With sticks 38 long the gaps are 7 px under
            // the single stick and 4 px between the two rows of three.
            stick(cr, kCX, 56, 38, r);
            for (double y : {101.0, 143.0})
                for (double x : {30.0, 63.0, 96.0}) stick(cr, x, y, 38, g);
            break;
        case 8: {
            double xs[4] = {26, 50, 76, 100};
            for (int i = 0; i < 4; ++i) {
                // Neighbours lean in opposite directions. In the upper row pairs meet at the top
                // and in the lower row, with the signs swapped, at the bottom, so the tile reads
                // as an M above a W.
                stick(cr, xs[i], 70, 54, g, (i % 2 == 0) ? 0.28 : -0.28);
                stick(cr, xs[i], 130, 54, b, (i % 2 == 0) ? -0.28 : 0.28);
            }
            break;
        }
        case 9:
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    stick(cr, 30.0 + col * 33, 58.0 + row * 41, 36, col == 1 ? r : (col == 0 ? g : b));
            break;
    }
}

// ---- characters, winds, dragons

const char* kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// n must be 1 to 9, since it indexes kNumerals without a check. The numeral takes the upper half
// and the suit sign, the same on all nine tiles, the lower half.
void drawCharacter(cairo_t* cr, int n) {
    // The numeral is drawn large and emboldened (stroked in its own colour): at
    // phone size it is what tells the character tiles apart, with the corner index.
    text(cr, Font::Cjk, 68, kCX, 68, kNumerals[n - 1], kNavy, Align::Center, &kNavy, 3.2);
    // Drawn smaller and without the extra stroke, so the numeral above stays the dominant mark.
    text(cr, Font::Cjk, 56, kCX, 134, "萬", kRed);
}

// i runs from 0 to 3 in the order east, south, west, north. drawFace keeps its corner letters in
// the same order, so the two lists must change together.
void drawWind(cairo_t* cr, int i) {
    const char* g[4] = {"東", "南", "西", "北"};
    text(cr, Font::Cjk, 104, kCX, kCY + 2, g[i], kNavy);
}

// 0 is the red dragon, 1 the green one, and any other number falls through to the white one, which
// is drawn from shapes and needs no glyph.
void drawDragon(cairo_t* cr, int i) {
    if (i == 0) {
        text(cr, Font::Cjk, 112, kCX, kCY + 2, "中", kRed);
    } else if (i == 1) {
        text(cr, Font::Cjk, 102, kCX, kCY + 2, "發", kGreen);
    } else {
        // the white dragon: a blue double frame
        roundRect(cr, 20, 44, 86, 112, 8);
        strokeKeep(cr, kBlue, 7);
        cairo_new_path(cr);
        roundRect(cr, 31, 55, 64, 90, 4);
        strokeKeep(cr, kBlue, 3);
        cairo_new_path(cr);
        for (double x : {20.0, 106.0})
            for (double y : {44.0, 156.0}) {
                // Covers the four corners of the outer frame. The loop values repeat its edges, 20
                // + 86 = 106 and 44 + 112 = 156, and have to follow if the frame is moved.
                circle(cr, x, y, 6);
                setColor(cr, kBlue);
                cairo_fill(cr);
            }
    }
}

// ---- three more ordinary symbols

void sun(cairo_t* cr) {
    // Twelve rays at 30 degree steps are collected in one path. Their feet lie on a circle of
    // radius 30, and the disc of radius 31 drawn afterwards covers them.
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        double x0 = kCX + 30 * std::cos(a - 0.16), y0 = kCY + 30 * std::sin(a - 0.16);
        double x1 = kCX + 30 * std::cos(a + 0.16), y1 = kCY + 30 * std::sin(a + 0.16);
        double xt = kCX + 50 * std::cos(a), yt = kCY + 50 * std::sin(a);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, xt, yt);
        cairo_line_to(cr, x1, y1);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xf08a1a));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x9a4a08), 1.4);
    cairo_new_path(cr);
    circle(cr, kCX, kCY, 31);
    fillRadial(cr, kCX, kCY, 31, hex(0xffe26a), hex(0xe8521a), kCX - 8, kCY - 8);
    strokeKeep(cr, hex(0x9a3a08), 2);
    cairo_new_path(cr);
    circle(cr, kCX, kCY, 20);
    strokeKeep(cr, hex(0xfff2b0, 0.8), 2.5);
    cairo_new_path(cr);
}

void moon(cairo_t* cr) {
    cairo_save(cr);
    circle(cr, kCX + 2, kCY, 44);
    circle(cr, kCX + 24, kCY - 12, 38);
    // Even-odd keeps the area that lies in exactly one of the two circles: the crescent, and also
    // the part of the second circle that sticks out of the first.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // Filling just the first circle drops that unwanted second part, so the clip and this path
    // give the crescent together. The clip call has already cleared the two circles from the path.
    circle(cr, kCX + 2, kCY, 44);
    fillRadial(cr, kCX - 10, kCY, 50, hex(0x7e8fe0), hex(0x2f3d9a));
    cairo_new_path(cr);
    cairo_restore(cr);
    // outline of the crescent: draw both arcs
    cairo_save(cr);
    circle(cr, kCX + 24, kCY - 12, 38);
    // Rectangle and circle under even-odd leave everything outside the bite open, so stroking the
    // full disc next draws the outer arc and stops where the bite begins.
    cairo_rectangle(cr, 0, 0, kTileW, kTileH);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    circle(cr, kCX + 2, kCY, 44);
    strokeKeep(cr, hex(0x1b2466), 2);
    cairo_new_path(cr);
    // Ends the clip; without this the stars below would be cut off where they overlap the bite.
    cairo_restore(cr);
    star(cr, kCX + 30, kCY + 18, 11, 4.5, 5);
    star(cr, kCX + 14, kCY + 44, 7, 3, 5);
    setColor(cr, hex(0xf2b516));
    cairo_fill_preserve(cr);
    strokeKeep(cr, hex(0x8a5a08), 1.2);
    cairo_new_path(cr);
}

void cloud(cairo_t* cr) {
    auto shape = [&](double dy) {
        // Joins three circles and a bar in one path. The parts overlap, so their outlines also run
        // through the inside of the cloud.
        cairo_new_path(cr);
        circle(cr, kCX - 24, kCY + 8 + dy, 20);
        circle(cr, kCX - 2, kCY - 10 + dy, 26);
        circle(cr, kCX + 24, kCY + 4 + dy, 21);
        roundRect(cr, kCX - 44, kCY + 4 + dy, 88, 26, 13);
    };
    shape(0);
    setColor(cr, hex(0x1f5fa8));
    cairo_set_line_width(cr, 6);
    // The stroke comes before the fill on purpose. The fill then covers the lines inside the cloud
    // and the inner half of the border, leaving about 3 of the 6 px as a clean contour.
    cairo_stroke_preserve(cr);
    fillVertical(cr, kCY - 36, hex(0xe8f4ff), kCY + 30, hex(0x8ec3ee));
    cairo_new_path(cr);
    // rain lines under the cloud
    for (int i = 0; i < 4; ++i) {
        // Gives offsets of -27, -9, 9 and 27 from the centre, so the four lines are balanced under
        // the cloud.
        double x = kCX - 27 + i * 18;
        cairo_move_to(cr, x, kCY + 40);
        cairo_line_to(cr, x - 5, kCY + 56);
    }
    setColor(cr, hex(0x1f5fa8));
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    circle(cr, kCX - 8, kCY - 18, 8);
    setColor(cr, hex(0xffffff, 0.8));
    cairo_fill(cr);
}

// ---- seasons and flowers

void seasonFrame(cairo_t* cr) {
    // The nearly transparent fill lets the ivory gradient of the face show through.
    roundRect(cr, 14, 40, 98, 118, 16);
    setColor(cr, hex(0x188f86, 0.10));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kTeal, 3.2);
    cairo_new_path(cr);
    // small corner notches make the season frame recognisable by shape alone
    for (double x : {14.0, 112.0})
        for (double y : {40.0, 158.0}) {
            // A four-sided polygon on each corner of the frame. The loop values repeat the frame's
            // edges, 14 + 98 = 112 and 40 + 118 = 158.
            polygon(cr, x, y, 7, 4);
            setColor(cr, kTeal);
            cairo_fill(cr);
        }
}

// Adds a leaf to the current path without painting it, so several can share one fill and outline.
// (x, y) is the base; with rot 0 the tip points straight up, and a positive angle leans it to the
// right.
void leafShape(cairo_t* cr, double x, double y, double len, double wid, double rot) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rot);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, wid, -len * 0.3, wid, -len * 0.7, 0, -len);
    cairo_curve_to(cr, -wid, -len * 0.7, -wid, -len * 0.3, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// i runs from 0 to 3; anything else ends in the winter branch. The branches begin with an empty
// path, because the last action of seasonFrame is a fill that clears it.
void drawSeason(cairo_t* cr, int i) {
    seasonFrame(cr);
    const Rgba ink = hex(0x2b2118);
    if (i == 0) {  // spring: a sprout
        cairo_move_to(cr, kCX - 38, 140);
        cairo_curve_to(cr, kCX - 20, 124, kCX + 20, 124, kCX + 38, 140);
        cairo_close_path(cr);
        setColor(cr, hex(0x8a5a2b));
        cairo_fill_preserve(cr);
        strokeKeep(cr, ink, 1.5);
        cairo_new_path(cr);
        cairo_move_to(cr, kCX, 130);
        cairo_curve_to(cr, kCX - 2, 110, kCX + 2, 96, kCX, 78);
        setColor(cr, hex(0x2f8a3a));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        leafShape(cr, kCX, 96, 40, 16, -1.0);
        leafShape(cr, kCX, 88, 44, 17, 1.0);
        leafShape(cr, kCX, 80, 26, 10, 0.0);
        // One gradient in tile coordinates spans the three leaves, so a higher part is lighter
        // whichever leaf it belongs to.
        fillVertical(cr, 50, hex(0x9be07a), 110, hex(0x2f8a3a));
        strokeKeep(cr, hex(0x1a5a24), 1.6);
        cairo_new_path(cr);
    } else if (i == 1) {  // summer: a breaking wave
        cairo_move_to(cr, 22, 140);
        cairo_curve_to(cr, 30, 100, 60, 62, 96, 70);
        cairo_curve_to(cr, 114, 76, 110, 104, 92, 104);
        cairo_curve_to(cr, 80, 104, 76, 92, 86, 88);
        cairo_curve_to(cr, 72, 84, 58, 100, 66, 120);
        cairo_curve_to(cr, 72, 134, 90, 138, 104, 140);
        cairo_close_path(cr);
        fillVertical(cr, 64, hex(0x7fd0f5), 140, hex(0x1f6fb8));
        strokeKeep(cr, hex(0x123f70), 2);
        cairo_new_path(cr);
        for (int k = 0; k < 3; ++k) {
            // Foam drops that run up the crest to the left and shrink from 3.5 to 2.9 and 2.3.
            circle(cr, 96 - k * 9, 70 - k * 2, 3.5 - k * 0.6);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
        }
        cairo_move_to(cr, 22, 148);
        // A curve starts where the previous one ended, so the ends at 44, 66, 88 and 110 form one
        // continuous ripple from x = 22.
        for (int k = 0; k < 4; ++k) cairo_curve_to(cr, 28 + k * 22, 142, 36 + k * 22, 154, 44 + k * 22, 148);
        setColor(cr, hex(0x1f6fb8));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else if (i == 2) {  // autumn: a maple leaf
        cairo_save(cr);
        cairo_translate(cr, kCX, kCY + 6);
        cairo_new_path(cr);
        const int pts = 11;
        double rs[pts] = {52, 24, 40, 18, 44, 28, 44, 18, 40, 24, 52};
        (void)rs;
        // lobed outline from polar samples
        for (int k = 0; k <= 40; ++k) {
            // Samples the angle from -1.3 pi to 0.3 pi, with straight up at k = 20. The 0.4 pi
            // left out at the bottom is closed by the two points at y = 10, where the stalk
            // passes.
            double a = -M_PI / 2 + (k - 20) * (M_PI * 0.8 / 20);
            double lobe = std::pow(std::fabs(std::cos(a * 2.5 + M_PI / 2 * 0)), 0.6);
            // The radius swings between 22 in the notches and 50 at the tips. The power of 0.6
            // raises the values between 0 and 1, which makes the lobes broad and the notches
            // narrow.
            double rr = 22 + 28 * lobe;
            double px = rr * std::cos(a), py = rr * std::sin(a);
            if (k == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_line_to(cr, 6, 10);
        cairo_line_to(cr, -6, 10);
        cairo_close_path(cr);
        fillVertical(cr, -50, hex(0xf5a623), 10, hex(0xc8321a));
        strokeKeep(cr, hex(0x6e1a0a), 2);
        cairo_new_path(cr);
        // The stalk and veins are drawn after the leaf in coordinates centred on it. The vertical
        // line runs down to 40, past the lower edge of the leaf, and so doubles as the stalk.
        cairo_move_to(cr, 0, 40);
        cairo_line_to(cr, 0, -40);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, -30, -24);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 30, -24);
        setColor(cr, hex(0x6e1a0a));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else {  // winter: a snowflake
        for (int k = 0; k < 6; ++k) {
            // Six arms at 60 degree steps, the first pointing up.
            double a = k * M_PI / 3 - M_PI / 2;
            double ex = kCX + 46 * std::cos(a), ey = kCY + 46 * std::sin(a);
            cairo_move_to(cr, kCX, kCY);
            cairo_line_to(cr, ex, ey);
            for (double f : {0.5, 0.75}) {
                // The side twigs start at half and three quarters of the arm, 23 and 34.5 px from
                // the centre, and leave it 0.7 rad to either side.
                double bx = kCX + 46 * f * std::cos(a), by = kCY + 46 * f * std::sin(a);
                for (double side : {-0.7, 0.7}) {
                    cairo_move_to(cr, bx, by);
                    cairo_line_to(cr, bx + 14 * std::cos(a + side), by + 14 * std::sin(a + side));
                }
            }
        }
        setColor(cr, hex(0x123f70));
        cairo_set_line_width(cr, 8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Keeps the path for a second, narrower stroke on top. 8 px of dark under 4.5 px of light
        // leaves an edge of 1.75 px on both sides, which outlines the lines without a separate
        // shape.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0x6cc0f0));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke(cr);
        polygon(cr, kCX, kCY, 9, 6);
        setColor(cr, hex(0xffffff));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x123f70), 2);
        cairo_new_path(cr);
    }
    badge(cr, Badge::Diamond, std::to_string(i + 1), kTeal);
}

void flowerFrame(cairo_t* cr) {
    // scalloped round medallion
    cairo_new_path(cr);
    const int n = 14;
    for (int k = 0; k < n; ++k) {
        double a = k * 2 * M_PI / n;
        // Neighbouring circles are about 20.5 px apart and 22 px wide, so they overlap and the
        // scalloped edge has no gaps.
        circle(cr, kCX + 46 * std::cos(a), kCY + 46 * std::sin(a), 11);
    }
    circle(cr, kCX, kCY, 46);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    setColor(cr, kPink);
    cairo_set_line_width(cr, 5);
    // As with the cloud, the border is stroked first and the fill then hides the inner arcs. The
    // winding rule makes the overlapping circles count as one area.
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffe3ef));
    cairo_fill(cr);
}

void drawFlower(cairo_t* cr, int i) {
    flowerFrame(cr);
    const Rgba ink = hex(0x5a1030);
    auto petalRing = [&](int n, double dist, double rx, double ry, const Rgba& a, const Rgba& b, double rot0) {
        // Places n ellipses at even angles around the centre, with rx along the radius and ry
        // across it. Petals are painted one by one, so each overlaps the one before.
        for (int k = 0; k < n; ++k) {
            double ang = rot0 + k * 2 * M_PI / n;
            cairo_save(cr);
            cairo_translate(cr, kCX + dist * std::cos(ang), kCY + dist * std::sin(ang));
            cairo_rotate(cr, ang);
            cairo_scale(cr, rx, ry);
            circle(cr, 0, 0, 1);
            cairo_restore(cr);
            // The gradient is centred on the flower, not on the petal, and reaches the petal tips.
            // For the plum blossom that is 20 + 18 = 38, so colour a lies at the heart and b at
            // the tips.
            fillRadial(cr, kCX, kCY, dist + rx, a, b);
            strokeKeep(cr, ink, 1.3);
            cairo_new_path(cr);
        }
    };
    if (i == 0) {  // plum blossom
        // Starting at -pi / 2 puts the first petal at the top, which makes the flower symmetrical
        // about the vertical axis.
        petalRing(5, 20, 18, 17, hex(0xffd0e0), hex(0xe0357a), -M_PI / 2);
        circle(cr, kCX, kCY, 8);
        setColor(cr, hex(0xf5c518));
        cairo_fill(cr);
        for (int k = 0; k < 10; ++k) {
            double a = k * M_PI / 5;
            circle(cr, kCX + 13 * std::cos(a), kCY + 13 * std::sin(a), 2);
        }
        setColor(cr, hex(0x8a3a08));
        cairo_fill(cr);
    } else if (i == 1) {  // orchid
        petalRing(3, 22, 24, 11, hex(0xf0d8ff), hex(0x8a3ac8), -M_PI / 2);
        // Two petals at half a turn from each other, painted over the three long ones; the yellow
        // centre then covers where they meet.
        petalRing(2, 14, 16, 9, hex(0xe8c0ff), hex(0x6a1fa8), M_PI / 2 - 0.8);
        circle(cr, kCX, kCY + 4, 7);
        setColor(cr, hex(0xffe066));
        cairo_fill_preserve(cr);
        strokeKeep(cr, ink, 1.2);
        cairo_new_path(cr);
    } else if (i == 2) {  // chrysanthemum
        petalRing(18, 26, 15, 4.5, hex(0xfff2a0), hex(0xe88a0a), 0);
        // The inner ring is turned by 0.25 rad so that its petals do not line up with the outer
        // ones, and comes second so that it lies on top.
        petalRing(12, 14, 10, 4, hex(0xfff8c8), hex(0xf0a020), 0.25);
        circle(cr, kCX, kCY, 7);
        setColor(cr, hex(0xb85a08));
        cairo_fill(cr);
    } else {  // lotus
        double base = kCY + 26;
        for (int k = -2; k <= 2; ++k) {
            cairo_save(cr);
            cairo_translate(cr, kCX, base);
            // Five equal petals turn about the same base point, from -0.84 to 0.84 rad. They are
            // painted from left to right, so the rightmost is on top.
            cairo_rotate(cr, k * 0.42);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 18, -14, 14, -40, 0, -54);
            cairo_curve_to(cr, -14, -40, -18, -14, 0, 0);
            cairo_close_path(cr);
            cairo_restore(cr);
            // Runs after the restore, so the gradient stays vertical on the tile and does not tilt
            // with the petal.
            fillVertical(cr, base - 54, hex(0xffd6e8), base, hex(0xe0508a));
            strokeKeep(cr, ink, 1.4);
            cairo_new_path(cr);
        }
        cairo_move_to(cr, kCX - 36, base + 4);
        cairo_curve_to(cr, kCX - 20, base + 16, kCX + 20, base + 16, kCX + 36, base + 4);
        cairo_curve_to(cr, kCX + 20, base + 8, kCX - 20, base + 8, kCX - 36, base + 4);
        setColor(cr, hex(0x2f8a3a));
        cairo_fill_preserve(cr);
        strokeKeep(cr, hex(0x1a5a24), 1.4);
        cairo_new_path(cr);
    }
    badge(cr, Badge::Circle, std::to_string(i + 1), kPink);
}

// ---- the bee

void honeycomb(cairo_t* cr, double x0, double y0, double w, double h, double r, const Rgba& c) {
    // The clip cuts the pattern to the given rectangle. It narrows whatever clip the caller has
    // set, which is how drawBeeFace gets rounded corners.
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, w, h);
    cairo_clip(cr);
    // Spacing of a hexagon grid with corner radius r: r = 12 gives columns 20.8 px and rows 18 px
    // apart.
    double dx = r * std::sqrt(3.0), dy = r * 1.5;
    int row = 0;
    // Odd rows shift by half a column so that the cells interlock, and both loops run past the far
    // edges to leave no empty strip. Cells are drawn at 0.92 r, which keeps a gap between
    // neighbours.
    for (double y = y0; y < y0 + h + r; y += dy, ++row)
        for (double x = x0 + (row % 2 ? dx / 2 : 0); x < x0 + w + r; x += dx) polygon(cr, x, y, r * 0.92, 6);
    setColor(cr, c);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawBeeFace(cairo_t* cr) {
    cairo_save(cr);
    roundRect(cr, 8, 40, 110, 120, 12);
    cairo_clip(cr);
    honeycomb(cr, 8, 40, 110, 120, 12, hex(0xe0a020, 0.45));
    cairo_restore(cr);
    sym::bee(cr, kCX + 2, kCY, 104);
    // The empty label leaves room for the small bee, which is drawn on the badge's own centre at
    // (24, 22). Moving the badge means moving that bee.
    badge(cr, Badge::Hexagon, "", kAmber);
    sym::bee(cr, 24, 22, 24);
}

// ---- twenty extra symbols for preset values 47..66

void extraShape(cairo_t* cr, int k) {
    // k runs from 0 to 19; another number draws nothing but leaves the tile usable.
    const double cx = kCX, cy = kCY + 2;
    const Rgba ink = hex(0x2b2118);
    auto finish = [&](const Rgba& a, const Rgba& b) {
        // finish paints the path that a case has just built: a gradient lit from the upper left,
        // then an outline, then a cleared path. Details have to be drawn after it, or the fill
        // would cover them. The round join stays set for later strokes on this tile.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillRadial(cr, cx - 10, cy - 14, 64, a, b);
        strokeKeep(cr, ink, 2.2);
        cairo_new_path(cr);
    };
    cairo_new_path(cr);
    switch (k) {
        case 0:
            heart(cr, cx, cy, 86);
            finish(hex(0xff8a8a), hex(0xc8102e));
            break;
        case 1:  // a pennant on its pole (not a star: the star is the combo tile)
            cairo_move_to(cr, cx - 24, cy - 40);
            cairo_curve_to(cr, cx, cy - 50, cx + 16, cy - 26, cx + 44, cy - 32);
            cairo_curve_to(cr, cx + 30, cy - 14, cx + 34, cy - 2, cx + 40, cy + 6);
            cairo_curve_to(cr, cx + 14, cy + 10, cx, cy - 12, cx - 24, cy - 4);
            cairo_close_path(cr);
            finish(hex(0xff9a7a), hex(0xd0301a));
            // The pole is painted after the pennant, so it hides the straight edge of the cloth.
            roundRect(cr, cx - 32, cy - 46, 8, 94, 4);
            setColor(cr, hex(0x8a5a2b));
            cairo_fill_preserve(cr);
            strokeKeep(cr, ink, 2);
            cairo_new_path(cr);
            circle(cr, cx - 28, cy - 48, 6);
            setColor(cr, hex(0xf2b516));
            cairo_fill_preserve(cr);
            strokeKeep(cr, ink, 1.5);
            cairo_new_path(cr);
            break;
        case 2:  // gem
            cairo_move_to(cr, cx - 40, cy - 14);
            cairo_line_to(cr, cx - 22, cy - 36);
            cairo_line_to(cr, cx + 22, cy - 36);
            cairo_line_to(cr, cx + 40, cy - 14);
            cairo_line_to(cr, cx, cy + 40);
            cairo_close_path(cr);
            finish(hex(0xc8fbff), hex(0x1aa8c8));
            // Facet lines go over the finished gem; they reuse its corner points, so both must be
            // edited together.
            cairo_move_to(cr, cx - 40, cy - 14);
            cairo_line_to(cr, cx + 40, cy - 14);
            cairo_move_to(cr, cx - 14, cy - 14);
            cairo_line_to(cr, cx, cy + 40);
            cairo_line_to(cr, cx + 14, cy - 14);
            setColor(cr, hex(0x0a5a70));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
            break;
        case 3:
            polygon(cr, cx, cy + 6, 48, 3);
            finish(hex(0xb8f0a0), hex(0x2f9a2f));
            break;
        case 4:
            polygon(cr, cx, cy, 42, 6);
            finish(hex(0xe0c8ff), hex(0x7a3ac8));
            polygon(cr, cx, cy, 24, 6);
            strokeKeep(cr, hex(0xffffff, 0.7), 3);
            cairo_new_path(cr);
            break;
        case 5:  // clover
            for (int i = 0; i < 4; ++i) {
                double a = i * M_PI / 2 + M_PI / 4;
                // The centres are 18 px out and about 25.5 px from their neighbours, less than the
                // 34 px diameter, so the four leaves overlap in the middle.
                circle(cr, cx + 18 * std::cos(a), cy - 6 + 18 * std::sin(a), 17);
            }
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            finish(hex(0x9ae07a), hex(0x1f7a2a));
            cairo_move_to(cr, cx, cy + 10);
            cairo_curve_to(cr, cx + 4, cy + 28, cx + 12, cy + 36, cx + 20, cy + 44);
            setColor(cr, hex(0x1f7a2a));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            break;
        case 6:  // spade
            cairo_save(cr);
            cairo_translate(cr, cx, cy - 4);
            // A negative y scale turns the heart upside down. The stem is added to the same path
            // after the restore, so both are filled and outlined as one.
            cairo_scale(cr, 1, -1);
            heart(cr, 0, 0, 80);
            cairo_restore(cr);
            cairo_move_to(cr, cx, cy + 14);
            cairo_line_to(cr, cx + 14, cy + 42);
            cairo_line_to(cr, cx - 14, cy + 42);
            cairo_close_path(cr);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            finish(hex(0x6a7a90), hex(0x1b2a49));
            break;
        case 7:  // drop
            cairo_move_to(cr, cx, cy - 46);
            cairo_curve_to(cr, cx + 14, cy - 20, cx + 34, cy, cx + 34, cy + 16);
            cairo_curve_to(cr, cx + 34, cy + 36, cx + 18, cy + 46, cx, cy + 46);
            cairo_curve_to(cr, cx - 18, cy + 46, cx - 34, cy + 36, cx - 34, cy + 16);
            cairo_curve_to(cr, cx - 34, cy, cx - 14, cy - 20, cx, cy - 46);
            cairo_close_path(cr);
            finish(hex(0xbfe6ff), hex(0x1a6fd0));
            break;
        case 8:  // lightning
            cairo_move_to(cr, cx + 10, cy - 48);
            cairo_line_to(cr, cx - 28, cy + 6);
            cairo_line_to(cr, cx - 2, cy + 6);
            cairo_line_to(cr, cx - 12, cy + 48);
            cairo_line_to(cr, cx + 28, cy - 8);
            cairo_line_to(cr, cx + 2, cy - 8);
            cairo_close_path(cr);
            finish(hex(0xfff07a), hex(0xf0a010));
            break;
        case 9:
            sym::musicNote(cr, cx, cy, 96, hex(0x1b2a49));
            break;
        case 10:  // umbrella
            cairo_move_to(cr, cx - 44, cy - 2);
            cairo_curve_to(cr, cx - 40, cy - 50, cx + 40, cy - 50, cx + 44, cy - 2);
            // Draws the scalloped lower edge from right to left. Four steps of 22 px lead from cx
            // + 44 to cx - 44, back to where the dome began.
            for (int i = 0; i < 4; ++i)
                cairo_curve_to(cr, cx + 44 - i * 22 - 6, cy - 10, cx + 44 - i * 22 - 16, cy - 10, cx + 22 - i * 22,
                               cy - 2);
            cairo_close_path(cr);
            finish(hex(0xffb0d0), hex(0xb0206a));
            cairo_move_to(cr, cx, cy - 2);
            cairo_line_to(cr, cx, cy + 36);
            cairo_arc_negative(cr, cx - 8, cy + 36, 8, 0, M_PI);
            setColor(cr, ink);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            break;
        case 11:  // crown
            cairo_move_to(cr, cx - 40, cy + 26);
            cairo_line_to(cr, cx - 44, cy - 24);
            cairo_line_to(cr, cx - 20, cy - 2);
            cairo_line_to(cr, cx, cy - 36);
            cairo_line_to(cr, cx + 20, cy - 2);
            cairo_line_to(cr, cx + 44, cy - 24);
            cairo_line_to(cr, cx + 40, cy + 26);
            cairo_close_path(cr);
            finish(hex(0xffe98a), hex(0xd98a0a));
            for (double x : {-24.0, 0.0, 24.0}) circle(cr, cx + x, cy + 14, 5);
            setColor(cr, kRed);
            cairo_fill(cr);
            break;
        case 12:  // shell / fan
            cairo_move_to(cr, cx, cy + 36);
            cairo_arc(cr, cx, cy + 36, 52, M_PI * 1.12, M_PI * 1.88);
            cairo_close_path(cr);
            finish(hex(0xffd8c0), hex(0xe86a40));
            for (int i = 1; i < 6; ++i) {
                // Divides the arc of 0.76 pi into six equal sectors; the five ribs are the inner
                // borders. They start from the same point and end on the same radius as the fan.
                double a = M_PI * 1.12 + i * (M_PI * 0.76 / 6);
                cairo_move_to(cr, cx, cy + 36);
                cairo_line_to(cr, cx + 52 * std::cos(a), cy + 36 + 52 * std::sin(a));
            }
            setColor(cr, hex(0x8a2a10));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        case 13:  // fish
            cairo_move_to(cr, cx - 40, cy);
            cairo_curve_to(cr, cx - 20, cy - 30, cx + 16, cy - 30, cx + 24, cy);
            cairo_curve_to(cr, cx + 16, cy + 30, cx - 20, cy + 30, cx - 40, cy);
            cairo_close_path(cr);
            cairo_move_to(cr, cx + 20, cy);
            cairo_line_to(cr, cx + 46, cy - 22);
            cairo_line_to(cr, cx + 46, cy + 22);
            cairo_close_path(cr);
            // Body and tail overlap by a few pixels and run in the same direction, so under the
            // winding rule the overlap stays filled. Even-odd would leave a hole there.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            finish(hex(0x9af0e0), hex(0x13907e));
            circle(cr, cx - 24, cy - 6, 4);
            setColor(cr, ink);
            cairo_fill(cr);
            break;
        case 14:  // butterfly
            for (int sgn = -1; sgn <= 1; sgn += 2) {
                cairo_save(cr);
                cairo_translate(cr, cx + sgn * 20, cy - 14);
                // Scales a unit circle to the size of a wing; the restore before painting keeps
                // the outline even.
                cairo_scale(cr, 20, 24);
                circle(cr, 0, 0, 1);
                cairo_restore(cr);
                cairo_save(cr);
                cairo_translate(cr, cx + sgn * 16, cy + 20);
                cairo_scale(cr, 14, 16);
                circle(cr, 0, 0, 1);
                cairo_restore(cr);
            }
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            finish(hex(0xb8e4ff), hex(0x1f6fd0));
            roundRect(cr, cx - 4, cy - 34, 8, 66, 4);
            setColor(cr, ink);
            cairo_fill(cr);
            break;
        case 15:  // mushroom
            cairo_move_to(cr, cx - 46, cy);
            cairo_curve_to(cr, cx - 44, cy - 50, cx + 44, cy - 50, cx + 46, cy);
            cairo_close_path(cr);
            finish(hex(0xff8a70), hex(0xc8201a));
            for (auto [x, y, r] : {std::tuple{-22.0, -14.0, 7.0}, {6.0, -26.0, 6.0}, {26.0, -8.0, 6.0}}) {
                circle(cr, cx + x, cy + y, r);
                setColor(cr, hex(0xffffff));
                cairo_fill(cr);
            }
            // The stem comes after the cap and covers the middle of its lower edge.
            roundRect(cr, cx - 14, cy, 28, 38, 8);
            setColor(cr, hex(0xfff2dc));
            cairo_fill_preserve(cr);
            strokeKeep(cr, ink, 2.2);
            cairo_new_path(cr);
            break;
        case 16:  // cherries
            cairo_move_to(cr, cx - 18, cy + 14);
            cairo_curve_to(cr, cx - 12, cy - 16, cx, cy - 36, cx + 10, cy - 44);
            cairo_move_to(cr, cx + 20, cy + 20);
            cairo_curve_to(cr, cx + 20, cy - 8, cx + 14, cy - 30, cx + 10, cy - 44);
            setColor(cr, hex(0x2f7a2a));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // The cherries are painted over the stalks, whose lower ends lie inside them and so
            // need no finishing.
            circle(cr, cx - 20, cy + 24, 18);
            circle(cr, cx + 20, cy + 30, 18);
            finish(hex(0xff7a8a), hex(0xa80a2a));
            break;
        case 17:  // bell
            cairo_move_to(cr, cx - 38, cy + 26);
            cairo_curve_to(cr, cx - 26, cy + 14, cx - 34, cy - 38, cx, cy - 38);
            cairo_curve_to(cr, cx + 34, cy - 38, cx + 26, cy + 14, cx + 38, cy + 26);
            cairo_close_path(cr);
            finish(hex(0xfff0a0), hex(0xc8900a));
            circle(cr, cx, cy + 32, 9);
            circle(cr, cx, cy - 42, 6);
            setColor(cr, hex(0x8a5a08));
            cairo_fill(cr);
            break;
        case 18:  // house
            cairo_move_to(cr, cx, cy - 44);
            cairo_line_to(cr, cx + 44, cy - 4);
            cairo_line_to(cr, cx + 32, cy - 4);
            cairo_line_to(cr, cx + 32, cy + 40);
            cairo_line_to(cr, cx - 32, cy + 40);
            cairo_line_to(cr, cx - 32, cy - 4);
            cairo_line_to(cr, cx - 44, cy - 4);
            cairo_close_path(cr);
            finish(hex(0xf0c898), hex(0xa0622a));
            roundRect(cr, cx - 10, cy + 12, 20, 28, 3);
            setColor(cr, hex(0x5a3214));
            cairo_fill(cr);
            break;
        case 19:  // key
            circle(cr, cx - 20, cy - 18, 22);
            circle(cr, cx - 20, cy - 18, 9);
            // Even-odd turns the smaller circle into the hole of the key's bow. The rule stays on
            // the context, so it is set back right after the fill.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            finish(hex(0xe0e8f0), hex(0x6a7a8a));
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_move_to(cr, cx - 6, cy - 4);
            cairo_line_to(cr, cx + 36, cy + 38);
            cairo_move_to(cr, cx + 22, cy + 24);
            cairo_line_to(cr, cx + 12, cy + 34);
            cairo_move_to(cr, cx + 30, cy + 32);
            cairo_line_to(cr, cx + 20, cy + 42);
            setColor(cr, ink);
            cairo_set_line_width(cr, 11);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            // Same two-stroke method as the snowflake: 11 px dark under 6 px light leaves a 2.5 px
            // edge around the shaft and its teeth.
            cairo_stroke_preserve(cr);
            setColor(cr, hex(0xa8b4c0));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            break;
    }
}

// ---- special faces

void wrapBand(cairo_t* cr, double x, double y, double w, double h, const Rgba& c, double alpha) {
    // The radius is 0.4 of the shorter side, 6.8 px for a 17 px band. The longer side decides
    // below which way the shading and the stitching run.
    roundRect(cr, x, y, w, h, std::min(w, h) / 2.5);
    bool vertical = h > w;
    if (vertical)
        setLinear(cr, x, 0, shade(c, 1.25), x + w, 0, shade(c, 0.7));
    else
        setLinear(cr, 0, y, shade(c, 1.25), 0, y + h, shade(c, 0.7));
    // Collects fill, edge and stitching in a group that is painted once with alpha. Painting each
    // part with alpha instead would let the fill shine through the edge and the stitches. The path
    // and the source set above stay valid inside the group.
    cairo_push_group(cr);
    cairo_fill_preserve(cr);
    strokeKeep(cr, shade(c, 0.45), 1.6);
    cairo_new_path(cr);
    // stitching along the band
    if (vertical) {
        cairo_move_to(cr, x + w / 2, y + 6);
        cairo_line_to(cr, x + w / 2, y + h - 6);
    } else {
        cairo_move_to(cr, x + 6, y + h / 2);
        cairo_line_to(cr, x + w - 6, y + h / 2);
    }
    // 5 px stitches with 4 px gaps.
    double dash[2] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, hex(0xffe9a8, 0.95));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

enum class Side { Left, Right, Top, Bottom };
const Rgba kRibbon = hex(0xb8246a);

// The band rectangle of one side of a wrapped tile face (face at origin).
void bandRect(Side s, double fw, double fh, double& x, double& y, double& w, double& h) {
    // The left and top bands stop short of the corner index so that a wrapped
    // tile still shows what it is.
    const double t = 17, m = 5, indexH = 40, indexW = 52;
    // The right and bottom bands run along the whole side, while the left one starts at y = 40 and
    // the top one at x = 52. For a face 100 wide the top band is 100 - 2 - 52 = 46 long and ends
    // at 98.
    switch (s) {
        case Side::Left: x = m, y = indexH, w = t, h = fh - 2 - indexH; break;
        case Side::Right: x = fw - m - t, y = 2, w = t, h = fh - 4; break;
        case Side::Top: x = indexW, y = m, w = fw - 2 - indexW, h = t; break;
        case Side::Bottom: x = 2, y = fh - m - t, w = fw - 4, h = t; break;
    }
}

CanvasPtr wrapPiece(Side s, bool closed) {
    // The canvas has the size of an ordinary tile although the band fills a small part of it, so a
    // piece is laid over a tile at the same position with no offset of its own.
    auto c = std::make_unique<Canvas>(kTileW, kTileH);
    cairo_t* cr = c->cr();
    double x = 0, y = 0, w = 0, h = 0;
    bandRect(s, kFaceW, kFaceH, x, y, w, h);
    if (closed) {
        wrapBand(cr, x, y, w, h, kRibbon, 1.0);
    } else {
        // a cut ribbon: two short ends, curled back
        bool vertical = h > w;
        // Must stay larger than the band's thickness of 17: wrapBand takes the longer side as the
        // direction, so a shorter stub would be shaded and stitched the wrong way round.
        double stub = 24;
        if (vertical) {
            wrapBand(cr, x, y, w, stub, kRibbon, 0.9);
            // Set back from the far end by its own length, so the two stubs end exactly where the
            // closed band does.
            wrapBand(cr, x, y + h - stub, w, stub, kRibbon, 0.9);
        } else {
            wrapBand(cr, x, y, stub, h, kRibbon, 0.9);
            wrapBand(cr, x + w - stub, y, stub, h, kRibbon, 0.9);
        }
    }
    return c;
}

CanvasPtr wrapOverlay(bool isDouble) {
    auto c = std::make_unique<Canvas>(kTileW, kTileH);
    cairo_t* cr = c->cr();
    Rgba col = isDouble ? hex(0x5a2ab0) : hex(0x1a7ad0);
    roundRect(cr, 1, 1, kFaceW - 2, kFaceH - 2, kRadius);
    setColor(cr, mix(col, hex(0xffffff), 0.5));
    // The group lets the tint be laid on at a quarter strength, so the face below stays readable.
    cairo_push_group(cr);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.25);
    // A single wrap closes left and right; a double wrap adds top and bottom. The sides use the
    // same rectangles as the separate pieces.
    std::vector<Side> sides = {Side::Left, Side::Right};
    if (isDouble) {
        sides.push_back(Side::Top);
        sides.push_back(Side::Bottom);
    }
    for (Side s : sides) {
        double x = 0, y = 0, w = 0, h = 0;
        bandRect(s, kFaceW, kFaceH, x, y, w, h);
        wrapBand(cr, x, y, w, h, col, 0.75);
    }
    Rgba white = hex(0xffffff);
    text(cr, Font::Bold, 30, kFaceW / 2.0, kFaceH / 2.0, isDouble ? "x2" : "x1", white, Align::Center, &col, 5);
    return c;
}

CanvasPtr lockMark() {
    auto c = std::make_unique<Canvas>(kTileW, kTileH);
    cairo_t* cr = c->cr();
    // Upper right corner, opposite the corner index, on a canvas of tile size so that it overlays
    // like the wrap pieces.
    circle(c->cr(), 104, 24, 18);
    setColor(cr, hex(0xffffff, 0.85));
    cairo_fill_preserve(cr);
    strokeKeep(cr, kRibbon, 2.5);
    cairo_new_path(cr);
    sym::padlock(cr, 104, 22, 28, hex(0xf0b020));
    return c;
}

CanvasPtr hintGlow() {
    const int pad = 18;
    // The glow lies outside the tile, so this canvas is larger by the margin on all four sides.
    // Whoever places it must shift it up and left by 18 px at full size.
    auto c = std::make_unique<Canvas>(kTileW + 2 * pad, kTileH + 2 * pad);
    cairo_t* cr = c->cr();
    for (int i = 14; i >= 1; --i) {
        // Rings lie 1.3 px apart and are 2.6 px wide, so they blend into each other. The outermost
        // is 18.2 px out with alpha 0.06, the innermost 1.3 px out with 0.06 + 0.02 * 13 = 0.32.
        double g = i * 1.3;
        roundRect(cr, pad - g, pad - g, kTileW + 2 * g, kTileH + 2 * g, kRadius + g);
        setColor(cr, hex(0xffd23a, 0.06 + 0.02 * (14 - i)));
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
    }
    roundRect(cr, pad - 1, pad - 1, kTileW + 2, kTileH + 2, kRadius + 1);
    setColor(cr, hex(0xfff2a0, 0.95));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    return c;
}

CanvasPtr tutPointer() {
    auto c = std::make_unique<Canvas>(96, 96);
    sym::pointerHand(c->cr(), 54, 54, 78);
    return c;
}

CanvasPtr stoneWall() {
    auto c = newTile(kStone);
    cairo_t* cr = c->cr();
    cairo_save(cr);
    // The clip keeps the bricks off the rim, so the bevel of the stone body stays visible, and
    // trims the bricks that run over the edges.
    roundRect(cr, 6, 6, kFaceW - 12, kFaceH - 12, kRadius - 4);
    cairo_clip(cr);
    const double bh = 26;
    int row = 0;
    for (double y = 6; y < kFaceH; y += bh, ++row) {
        // Odd rows begin half a brick further left, which staggers the joints and still fills the
        // row from its left edge.
        double off = (row % 2) ? -22 : 0;
        for (double x = 6 + off; x < kFaceW; x += 44) {
            // A brick takes 41 of the 44 px step and 23 of the 26 px row, leaving joints of 3 px.
            roundRect(cr, x + 1.5, y + 1.5, 41, bh - 3, 5);
            // The shade depends on the position instead of a random number, so repeated runs give
            // the same picture. The first brick at (6, 6) gives 42 + 18 = 60, remainder 9, and t =
            // 0.53.
            double t = std::fmod(x * 7 + y * 3, 17.0) / 17.0;
            fillVertical(cr, y, mix(hex(0xbab5ab), hex(0xa39e94), t), y + bh, mix(hex(0x8a857c), hex(0x7a756c), t));
            strokeKeep(cr, hex(0x4a4640), 1.6);
            cairo_new_path(cr);
            cairo_move_to(cr, x + 4, y + 4);
            cairo_line_to(cr, x + 38, y + 4);
            setColor(cr, hex(0xffffff, 0.3));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    return c;
}

CanvasPtr goldTile() {
    auto c = newTile(kGold);
    cairo_t* cr = c->cr();
    // radiating shine
    cairo_save(cr);
    roundRect(cr, 4, 4, kFaceW - 8, kFaceH - 8, kRadius - 3);
    cairo_clip(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        cairo_move_to(cr, kCX, kCY);
        // The rays are 120 px long on purpose, more than the face needs, and the clip trims them
        // to the rounded face.
        cairo_line_to(cr, kCX + 120 * std::cos(a - 0.12), kCY + 120 * std::sin(a - 0.12));
        cairo_line_to(cr, kCX + 120 * std::cos(a + 0.12), kCY + 120 * std::sin(a + 0.12));
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xffffff, 0.22));
    // A single fill for the twelve rays, so the white does not build up where they meet in the
    // centre.
    cairo_fill(cr);
    cairo_restore(cr);
    sym::ingot(cr, kCX, kCY - 4, 96);
    text(cr, Font::Cjk, 34, kCX, 144, "金", hex(0x7a4a06));
    sym::sparkle(cr, 28, 40, 24, hex(0xffffff));
    sym::sparkle(cr, 100, 66, 16, hex(0xffffff));
    sym::sparkle(cr, 96, 146, 14, hex(0xffffff));
    return c;
}

// Puts one symbol on a tinted body. The plain function pointer fixes a common signature, and the
// small adapters below fit the different symbol functions to it.
CanvasPtr itemTile(const Rgba& tint, void (*draw)(cairo_t*, double, double, double)) {
    auto c = newTile(tinted(tint));
    draw(c->cr(), kCX, kFaceH / 2.0 + 2, 100);
    return c;
}

// The adapters express their shifts as fractions of s, so they hold at another size. At s = 100
// the bomb moves 6 px left and 2 px down.
void drawStarSym(cairo_t* cr, double cx, double cy, double s) {
    sym::goldStar(cr, cx, cy, s * 0.95);
    sym::sparkle(cr, cx + s * 0.38, cy - s * 0.36, s * 0.2, hex(0xffffff));
}
void drawBombSym(cairo_t* cr, double cx, double cy, double s) { sym::bomb(cr, cx - s * 0.06, cy + s * 0.02, s); }
void drawTimeSym(cairo_t* cr, double cx, double cy, double s) { sym::stopwatch(cr, cx - s * 0.04, cy, s, true); }
void drawBulbSym(cairo_t* cr, double cx, double cy, double s) { sym::bulb(cr, cx, cy + s * 0.02, s); }
void drawJarSym(cairo_t* cr, double cx, double cy, double s) { sym::honeyJar(cr, cx, cy + s * 0.04, s, true); }

CanvasPtr bearTile(int cols, int rows, const Rgba& bodyColour) {
    auto c = newTile(kIvory, cols, rows);
    cairo_t* cr = c->cr();
    double fw = c->width() - kDepthX, fh = c->height() - kDepthY;
    // Limits the bear by width or by 85% of the height, whichever is smaller, so the same code
    // serves ordinary and large tiles. A face of 100 by 100 gives 85.
    double s = std::min(fw, fh * 0.85);
    // a soft spotlight behind the bear
    circle(cr, fw / 2, fh / 2, s * 0.42);
    // Fades to the same colour with alpha 0, so the spotlight ends without a visible edge.
    fillRadial(cr, fw / 2, fh / 2, s * 0.42, hex(0xfff0c8, 0.9), hex(0xfff0c8, 0.0));
    cairo_new_path(cr);
    sym::gummyBear(cr, fw / 2, fh / 2 + s * 0.02, s * 0.95, bodyColour);
    return c;
}

CanvasPtr honeyBag() {
    const int cols = 6, rows = 4;
    auto c = newTile(kWood, cols, rows);
    cairo_t* cr = c->cr();
    double fw = c->width() - kDepthX, fh = c->height() - kDepthY;
    cairo_save(cr);
    roundRect(cr, 4, 4, fw - 8, fh - 8, kRadius - 3);
    cairo_clip(cr);
    // The pattern is clipped to an inset rounded area, which keeps it off the rim of the wooden
    // body.
    honeycomb(cr, 0, 0, fw, fh, 20, hex(0xffffff, 0.18));
    cairo_restore(cr);
    // banner for the counter
    roundRect(cr, fw * 0.25, 10, fw * 0.5, 48, 14);
    fillVertical(cr, 10, hex(0xfff3d0), 58, hex(0xf0d59a));
    strokeKeep(cr, hex(0x7a4a1a), 2.5);
    cairo_new_path(cr);
    // The jar stands at the left end of the banner, leaving the space to its right free.
    sym::honeyJar(cr, fw * 0.25 + 26, 34, 40, true);
    // the recessed shelf where the jars appear
    roundRect(cr, 16, 68, fw - 32, fh - 84, 14);
    // The shelf starts at y = 68, below the banner that ends at 58, and stops at 68 + fh - 84 = fh
    // - 16, the same margin as at its sides. The gradient uses these two values again.
    fillVertical(cr, 68, hex(0x8a5a2b, 0.55), fh - 16, hex(0x6e4420, 0.35));
    strokeKeep(cr, hex(0x4a2c10, 0.9), 2);
    cairo_new_path(cr);
    roundRect(cr, 18, 70, fw - 36, fh - 88, 12);
    strokeKeep(cr, hex(0xffffff, 0.25), 1.5);
    cairo_new_path(cr);
    return c;
}

CanvasPtr jarSprite(bool full) {
    // Full and empty jar share canvas, position and size, so one can replace the other without a
    // jump.
    auto c = std::make_unique<Canvas>(60, 92);
    sym::honeyJar(c->cr(), 30, 50, 76, full);
    return c;
}

}  // namespace

CanvasPtr drawEmptyTile() { return newTile(kIvory); }

// Expects a value from 1 to kLastFace; the blank tile 0 comes from drawEmptyTile. It creates the
// body, paints the symbol and adds an index or badge. Ownership of the new canvas passes to the
// caller.
CanvasPtr drawFace(int value) {
    CanvasPtr c;
    // The bee is the one face with a tinted body, so the choice has to be made before anything is
    // painted.
    if (value == 46) {
        c = newTile(tinted(hex(0xffc83a)));
    } else {
        c = newTile(kIvory);
    }
    cairo_t* cr = c->cr();
    // The branches test just the upper end of a range and rely on the earlier ones having taken
    // the lower values, so their order matters.
    if (value >= 1 && value <= 9) {
        drawDots(cr, value);
        cornerIndex(cr, std::to_string(value), "D", kBlue);
    } else if (value <= 18) {
        // Subtracting the end of the previous group gives the number within the suit: 14 becomes
        // bamboo 5, and 23 in the next branch becomes character 5.
        drawBamboo(cr, value - 9);
        cornerIndex(cr, std::to_string(value - 9), "B", kGreen);
    } else if (value <= 27) {
        drawCharacter(cr, value - 18);
        cornerIndex(cr, std::to_string(value - 18), "C", kRed);
    } else if (value <= 31) {
        // Winds and dragons count from 0 instead of 1: 30 gives index 2, the west wind with the
        // letter W.
        drawWind(cr, value - 28);
        const char* letters[4] = {"E", "S", "W", "N"};
        cornerIndex(cr, letters[value - 28], "", kNavy);
    } else if (value <= 34) {
        drawDragon(cr, value - 32);
        const char* letters[3] = {"R", "G", "Wh"};
        // The white dragon gets a blue index to match its frame.
        const Rgba cols[3] = {kRed, kGreen, kBlue};
        cornerIndex(cr, letters[value - 32], "", cols[value - 32]);
    } else if (value == 35) {
        sun(cr);
        cornerIndex(cr, "Su", "", hex(0xc8501a));
    } else if (value == 36) {
        moon(cr);
        cornerIndex(cr, "Mo", "", hex(0x2f3d9a));
    } else if (value == 37) {
        cloud(cr);
        cornerIndex(cr, "Cl", "", kBlue);
    } else if (value <= 41) {
        drawSeason(cr, value - 38);
    } else if (value <= 45) {
        drawFlower(cr, value - 42);
    } else if (value == 46) {
        drawBeeFace(cr);
    } else {
        // The shape counts from 0 and the badge from 1: value 47 is shape 0 with badge 1, value 66
        // is shape 19 with badge 20.
        extraShape(cr, value - 47);
        badge(cr, Badge::Square, std::to_string(value - 46), kViolet);
    }
    return c;
}

// Fills out from scratch on each call; what it held before is cleared.
void generateTiles(const std::filesystem::path& dataDir, TileOutputs& out) {
    std::vector<SpriteDef> faces;
    out.faces.clear();
    // The blank tile takes index 0, so out.faces[v] is the face of value v. It is not part of the
    // TileFront atlas, whose sprites start at "1".
    out.faces.push_back(drawEmptyTile());
    for (int v = 1; v <= kLastFace; ++v) {
        SpriteDef d;
        d.name = std::to_string(v);
        d.image = drawFace(v);
        faces.push_back(std::move(d));
    }
    auto tf = writeAtlas(dataDir / "Gameplay", "TileFront", faces, 1600);
    // Has to follow writeAtlas, which needs the pictures; after the move the sprite definitions
    // hold empty pointers.
    for (auto& f : faces) out.faces.push_back(std::move(f.image));

    std::vector<SpriteDef> sp;
    auto add = [&](const std::string& name, CanvasPtr img, bool sheet = true) {
        SpriteDef d;
        d.name = name;
        // Takes over the picture, so the canvas has one owner at a time: first this list, later
        // out.specials.
        d.image = std::move(img);
        sp.push_back(std::move(d));
        (void)sheet;
    };
    // These names are the keys in the atlas, and the contact sheet code also looks pieces up by
    // them or tests parts of them. Renaming one means changing those places too.
    add("emptyTile", drawEmptyTile());
    add("bearTileSprite", bearTile(2, 2, hex(0xe8402a)));
    add("BlockSprite", stoneWall());
    add("goldTileSprite", goldTile());
    add("clothTileSprite", itemTile(hex(0xffc040), drawJarSym));
    add("bombTileSprite", itemTile(hex(0xff6a5a), drawBombSym));
    add("timeTileSprite", itemTile(hex(0x5aa8ff), drawTimeSym));
    add("hintTileSprite", itemTile(hex(0xffe040), drawBulbSym));
    add("starTileSprite", itemTile(hex(0xb080ff), drawStarSym));
    add("wrapCloseLeft", wrapPiece(Side::Left, true));
    add("wrapCloseRight", wrapPiece(Side::Right, true));
    add("wrapCloseTop", wrapPiece(Side::Top, true));
    add("wrapCloseBottom", wrapPiece(Side::Bottom, true));
    add("wrapOpenLeft", wrapPiece(Side::Left, false));
    add("wrapOpenRight", wrapPiece(Side::Right, false));
    add("wrapOpenTop", wrapPiece(Side::Top, false));
    add("wrapOpenBottom", wrapPiece(Side::Bottom, false));
    add("wrapLock", lockMark());
    add("singleWrappedSprite", wrapOverlay(false));
    add("doubleWrappedSprite", wrapOverlay(true));
    add("hintGlow", hintGlow());
    add("tutPointer", tutPointer());
    add("honeyJar", jarSprite(true));
    add("honeyJarSlot", jarSprite(false));
    add("bigBearSprite", bearTile(4, 4, hex(0x2fae4a)));
    add("bigBear2Sprite", bearTile(5, 5, hex(0x3a7ae0)));
    add("luggageSprite", honeyBag());
    writeAtlas(dataDir / "Gameplay", "Tiles", sp, 2048);
    out.specials.clear();
    // Copies the name and moves the picture, again after the atlas has been written.
    for (auto& s : sp) out.specials.emplace_back(s.name, std::move(s.image));
}

namespace {
// Lays the special tiles out in rows; returns the height used. Draws only when `sheet` is set.
double layoutSpecials(const TileOutputs& t, Canvas* sheet, double x0, double y0, double maxX) {
    // Called twice: first without a sheet to measure the height, then with one to draw. Both calls
    // must pass the same x0 and maxX, or the rows break differently and the measured height no
    // longer fits.
    double x = x0, y = y0, rowH = 0;
    // One scale for all pictures, chosen so that an ordinary tile is 64 px wide; large bears and
    // the bag keep their relative size.
    const double scale = 64.0 / kTileW;
    for (const auto& [name, img] : t.specials) {
        double w = img->width() * scale, h = img->height() * scale;
        // Starts a new row when the picture would cross the right limit. The step is the tallest
        // picture of the finished row plus 24 px for the labels.
        if (x + w > maxX) {
            x = x0;
            y += rowH + 24;
            rowH = 0;
        }
        if (sheet) {
            // rfind with position 0 tests for a prefix. The full overlays contain "Wrapped" with a
            // capital W and need the separate search.
            bool overFace = name.rfind("wrap", 0) == 0 || name == "hintGlow" ||
                            name.find("WrappedSprite") != std::string::npos;
            if (overFace) {
                // pieces and overlays are shown over a face so their placement is visible
                double off = (img->width() - kTileW) * scale / 2;
                sheet->blit(*t.faces[5], x + off, y + off, 64, 64.0 * kTileH / kTileW);
            }
            sheet->blit(*img, x, y, w, h);
            // Cuts long names to 13 characters so that labels do not run into each other:
            // "bearTileSprite" loses its last letter.
            std::string label = name.size() > 13 ? name.substr(0, 13) : name;
            text(sheet->cr(), Font::Regular, 9, x + w / 2, y + h + 8, label, hex(0xd8e8e0));
        }
        // Advances by at least 72 px, which leaves narrow pictures such as the jars enough room
        // for their label.
        x += std::max(w, 72.0) + 8;
        rowH = std::max(rowH, h);
    }
    return y + rowH + 24 - y0;
}

// A small stacked board drawn with the board view's geometry and depth order:
// each layer is shifted up-left by the thickness, and within a layer tiles to the
// right and below are drawn in front.
struct BoardTile {
    // x and y count half tiles, so neighbours in a layer are 2 apart, and a tile at odd positions
    // rests on the corners of four below it.
    int layer, x, y, value;
};
void drawBoardPreview(const TileOutputs& t, Canvas& sheet, double ox, double oy) {
    std::vector<BoardTile> tiles = {
        {0, 0, 0, 1}, {0, 2, 0, 10}, {0, 4, 0, 19}, {0, 6, 0, 28}, {0, 0, 2, 32}, {0, 2, 2, 38},
        {0, 4, 2, 42}, {0, 6, 2, 46}, {1, 1, 1, 5}, {1, 3, 1, 14}, {1, 5, 1, 23}, {2, 3, 1, 33}};
    // Size of one board cell. Two cells are 9/10 of a tile's width and 14/15 of its height, so
    // neighbouring pictures overlap slightly.
    const double cw = (kTileW - kTileW / 10.0) / 2, ch = (kTileH - kTileH / 15.0) / 2;
    const double scale = 0.75;
    // Sorts for painting from back to front: lower layers first, then by the sum of the centre
    // coordinates. Drawing in list order could let a tile cover its right or lower neighbour.
    std::stable_sort(tiles.begin(), tiles.end(), [&](const BoardTile& a, const BoardTile& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        double da = (cw * a.x + cw) + (ch * a.y + ch), db = (cw * b.x + cw) + (ch * b.y + ch);
        return da < db;  // further right or down is drawn later, in front
    });
    auto special = [&](const std::string& name) -> const Canvas* {
        for (const auto& [n, img] : t.specials)
            if (n == name) return img.get();
        // A missing name gives null and the loops below skip that piece. The pointer is borrowed
        // from t.
        return nullptr;
    };
    for (const auto& bt : tiles) {
        // Centre of the tile in board pixels; a layer moves it up and left by the thickness, so it
        // seems to lie on top of the layer below.
        double px = cw * bt.x + cw - kDepthX * bt.layer;
        double py = ch * bt.y + ch - kDepthY * bt.layer;
        // Turns the centre into the upper left corner for blit. The extra 40 and 30 px leave space
        // for the raised layers.
        double x = ox + (px - kTileW / 2.0) * scale + 40, y = oy + (py - kTileH / 2.0) * scale + 30;
        sheet.blit(*t.faces[bt.value], x, y, kTileW * scale, kTileH * scale);
    }
    // beside it: a wrapped tile with its left side still closed, and a
    // double-wrapped one that is fully open
    double x = ox + 9 * cw * scale + 80, y = oy + 30;
    const char* wrapped[] = {"wrapCloseLeft", "wrapOpenRight", "wrapLock"};
    sheet.blit(*t.faces[23], x, y, kTileW * scale, kTileH * scale);
    // Painted in array order over the face, so the lock ends up on top of the ribbon pieces.
    for (const char* n : wrapped)
        if (const Canvas* c = special(n)) sheet.blit(*c, x, y, kTileW * scale, kTileH * scale);
    x += kTileW * scale + 20;
    const char* open[] = {"wrapOpenLeft", "wrapOpenRight", "wrapOpenTop", "wrapOpenBottom"};
    sheet.blit(*t.faces[41], x, y, kTileW * scale, kTileH * scale);
    for (const char* n : open)
        if (const Canvas* c = special(n)) sheet.blit(*c, x, y, kTileW * scale, kTileH * scale);
}
}  // namespace

// Needs the TileOutputs filled by generateTiles, since it indexes faces from 0 to kLastFace. The
// sheet is measured first, then created, then filled from top to bottom with y as the running
// position.
void generateTileSheet(const std::filesystem::path& docsDir, const TileOutputs& t) {
    // Faces at 64 px wide (a phone board), again at 48 px (the smallest we accept),
    // the special tiles and pieces, and a small stacked board.
    const int w64 = 64, h64 = 64 * kTileH / kTileW;
    const int cols = 12, gap = 8, margin = 16;
    const int sheetW = margin * 2 + cols * (w64 + gap);
    // Rounds up: 67 tiles in 12 columns give (67 + 11) / 12 = 6 rows.
    int facesRows = (kLastFace + 1 + cols - 1) / cols;
    const int w48 = 48, h48 = 48 * kTileH / kTileW;
    // Uses the sheet width set by the larger tiles: 896 - 32 = 864, divided by 52, gives 16
    // columns and so 5 rows.
    int cols48 = (sheetW - 2 * margin) / (w48 + 4);
    int rows48 = (kLastFace + 1 + cols48 - 1) / cols48;
    // A measuring pass, needed because the canvas height must be known before the canvas exists.
    // The result does not depend on y0, so 0 is enough here.
    double specialsH = layoutSpecials(t, nullptr, margin, 0, sheetW - margin);
    const double boardH = 330;
    // Adds up the same steps by which y advances below. A section that is added or resized there
    // must be changed here as well, or the bottom of the sheet is cut off.
    int sheetH = int(margin + 30 + facesRows * (h64 + 22) + 30 + rows48 * (h48 + 6) + 30 + specialsH + 30 + boardH);
    Canvas sheet(sheetW, sheetH);
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, sheetW, sheetH);
    fillVertical(cr, 0, hex(0x2f5d50), sheetH, hex(0x1d3d34));
    cairo_new_path(cr);
    Rgba white = hex(0xffffff), dim = hex(0xd8e8e0);
    double y = margin;
    text(cr, Font::Bold, 18, margin, y + 10, "Tile faces 0-66 at 64 px wide", white, Align::Left);
    y += 30;
    for (int v = 0; v <= kLastFace; ++v) {
        int col = v % cols, row = v / cols;
        double x = margin + col * (w64 + gap), yy = y + row * (h64 + 22);
        sheet.blit(*t.faces[v], x, yy, w64, h64);
        text(cr, Font::Regular, 12, x + w64 / 2.0, yy + h64 + 9, std::to_string(v), dim);
    }
    y += facesRows * (h64 + 22);
    text(cr, Font::Bold, 18, margin, y + 10, "The same at 48 px wide", white, Align::Left);
    y += 30;
    for (int v = 0; v <= kLastFace; ++v) {
        int col = v % cols48, row = v / cols48;
        sheet.blit(*t.faces[v], margin + col * (w48 + 4), y + row * (h48 + 6), w48, h48);
    }
    y += rows48 * (h48 + 6);
    text(cr, Font::Bold, 18, margin, y + 10, "Special tiles, wrap pieces, bears and the honey bag", white, Align::Left);
    y += 30;
    layoutSpecials(t, &sheet, margin, y, sheetW - margin);
    y += specialsH;
    text(cr, Font::Bold, 18, margin, y + 10, "Three layers stacked with the board's geometry", white, Align::Left);
    y += 30;
    drawBoardPreview(t, sheet, margin, y);
    // Creates the folder before the picture is written into it.
    ensureDir(docsDir);
    sheet.writePng(docsDir / "tiles.png");
}

}  // namespace assetgen
