#include "Backgrounds.h"

#include "Symbols.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// Size in pixels of the fixed full-screen pictures; the scrolling views have their own sizes
// further down.
const int kW = 720, kH = 1280;

// The soft full-screen pictures (the level cloth, the menu's rays, the curtain, the maps'
// skies and hills) are drawn in the 720x1280 frame but stored at half that size: the game
// stretches them over the whole screen anyway, and their gradients cost PNG most. Drawn at
// the smaller size rather than shrunk, their edges stay clean.
const double kScreenScale = 0.5;

CanvasPtr softCanvas() {
    auto c = std::make_unique<Canvas>(int(kW * kScreenScale), int(kH * kScreenScale));
    cairo_scale(c->cr(), kScreenScale, kScreenScale);
    return c;
}

// A small deterministic generator so that every run draws the same scenery.
struct Lcg {
    uint32_t s;
    // Multiplying spreads neighbouring seeds, such as 100 and 101 for two maps, far apart in the
    // state. Unsigned overflow simply wraps and is wanted here.
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    double next() {
        s = s * 1664525u + 1013904223u;
        // Uses the upper 24 bits, since the low bits of such a generator repeat quickly. The
        // result is at least 0 and below 1.
        return (s >> 8) / double(1u << 24);
    }
    // Takes exactly one draw whatever the limits are, so changing a range leaves later draws as
    // they were.
    double range(double a, double b) { return a + (b - a) * next(); }
};

// The colours and choices that set one map apart; the drawing code is the same for all of them.
// motif selects a case in motif(), and night switches to moonlight colours and fainter clouds and
// mist.
struct Theme {
    const char* name;
    Rgba skyTop, skyBottom;
    Rgba far, mid, near;
    Rgba accent;
    int motif;  // 0 blossoms, 1 bamboo, 2 lanterns, 3 snow, 4 leaves, 5 waves, 6 stars, 7 honeycomb
    bool night;
};

// The sky, hills and motif of each map's home screen and level cloth, in the colours of the
// place the map is (see placeOf below).
const Theme kThemes[kMapCount] = {
    {"Sunny Meadow", hex(0x9fd8f0), hex(0xfdf6d8), hex(0xb8dc98), hex(0x8cc85a), hex(0x4a8a34), hex(0xffd040), 4,
     false},
    {"Bamboo Grove", hex(0xbfe8d0), hex(0xf6f8e0), hex(0xa8d0a0), hex(0x6aa860), hex(0x2f6a3a), hex(0x7ac060), 1,
     false},
    {"Honey Hollow", hex(0xffe08a), hex(0xfff8e0), hex(0xd8d080), hex(0xb8c050), hex(0x6a7a2a), hex(0xf0a010), 7,
     false},
    {"Lantern Bay", hex(0xf7b27a), hex(0xffe9c0), hex(0x9ac0d8), hex(0x3a90c8), hex(0x1f5a88), hex(0xe8402a), 2, false},
    {"Jade Hills", hex(0xa8e0e0), hex(0xf0faf0), hex(0x9cc9b0), hex(0x5fae86), hex(0x2f7a5a), hex(0x40c090), 4, false},
    {"Cherry Pass", hex(0xe0b8e8), hex(0xfff0f4), hex(0xd8c8c8), hex(0x9ab878), hex(0x5a6a48), hex(0xff90c0), 0, false},
    {"Misty Lake", hex(0xb0c8d8), hex(0xeef4f6), hex(0xb0c8c8), hex(0x7aa890), hex(0x3a6a70), hex(0xd0e8ff), 5, false},
    {"Golden Temple", hex(0xffc870), hex(0xfff4d0), hex(0xe0b070), hex(0xc8a860), hex(0x7a4a1a), hex(0xffd24a), 2,
     false},
    {"Starry Peaks", hex(0x1a2450), hex(0x4a4a88), hex(0x3a4a88), hex(0x2a3466), hex(0x181838), hex(0xfff0a0), 6, true},
    {"Dragon Gate", hex(0xf0a080), hex(0xffe8c8), hex(0xd0a070), hex(0xa86a4a), hex(0x5a1a14), hex(0xe8402a), 2, false},
};

// A hill line: y at each x from two sines with seeded phases.
struct Ridge {
    double baseY, amp, p1, p2, f1, f2;
    // The weights 0.6 and 0.4 add up to 1, so the line stays within amp of baseY. Cairo's y grows
    // downwards, hence the minus for a hill that rises.
    double y(double x) const { return baseY - amp * (0.6 * std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2)); }
};

// Fills everything from the hill line to the bottom of the picture and returns the line, so that
// the caller can stand trees or a pagoda on it with y().
Ridge ridge(cairo_t* cr, Lcg& rng, double baseY, double amp, const Rgba& top, const Rgba& bottom) {
    Ridge r{baseY, amp, 0, 0, 0, 0};
    // Separate statements fix the order of the four draws.
    r.p1 = rng.range(0, 6.28);
    r.p2 = rng.range(0, 6.28);
    r.f1 = rng.range(0.006, 0.012);
    r.f2 = rng.range(0.015, 0.03);
    cairo_move_to(cr, 0, kH);
    // 720 divides evenly by 8, so the last point falls exactly on the right edge.
    for (int x = 0; x <= kW; x += 8) cairo_line_to(cr, x, r.y(x));
    cairo_line_to(cr, kW, kH);
    cairo_close_path(cr);
    fillVertical(cr, baseY - amp, top, kH, bottom);
    cairo_new_path(cr);
    return r;
}

// A round-crowned tree standing on a hill.
void tree(cairo_t* cr, double x, double groundY, double s, const Rgba& leaves) {
    cairo_rectangle(cr, x - s * 0.06, groundY - s * 0.5, s * 0.12, s * 0.5);
    setColor(cr, shade(leaves, 0.55));
    cairo_fill(cr);
    circle(cr, x, groundY - s * 0.7, s * 0.36);
    circle(cr, x - s * 0.22, groundY - s * 0.5, s * 0.26);
    circle(cr, x + s * 0.22, groundY - s * 0.5, s * 0.26);
    // The gradient starts at the crown's highest point, 0.7 + 0.36 = 1.06 times s above the
    // ground, and ends near the bottom of the side circles.
    fillVertical(cr, groundY - s * 1.06, shade(leaves, 1.2), groundY - s * 0.25, shade(leaves, 0.85));
    cairo_new_path(cr);
}

// A pagoda silhouette for the far hills.
void pagoda(cairo_t* cr, double x, double groundY, double s, const Rgba& c) {
    for (int k = 0; k < 4; ++k) {
        // Each storey is narrower by a fifth of s and sits 0.42 s higher, so the four widths are
        // 1.0, 0.8, 0.6 and 0.4 times s.
        double w = s * (1.0 - k * 0.2), y = groundY - k * s * 0.42;
        cairo_rectangle(cr, x - w * 0.32, y - s * 0.36, w * 0.64, s * 0.36);
        cairo_move_to(cr, x - w * 0.62, y - s * 0.3);
        cairo_curve_to(cr, x - w * 0.4, y - s * 0.4, x - w * 0.2, y - s * 0.5, x, y - s * 0.56);
        cairo_curve_to(cr, x + w * 0.2, y - s * 0.5, x + w * 0.4, y - s * 0.4, x + w * 0.62, y - s * 0.3);
        cairo_close_path(cr);
    }
    setColor(cr, c);
    cairo_fill(cr);
    // The spire begins 1.78 s above the ground, just under the top roof's tip at 1.26 + 0.56 =
    // 1.82 s, so no gap shows between them.
    cairo_move_to(cr, x, groundY - 4 * s * 0.42 - s * 0.1);
    cairo_line_to(cr, x, groundY - 4 * s * 0.42 - s * 0.5);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}

void cloud(cairo_t* cr, double x, double y, double s, const Rgba& c) {
    // Drops any leftover path, which would otherwise be filled along with the cloud.
    cairo_new_path(cr);
    circle(cr, x, y, s * 0.5);
    circle(cr, x + s * 0.55, y - s * 0.2, s * 0.6);
    circle(cr, x + s * 1.15, y, s * 0.45);
    roundRect(cr, x - s * 0.3, y - s * 0.05, s * 1.8, s * 0.5, s * 0.25);
    setColor(cr, c);
    // One fill for all the puffs: filled one by one, a translucent colour would build up where
    // they overlap.
    cairo_fill(cr);
}

// Scatters count marks over the width kW and from the top down to yMax. Limiting yMax keeps them
// in the sky; the tall map view passes its own height instead.
void motif(cairo_t* cr, Lcg& rng, const Theme& t, double alpha, int count, double yMax = kH) {
    for (int i = 0; i < count; ++i) {
        // All four values are drawn for every mark, even where a motif ignores rot, so each kind
        // uses up the same number of draws. Declarators in one declaration are evaluated in order.
        double x = rng.range(0, kW), y = rng.range(0, yMax), s = rng.range(10, 26), rot = rng.range(0, 6.28);
        Rgba c = t.accent;
        c.a = alpha;
        switch (t.motif) {
            case 0:  // blossom petals
                for (int k = 0; k < 5; ++k) {
                    // Five petals sit 72 degrees apart around the centre, turned as a whole by
                    // rot.
                    double a = rot + k * 2 * M_PI / 5;
                    circle(cr, x + s * 0.45 * std::cos(a), y + s * 0.45 * std::sin(a), s * 0.38);
                }
                setColor(cr, c);
                cairo_fill(cr);
                break;
            case 1:  // bamboo leaves
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, rot);
                cairo_scale(cr, s * 1.6, s * 0.35);
                circle(cr, 0, 0, 1);
                // Restoring undoes the stretch but keeps the path, because cairo does not save
                // paths with the state. The unit circle thus stays an ellipse of 1.6 s by 0.35 s.
                cairo_restore(cr);
                setColor(cr, c);
                cairo_fill(cr);
                break;
            case 2:  // lanterns
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, s * 0.8, s);
                circle(cr, 0, 0, 1);
                cairo_restore(cr);
                setColor(cr, c);
                cairo_fill(cr);
                // The caps are filled after the body because they have a colour of their own; they
                // use the same alpha so that the lantern fades as one.
                cairo_rectangle(cr, x - s * 0.35, y - s * 1.1, s * 0.7, s * 0.2);
                cairo_rectangle(cr, x - s * 0.35, y + s * 0.9, s * 0.7, s * 0.2);
                setColor(cr, hex(0xffd24a, alpha));
                cairo_fill(cr);
                break;
            case 3:  // snow
                circle(cr, x, y, s * 0.25);
                setColor(cr, c);
                cairo_fill(cr);
                break;
            case 4:  // leaves
                star(cr, x, y, s * 0.8, s * 0.4, 5, rot);
                setColor(cr, c);
                cairo_fill(cr);
                break;
            case 5:  // wave bubbles
                circle(cr, x, y, s * 0.4);
                setColor(cr, c);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                break;
            case 6:  // stars
                star(cr, x, y, s * 0.45, s * 0.15, 4, 0);
                setColor(cr, c);
                cairo_fill(cr);
                break;
            case 7:  // honeycomb cells
                polygon(cr, x, y, s * 0.7, 6, M_PI / 6);
                setColor(cr, c);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                break;
        }
    }
}

CanvasPtr mapBackground(int m) {
    const Theme& t = kThemes[m];
    Lcg rng(100 + m);
    auto c = softCanvas();
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, t.skyTop, kH * 0.6, t.skyBottom);
    cairo_new_path(cr);
    // sun or moon
    double sx = rng.range(140, 580), sy = rng.range(140, 260);
    circle(cr, sx, sy, 150);
    fillRadial(cr, sx, sy, 150, t.night ? hex(0xfff6d0, 0.5) : hex(0xffffff, 0.7), hex(0xffffff, 0));
    cairo_new_path(cr);
    circle(cr, sx, sy, 56);
    setColor(cr, t.night ? hex(0xfff6d0) : hex(0xfff8e0, 0.95));
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        // drawn one after the other: argument evaluation order is not fixed across compilers
        double cx = rng.range(-60, 640);
        double cy = rng.range(80, 520);
        double cs = rng.range(50, 90);
        cloud(cr, cx, cy, cs, t.night ? hex(0xffffff, 0.12) : hex(0xffffff, 0.75));
    }
    // the map's motif drifts in the sky
    motif(cr, rng, t, t.night ? 0.8 : 0.6, 26, 560);
    // layered hills: far to near, with mist between, a pagoda far off and trees
    Ridge far = ridge(cr, rng, 560, 90, t.far, shade(t.far, 0.9));
    double px = rng.range(120, 600);
    pagoda(cr, px, far.y(px) + 10, 46, shade(t.far, 0.78));
    cairo_rectangle(cr, 0, 420, kW, 400);
    fillVertical(cr, 420, hex(0xffffff, 0), 820, hex(0xffffff, t.night ? 0.05 : 0.25));
    cairo_new_path(cr);
    Ridge mid = ridge(cr, rng, 760, 70, t.mid, shade(t.mid, 0.85));
    for (int i = 0; i < 5; ++i) {
        double tx = rng.range(20, 700);
        double ts = rng.range(36, 56);
        tree(cr, tx, mid.y(tx) + 14, ts, shade(t.mid, 0.8));
    }
    Ridge nearHill = ridge(cr, rng, 980, 60, shade(t.near, 1.15), t.near);
    for (int i = 0; i < 4; ++i) {
        double tx = rng.range(20, 700);
        double ts = rng.range(60, 90);
        tree(cr, tx, nearHill.y(tx) + 18, ts, shade(t.near, 0.85));
    }
    ridge(cr, rng, 1160, 50, shade(t.near, 0.9), shade(t.near, 0.7));
    // soft vignette so the level buttons stand out
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillRadial(cr, kW / 2.0, kH / 2.0, kH * 0.75, hex(0x000000, 0), hex(0x000000, 0.25));
    cairo_new_path(cr);
    return c;
}

CanvasPtr ingameBackground(int m) {
    const Theme& t = kThemes[m];
    Lcg rng(500 + m);
    auto c = softCanvas();
    cairo_t* cr = c->cr();
    // a calm cloth in the map's colours; the board must stay the brightest thing
    Rgba base = t.night ? hex(0x22305a) : mix(t.near, hex(0x1a3a30), 0.35);
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillRadial(cr, kW / 2.0, kH * 0.45, kH * 0.8, shade(base, 1.35), shade(base, 0.7));
    cairo_new_path(cr);
    // a faint lattice of the map's motif
    Rgba faint = hex(0xffffff, 0.05);
    for (int y = 0; y < kH; y += 80)
        for (int x = (y / 80) % 2 ? 40 : 0; x < kW + 40; x += 80) {
            polygon(cr, x, y, 30, 4);
            setColor(cr, faint);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    motif(cr, rng, t, 0.10, 30);
    // a darker frame at the top and bottom where the HUD sits
    cairo_rectangle(cr, 0, 0, kW, 200);
    fillVertical(cr, 0, hex(0x000000, 0.35), 200, hex(0x000000, 0));
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, kH - 220, kW, 220);
    fillVertical(cr, kH - 220, hex(0x000000, 0), kH, hex(0x000000, 0.35));
    cairo_new_path(cr);
    return c;
}

CanvasPtr menuBackground() {
    Lcg rng(7);
    auto c = softCanvas();
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillRadial(cr, kW / 2.0, kH * 0.35, kH * 0.9, hex(0x4cc79e), hex(0x0f3f30));
    cairo_new_path(cr);
    // rays
    for (int i = 0; i < 24; ++i) {
        double a = i * M_PI / 12;
        cairo_move_to(cr, kW / 2.0, kH * 0.35);
        cairo_line_to(cr, kW / 2.0 + 1600 * std::cos(a - 0.05), kH * 0.35 + 1600 * std::sin(a - 0.05));
        cairo_line_to(cr, kW / 2.0 + 1600 * std::cos(a + 0.05), kH * 0.35 + 1600 * std::sin(a + 0.05));
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xffffff, 0.05));
    cairo_fill(cr);
    // pink blossoms drifting over the menu's rays
    Theme petals = kThemes[0];
    petals.motif = 0;
    petals.accent = hex(0xffb0c8);
    motif(cr, rng, petals, 0.25, 50);
    return c;
}

CanvasPtr curtain() {
    auto c = softCanvas();
    cairo_t* cr = c->cr();
    cairo_rectangle(cr, 0, 0, kW, kH);
    fillVertical(cr, 0, hex(0x2a8f72), kH, hex(0x14503e));
    cairo_new_path(cr);
    // a lattice of coins, the classic window pattern
    for (int y = 0; y <= kH; y += 90)
        for (int x = 0; x <= kW; x += 90) {
            circle(cr, x, y, 45);
            setColor(cr, hex(0xffe6a0, 0.12));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
        }
    sym::coin(cr, kW / 2.0, kH / 2.0, 220);
    return c;
}

// A map's card on the map list: a window onto the map itself (its ground, road and
// landmarks), drawn by `draw` in card pixels inside the card's rounded frame.
CanvasPtr framedCard(const std::function<void(cairo_t*)>& draw) {
    auto cv = std::make_unique<Canvas>(248, 158);
    cairo_t* cr = cv->cr();
    roundRect(cr, 4, 8, 240, 146, 22);
    setColor(cr, hex(0x000000, 0.25));
    cairo_fill(cr);
    cairo_save(cr);
    roundRect(cr, 4, 4, 240, 146, 22);
    cairo_clip(cr);
    cairo_translate(cr, 4, 4);
    draw(cr);
    cairo_restore(cr);
    roundRect(cr, 4, 4, 240, 146, 22);
    setColor(cr, hex(0xfff6e2));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0x3a2614));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return cv;
}

CanvasPtr thumbOf(const Canvas& src, int width) {
    // Multiplies before dividing, since width / src.width() alone would be zero in integers. A 360
    // by 3000 view at width 60 becomes 500 high.
    int h = src.height() * width / src.width();
    auto t = std::make_unique<Canvas>(width, h);
    t->blit(src, 0, 0, width, h);
    return t;
}

CanvasPtr thumb(const Canvas& src) {
    // An eighth of 720 by 1280, so a full-screen picture keeps its proportions.
    auto t = std::make_unique<Canvas>(90, 160);
    t->blit(src, 0, 0, 90, 160);
    return t;
}

// The map views: one tall soft picture per map that the home screen scrolls, with the bed
// of a road winding from level 1 at the bottom to level 60 at the top, and the layout file
// that places the level buttons on the road and the sharp pieces over the picture (the
// road's stones, the landmarks of the place), drawn at one pixel per design unit.
constexpr int kViewW = 1080;  // design units
constexpr int kLevelsOnMap = 60;
// The tallest view: 2048 rows of the soft picture, one texture on any phone.
constexpr int kMaxViewH = 12288;
// The room of one level button about its centre, in design units: its touch area, the
// stars under its face and the hard mark at its top right (the button's template in
// LevelButton.cpp), and the clear space kept between two buttons.
constexpr double kButtonLeft = 85, kButtonRight = 87, kButtonBelow = 98, kButtonAbove = 103;
constexpr double kButtonGap = 12;
// The ends of the road: level 1 stands clear of the bottom tabs when the map is scrolled to
// its bottom, level 60 clear of the top bar and the map page's own buttons (the map list,
// the free gold) when it is scrolled to its top.
constexpr double kFirstLevelY = 380, kAboveLastLevel = 600;

struct Pt {
    double x, y;  // design units, y up from the bottom of the view
};

struct MapLayout {
    int height = 0;           // design units
    std::vector<Pt> buttons;  // the level buttons' centres, level 1 first
    std::vector<Pt> road;     // the road's middle line, from below the view to above it
};

// Two buttons' rooms, gap included, overlap.
bool Crowded(const Pt& a, const Pt& b) {
    const double w = kButtonLeft + kButtonRight + kButtonGap, h = kButtonBelow + kButtonAbove + kButtonGap;
    return std::abs(a.x - b.x) < w && std::abs(a.y - b.y) < h;
}

// The road is a wide wave with a slow second one over it; the buttons stand on it at one
// spacing along the road, the smallest at which no two of them crowd each other.
MapLayout mapLayout(int m) {
    Lcg rng(900 + m);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const double amp = rng.range(310, 340), period = rng.range(1000, 1150), phase = rng.range(0, 6.28);
        const double amp2 = rng.range(20, 40), period2 = rng.range(3200, 5200), phase2 = rng.range(0, 6.28);
        const auto roadX = [&](double y) {
            const double t = y - kFirstLevelY;
            return kViewW / 2.0 + amp * std::sin(2 * M_PI * t / period + phase) +
                   amp2 * std::sin(2 * M_PI * t / period2 + phase2);
        };
        std::vector<Pt> fine;
        for (double y = kFirstLevelY; y <= kMaxViewH; y += 2) fine.push_back({roadX(y), y});
        for (double spacing = 240; spacing <= 340; spacing += 5) {
            std::vector<Pt> pts{{std::round(fine[0].x), std::round(fine[0].y)}};
            double along = 0;
            for (std::size_t i = 1; i < fine.size() && int(pts.size()) < kLevelsOnMap; ++i) {
                along += std::hypot(fine[i].x - fine[i - 1].x, fine[i].y - fine[i - 1].y);
                if (along >= spacing * double(pts.size()))
                    pts.push_back({std::round(fine[i].x), std::round(fine[i].y)});
            }
            if (int(pts.size()) < kLevelsOnMap || pts.back().y + kAboveLastLevel > kMaxViewH) break;
            bool apart = true;
            for (std::size_t i = 0; i < pts.size() && apart; ++i)
                for (std::size_t j = i + 1; j < pts.size() && apart; ++j) apart = !Crowded(pts[i], pts[j]);
            if (!apart) continue;
            MapLayout layout;
            // A whole number of picture rows at both scales.
            layout.height = int(std::ceil((pts.back().y + kAboveLastLevel) / 60) * 60);
            layout.buttons = std::move(pts);
            for (double y = -200; y <= layout.height + 200; y += 20) layout.road.push_back({roadX(y), y});
            return layout;
        }
    }
    throw std::runtime_error("map " + std::to_string(m) + ": no road keeps its level buttons apart");
}

// Drawing units of a design point on a view `viewH` high.
double px(double x) { return x; }
double py(double y, double viewH) { return viewH - y; }

// A smooth curve through the points (Catmull-Rom as Bezier pieces).
void pathThrough(cairo_t* cr, const std::vector<Pt>& p, double viewH) {
    cairo_move_to(cr, px(p[0].x), py(p[0].y, viewH));
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Pt& a = p[i > 0 ? i - 1 : 0];
        const Pt& b = p[i];
        const Pt& c = p[i + 1];
        const Pt& d = p[i + 2 < p.size() ? i + 2 : i + 1];
        cairo_curve_to(cr, px(b.x + (c.x - a.x) / 6), py(b.y + (c.y - a.y) / 6, viewH), px(c.x - (d.x - b.x) / 6),
                       py(c.y - (d.y - b.y) / 6, viewH), px(c.x), py(c.y, viewH));
    }
}

// The places of the ten maps, in the order of the map list: the colours of their land
// and road, whether water fills the bays beside the road, and the landmarks that stand
// along it.
enum Piece {
    kTree, kPine, kSnowPine, kBush, kRock, kFlowers, kSunflowers, kBamboo, kHive, kHoneyPot, kBoat, kLighthouse,
    kLantern, kPagoda, kJadeRock, kCherryTree, kGate, kBridge, kReeds, kTemple, kPeak, kBear, kBearBall, kDrum,
    kStar, kDragon, kPieceKinds
};

struct Place {
    Rgba land, landFar, road, roadEdge;
    bool water;  // the bays beside the road are water (boats float there)
    Rgba waterColor;
    std::vector<Piece> pieces;  // the landmarks, the first ones the most often
    Rgba bear, accent;
    bool mist = false;   // soft white mist drifts over it
    bool night = false;  // a night sky's blue, the stars out
};

const Place& placeOf(int m) {
    static const std::vector<Place> places = {
        // Sunny Meadow: sunflowers, trees, bears at play in the grass
        {hex(0x8cc85a), hex(0xc8e890), hex(0xf4e2b8), hex(0xc8a878), false, {},
         {kSunflowers, kTree, kBearBall, kFlowers, kBush, kBear}, hex(0xe84a4a), hex(0xffd040)},
        // Bamboo Grove: stands of bamboo, footbridges over ponds, stones
        {hex(0x6aa860), hex(0xa8d0a0), hex(0xe8dcb0), hex(0xa89870), false, {},
         {kBamboo, kBamboo, kBridge, kRock, kBear, kBush}, hex(0x4ab04a), hex(0x7ac060)},
        // Honey Hollow: hives and honey pots among the flowers
        {hex(0xb8c050), hex(0xe8e090), hex(0xf8d890), hex(0xc89850), false, {},
         {kHive, kHoneyPot, kFlowers, kTree, kBear, kSunflowers}, hex(0xf0a020), hex(0xf0a010)},
        // Lantern Bay: the sea in the bays, boats, a lighthouse, lanterns on the shore road
        {hex(0xd8c890), hex(0xe8dcb0), hex(0xf0e0c0), hex(0xb09870), true, hex(0x3a90c8),
         {kLantern, kBoat, kLighthouse, kLantern, kBear, kRock}, hex(0xe85a8a), hex(0xe8402a)},
        // Jade Hills: pagodas, jade stones, pines
        {hex(0x5fae86), hex(0x9cc9b0), hex(0xf0e4c4), hex(0xa89878), false, {},
         {kPagoda, kJadeRock, kPine, kTree, kBear, kBush}, hex(0x40b0a0), hex(0x40c090)},
        // Cherry Pass: cherry trees in bloom, gates on the pass
        {hex(0x9ab878), hex(0xd8c8c8), hex(0xf4e4d0), hex(0xb89888), false, {},
         {kCherryTree, kCherryTree, kGate, kRock, kBear, kFlowers}, hex(0xf07090), hex(0xff90c0)},
        // Misty Lake: the lake around the road, boats, reeds and bridges
        {hex(0x7aa890), hex(0xb0c8c8), hex(0xe8e4d8), hex(0x98a0a0), true, hex(0x5a90b0),
         {kReeds, kBoat, kBridge, kTree, kBear, kBush}, hex(0x8a60d0), hex(0xd0e8ff), true},
        // Golden Temple: temples, golden lanterns, drums
        {hex(0xc8a860), hex(0xe8d098), hex(0xfff0c8), hex(0xc09050), false, {},
         {kTemple, kLantern, kDrum, kTree, kBear, kPagoda}, hex(0xe8a020), hex(0xffc830)},
        // Starry Peaks: snowy peaks and pines under the stars
        {hex(0x3a4a88), hex(0x1a2456), hex(0xe8ecf8), hex(0x8890b8), false, {},
         {kSnowPine, kStar, kPeak, kSnowPine, kBear, kLantern}, hex(0x60a0f0), hex(0xfff0a0), false, true},
        // Dragon Gate: red gates, drums and lanterns
        {hex(0xa86a4a), hex(0xd0a070), hex(0xf8e0b0), hex(0xa87848), false, {},
         {kGate, kLantern, kDragon, kDrum, kPagoda, kBear}, hex(0xe83a3a), hex(0xe8402a)},
    };
    return places[std::size_t(m)];
}

// The size of a landmark in design units, which are its picture's pixels.
void pieceSize(Piece k, int& w, int& h) {
    switch (k) {
        case kTree: case kCherryTree: w = 150, h = 170; break;
        case kPine: case kSnowPine: w = 110, h = 170; break;
        case kBush: w = 110, h = 70; break;
        case kRock: case kJadeRock: w = 100, h = 70; break;
        case kFlowers: w = 120, h = 60; break;
        case kSunflowers: w = 120, h = 130; break;
        case kBamboo: w = 150, h = 270; break;
        case kHive: w = 100, h = 120; break;
        case kHoneyPot: w = 90, h = 90; break;
        case kBoat: w = 160, h = 120; break;
        case kLighthouse: w = 100, h = 240; break;
        case kLantern: w = 60, h = 150; break;
        case kPagoda: w = 150, h = 220; break;
        case kGate: w = 200, h = 170; break;
        case kBridge: w = 220, h = 110; break;
        case kReeds: w = 90, h = 90; break;
        case kTemple: w = 230, h = 190; break;
        case kPeak: w = 240, h = 180; break;
        case kBear: case kBearBall: w = 90, h = 100; break;
        case kDrum: w = 100, h = 100; break;
        case kStar: w = 44, h = 44; break;
        case kDragon: w = 240, h = 150; break;
        default: w = h = 80;
    }
}

const char* pieceName(Piece k) {
    static const char* names[kPieceKinds] = {"tree", "pine", "snowPine", "bush", "rock", "flowers", "sunflowers",
                                             "bamboo", "hive", "honeyPot", "boat", "lighthouse", "lantern", "pagoda",
                                             "jadeRock", "cherryTree", "gate", "bridge", "reeds", "temple", "peak",
                                             "bear", "bearBall", "drum", "star", "dragon"};
    return names[k];
}

void outline(cairo_t* cr, const Rgba& fill, double width = 3) {
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x3a2614, 0.85));
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// A soft shadow on the ground under a landmark.
void groundShadow(cairo_t* cr, double cx, double y, double rx) {
    ellipse(cr, cx, y, rx, rx * 0.22);
    setColor(cr, hex(0x000000, 0.18));
    cairo_fill(cr);
}

// A gummy bear standing on the ground at (cx, g), arms up at play, holding a ball or not.
void gummyBear(cairo_t* cr, double cx, double g, const Rgba& c, bool ball) {
    groundShadow(cr, cx, g - 4, 34);
    const Rgba body = {c.r, c.g, c.b, 0.92};
    ellipse(cr, cx - 14, g - 12, 11, 9);
    ellipse(cr, cx + 14, g - 12, 11, 9);
    outline(cr, shade(body, 0.9), 2.5);
    ellipse(cr, cx, g - 36, 24, 26);
    outline(cr, body, 2.5);
    ellipse(cr, cx - 26, g - 52, 8, 14);
    ellipse(cr, cx + 26, g - 52, 8, 14);
    outline(cr, shade(body, 0.95), 2.5);
    circle(cr, cx - 15, g - 86, 8);
    circle(cr, cx + 15, g - 86, 8);
    outline(cr, body, 2.5);
    circle(cr, cx, g - 70, 19);
    outline(cr, body, 2.5);
    circle(cr, cx - 7, g - 73, 2.8);
    circle(cr, cx + 7, g - 73, 2.8);
    setColor(cr, hex(0x2a1a10));
    cairo_fill(cr);
    cairo_arc(cr, cx, g - 66, 6, 0.2, M_PI - 0.2);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipse(cr, cx - 8, g - 44, 7, 10);
    setColor(cr, hex(0xffffff, 0.45));
    cairo_fill(cr);
    if (ball) {
        circle(cr, cx + 30, g - 18, 13);
        outline(cr, hex(0xffffff), 2.5);
        cairo_arc(cr, cx + 30, g - 18, 13, 0, M_PI);
        setColor(cr, hex(0x3a8ae8));
        cairo_fill(cr);
    }
}

void leafCrown(cairo_t* cr, double cx, double cy, double r, const Rgba& leaves) {
    circle(cr, cx, cy - r * 0.2, r * 0.7);
    circle(cr, cx - r * 0.5, cy + r * 0.2, r * 0.5);
    circle(cr, cx + r * 0.5, cy + r * 0.2, r * 0.5);
    fillVertical(cr, cy - r, shade(leaves, 1.25), cy + r * 0.7, shade(leaves, 0.85));
    setColor(cr, hex(0x3a2614, 0.6));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

void pineShape(cairo_t* cr, double cx, double g, double w, double h, const Rgba& c, bool snow) {
    cairo_rectangle(cr, cx - 7, g - 26, 14, 24);
    outline(cr, hex(0x7a5030), 2);
    for (int k = 0; k < 3; ++k) {
        const double top = g - h + k * h * 0.25, base = g - 20 - (2 - k) * h * 0.18, half = w * (0.28 + k * 0.1);
        cairo_move_to(cr, cx, top);
        cairo_line_to(cr, cx + half, base);
        cairo_line_to(cr, cx - half, base);
        cairo_close_path(cr);
        outline(cr, shade(c, 1.0 + 0.1 * k), 2.5);
        if (snow) {
            cairo_move_to(cr, cx, top);
            cairo_line_to(cr, cx + half * 0.45, top + (base - top) * 0.45);
            cairo_line_to(cr, cx, top + (base - top) * 0.35);
            cairo_line_to(cr, cx - half * 0.45, top + (base - top) * 0.45);
            cairo_close_path(cr);
            setColor(cr, hex(0xffffff, 0.95));
            cairo_fill(cr);
        }
    }
}

void lanternShape(cairo_t* cr, double cx, double cy, double r, const Rgba& c) {
    ellipse(cr, cx, cy, r, r * 1.15);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, shade(c, 1.4), shade(c, 0.85));
    setColor(cr, hex(0x3a2614, 0.8));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - r * 0.5, cy - r * 1.3, r, r * 0.3);
    cairo_rectangle(cr, cx - r * 0.5, cy + r * 1.05, r, r * 0.3);
    outline(cr, hex(0xffd24a), 1.5);
}

CanvasPtr pieceCanvas(Piece k, const Place& pl) {
    int w, h;
    pieceSize(k, w, h);
    auto cv = std::make_unique<Canvas>(w, h);
    cairo_t* cr = cv->cr();
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double cx = w / 2.0, g = h - 6;
    switch (k) {
        case kTree:
        case kCherryTree: {
            groundShadow(cr, cx, g - 2, 50);
            cairo_move_to(cr, cx - 9, g);
            cairo_line_to(cr, cx - 5, g - 80);
            cairo_line_to(cr, cx + 5, g - 80);
            cairo_line_to(cr, cx + 9, g);
            cairo_close_path(cr);
            outline(cr, hex(0x8a5a34), 2.5);
            const Rgba leaves = k == kCherryTree ? hex(0xf4a0c0) : shade(pl.land, 0.85);
            leafCrown(cr, cx, g - 92, 58, leaves);
            Lcg r(k * 31 + 7);
            for (int i = 0; i < 9; ++i) {
                const double a = r.range(0, 6.28), d = r.range(10, 44);
                circle(cr, cx + d * std::cos(a), g - 96 + d * 0.7 * std::sin(a), k == kCherryTree ? 5 : 4);
                setColor(cr, k == kCherryTree ? hex(0xffffff, 0.85) : hex(0xff6050, 0.9));
                cairo_fill(cr);
            }
            break;
        }
        case kPine: pineShape(cr, cx, g, w, h - 8, shade(pl.land, 0.7), false); break;
        case kSnowPine: pineShape(cr, cx, g, w, h - 8, hex(0x3a7a6a), true); break;
        case kBush:
            groundShadow(cr, cx, g - 2, 50);
            leafCrown(cr, cx, g - 22, 40, shade(pl.land, 0.8));
            break;
        case kRock:
        case kJadeRock: {
            groundShadow(cr, cx, g - 2, 46);
            const Rgba c = k == kJadeRock ? hex(0x50c8a0) : hex(0xb8b4ac);
            cairo_move_to(cr, cx - 44, g - 6);
            cairo_curve_to(cr, cx - 44, g - 40, cx - 20, g - 60, cx + 4, g - 58);
            cairo_curve_to(cr, cx + 30, g - 56, cx + 46, g - 30, cx + 42, g - 6);
            cairo_close_path(cr);
            fillVertical(cr, g - 60, shade(c, 1.2), g, shade(c, 0.75));
            setColor(cr, hex(0x3a2614, 0.7));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            ellipse(cr, cx - 10, g - 40, 12, 6);
            setColor(cr, hex(0xffffff, 0.5));
            cairo_fill(cr);
            break;
        }
        case kFlowers:
        case kSunflowers: {
            Lcg r(k * 17 + 3);
            const int n = k == kSunflowers ? 4 : 7;
            for (int i = 0; i < n; ++i) {
                const double x = 16 + (w - 32) * (i + 0.5) / n + r.range(-6, 6);
                const double top = k == kSunflowers ? r.range(26, 56) : r.range(14, 30);
                cairo_move_to(cr, x, g);
                cairo_line_to(cr, x, top);
                setColor(cr, hex(0x3a8a3a));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
                if (k == kSunflowers) {
                    star(cr, x, top, 22, 12, 12, i);
                    outline(cr, hex(0xffd020), 2);
                    circle(cr, x, top, 9);
                    outline(cr, hex(0x7a4a1a), 1.5);
                } else {
                    const Rgba petals[3] = {hex(0xff7090), hex(0xffffff), pl.accent};
                    for (int p = 0; p < 5; ++p)
                        circle(cr, x + 7 * std::cos(p * 1.2566), top + 7 * std::sin(p * 1.2566), 5.5);
                    outline(cr, petals[i % 3], 1.5);
                    circle(cr, x, top, 3.5);
                    setColor(cr, hex(0xffd040));
                    cairo_fill(cr);
                }
            }
            break;
        }
        case kBamboo: {
            Lcg r(11);
            for (int i = 0; i < 5; ++i) {
                const double x = 20 + i * 27 + r.range(-4, 4), top = r.range(10, 70);
                cairo_rectangle(cr, x - 7, top, 14, g - top);
                fillVertical(cr, top, hex(0x8ad070), g, hex(0x4a9040));
                setColor(cr, hex(0x2a5a2a, 0.8));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
                for (double y = top + 30; y < g - 8; y += 34) {
                    cairo_move_to(cr, x - 8, y);
                    cairo_line_to(cr, x + 8, y);
                    cairo_set_line_width(cr, 3);
                    cairo_stroke(cr);
                }
                for (int l = 0; l < 2; ++l) {
                    cairo_save(cr);
                    cairo_translate(cr, x + (l ? 14 : -14), top + 20 + l * 40);
                    cairo_rotate(cr, l ? -0.5 : 0.5);
                    ellipse(cr, 0, 0, 18, 5);
                    cairo_restore(cr);
                    outline(cr, hex(0x5ab050), 1.5);
                }
            }
            break;
        }
        case kHive: {
            groundShadow(cr, cx, g - 2, 44);
            for (int i = 0; i < 5; ++i) {
                const double y = g - 14 - i * 20, hw = 42 - i * i * 2.2;
                roundRect(cr, cx - hw, y - 11, hw * 2, 22, 10);
                outline(cr, shade(hex(0xe8b040), 1.0 - i * 0.04), 2.5);
            }
            ellipse(cr, cx, g - 22, 12, 10);
            setColor(cr, hex(0x3a2010));
            cairo_fill(cr);
            for (int b = 0; b < 2; ++b) {
                const double bx = cx + (b ? 30 : -34), by = g - 100 + b * 18;
                ellipse(cr, bx, by, 8, 6);
                outline(cr, hex(0xffd020), 1.5);
                ellipse(cr, bx - 2, by - 7, 5, 3);
                ellipse(cr, bx + 3, by - 7, 5, 3);
                setColor(cr, hex(0xffffff, 0.8));
                cairo_fill(cr);
            }
            break;
        }
        case kHoneyPot:
            groundShadow(cr, cx, g - 2, 36);
            cairo_move_to(cr, cx - 26, g - 62);
            cairo_curve_to(cr, cx - 48, g - 40, cx - 40, g - 2, cx, g - 2);
            cairo_curve_to(cr, cx + 40, g - 2, cx + 48, g - 40, cx + 26, g - 62);
            cairo_close_path(cr);
            fillVertical(cr, g - 62, hex(0xf0b040), g, hex(0xc07020));
            setColor(cr, hex(0x3a2614, 0.85));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            roundRect(cr, cx - 30, g - 72, 60, 14, 6);
            outline(cr, hex(0xd09040), 2.5);
            cairo_move_to(cr, cx - 24, g - 62);
            cairo_curve_to(cr, cx - 20, g - 44, cx - 8, g - 50, cx - 6, g - 36);
            cairo_curve_to(cr, cx - 4, g - 46, cx + 10, g - 46, cx + 22, g - 62);
            setColor(cr, hex(0xffc830));
            cairo_fill(cr);
            text(cr, Font::Bold, 16, cx, g - 24, "HONEY", hex(0x6a3a10));
            break;
        case kBoat: {
            // the water's ripples, the hull and a sail
            ellipse(cr, cx, g - 14, 70, 10);
            setColor(cr, hex(0xffffff, 0.35));
            cairo_fill(cr);
            cairo_move_to(cr, cx - 66, g - 38);
            cairo_line_to(cr, cx + 66, g - 38);
            cairo_curve_to(cr, cx + 54, g - 10, cx + 40, g - 12, cx + 30, g - 12);
            cairo_line_to(cr, cx - 36, g - 12);
            cairo_curve_to(cr, cx - 46, g - 12, cx - 58, g - 16, cx - 66, g - 38);
            cairo_close_path(cr);
            outline(cr, hex(0xb06a3a), 3);
            cairo_rectangle(cr, cx - 60, g - 40, 120, 6);
            outline(cr, pl.accent, 2);
            cairo_move_to(cr, cx, g - 40);
            cairo_line_to(cr, cx, g - 108);
            setColor(cr, hex(0x5a3a20));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            cairo_move_to(cr, cx + 4, g - 104);
            cairo_curve_to(cr, cx + 40, g - 90, cx + 46, g - 64, cx + 44, g - 48);
            cairo_line_to(cr, cx + 4, g - 48);
            cairo_close_path(cr);
            outline(cr, hex(0xfff4e0), 2.5);
            lanternShape(cr, cx - 40, g - 56, 9, hex(0xe8402a));
            break;
        }
        case kLighthouse: {
            groundShadow(cr, cx, g - 2, 46);
            ellipse(cr, cx, g - 10, 44, 12);
            outline(cr, hex(0x9a948a), 2.5);
            cairo_move_to(cr, cx - 30, g - 12);
            cairo_line_to(cr, cx - 18, g - 170);
            cairo_line_to(cr, cx + 18, g - 170);
            cairo_line_to(cr, cx + 30, g - 12);
            cairo_close_path(cr);
            outline(cr, hex(0xfff8f0), 3);
            for (int i = 0; i < 3; ++i) {
                const double y0 = g - 40 - i * 46;
                const double a = 30 - (40 + i * 46.0) / 158 * 12, b = 30 - (62 + i * 46.0) / 158 * 12;
                cairo_move_to(cr, cx - a, y0);
                cairo_line_to(cr, cx - b, y0 - 22);
                cairo_line_to(cr, cx + b, y0 - 22);
                cairo_line_to(cr, cx + a, y0);
                cairo_close_path(cr);
                setColor(cr, hex(0xe8402a));
                cairo_fill(cr);
            }
            circle(cr, cx, g - 186, 22);
            fillRadial(cr, cx, g - 186, 22, hex(0xfff8a0), hex(0xffd040, 0.6));
            cairo_new_path(cr);
            cairo_rectangle(cr, cx - 22, g - 178, 44, 10);
            outline(cr, hex(0x3a3a48), 2);
            cairo_move_to(cr, cx - 18, g - 200);
            cairo_line_to(cr, cx, g - 222);
            cairo_line_to(cr, cx + 18, g - 200);
            cairo_close_path(cr);
            outline(cr, hex(0xe8402a), 2.5);
            break;
        }
        case kLantern:
            groundShadow(cr, cx, g - 2, 20);
            cairo_rectangle(cr, cx - 4, 34, 8, g - 34);
            outline(cr, hex(0x5a3a20), 2);
            cairo_move_to(cr, cx, 40);
            cairo_line_to(cr, cx + 22, 40);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            lanternShape(cr, cx + 4, 72, 20, pl.accent);
            circle(cr, cx + 4, 72, 34);
            fillRadial(cr, cx + 4, 72, 34, hex(0xfff0a0, 0.45), hex(0xfff0a0, 0));
            cairo_new_path(cr);
            break;
        case kPagoda:
            groundShadow(cr, cx, g - 2, 64);
            for (int i = 0; i < 4; ++i) {
                const double s = 1.0 - i * 0.18, y = g - i * 46;
                cairo_rectangle(cr, cx - 38 * s, y - 40, 76 * s, 40);
                outline(cr, hex(0xf4e8d0), 2.5);
                cairo_rectangle(cr, cx - 10 * s, y - 30, 20 * s, 30);
                setColor(cr, hex(0x8a3a2a));
                cairo_fill(cr);
                cairo_move_to(cr, cx - 70 * s, y - 36);
                cairo_curve_to(cr, cx - 40 * s, y - 42, cx - 20 * s, y - 56, cx, y - 62);
                cairo_curve_to(cr, cx + 20 * s, y - 56, cx + 40 * s, y - 42, cx + 70 * s, y - 36);
                cairo_close_path(cr);
                outline(cr, k == kPagoda && pl.accent.g > 0.7 ? hex(0x2a8a6a) : hex(0xc03a2a), 2.5);
            }
            cairo_move_to(cr, cx, g - 4 * 46 - 14);
            cairo_line_to(cr, cx, g - 4 * 46 - 34);
            setColor(cr, hex(0xd0a030));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            break;
        case kGate: {
            groundShadow(cr, cx, g - 2, 90);
            const Rgba red = hex(0xe03a2a);
            cairo_rectangle(cr, cx - 70, 46, 18, g - 46);
            cairo_rectangle(cr, cx + 52, 46, 18, g - 46);
            outline(cr, red, 2.5);
            cairo_rectangle(cr, cx - 84, 56, 168, 14);
            outline(cr, red, 2.5);
            cairo_move_to(cr, cx - 100, 20);
            cairo_curve_to(cr, cx - 50, 34, cx + 50, 34, cx + 100, 20);
            cairo_line_to(cr, cx + 92, 40);
            cairo_curve_to(cr, cx + 50, 48, cx - 50, 48, cx - 92, 40);
            cairo_close_path(cr);
            outline(cr, hex(0x3a2a2a), 2.5);
            roundRect(cr, cx - 16, 60, 32, 30, 4);
            outline(cr, hex(0xffd24a), 2);
            cairo_rectangle(cr, cx - 78, g - 14, 34, 14);
            cairo_rectangle(cr, cx + 44, g - 14, 34, 14);
            outline(cr, hex(0x3a2a2a), 2);
            break;
        }
        case kBridge: {
            // a pond with a red footbridge over it
            ellipse(cr, cx, g - 30, 104, 28);
            fillVertical(cr, g - 58, hex(0x8fd0f0), g, hex(0x4a9ad0));
            setColor(cr, hex(0x3a6a8a, 0.7));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 96, g - 30);
            cairo_curve_to(cr, cx - 50, g - 92, cx + 50, g - 92, cx + 96, g - 30);
            cairo_line_to(cr, cx + 84, g - 24);
            cairo_curve_to(cr, cx + 40, g - 74, cx - 40, g - 74, cx - 84, g - 24);
            cairo_close_path(cr);
            outline(cr, hex(0xd04a30), 2.5);
            for (int i = -3; i <= 3; ++i) {
                const double x = cx + i * 22, t = double(i) / 4.2;
                const double y = g - 30 - 58 * (1 - t * t) * 0.98;
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x, y - 22);
                setColor(cr, hex(0x8a2a1a));
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
            cairo_move_to(cr, cx - 88, g - 52);
            cairo_curve_to(cr, cx - 46, g - 112, cx + 46, g - 112, cx + 88, g - 52);
            setColor(cr, hex(0xd04a30));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            break;
        }
        case kReeds: {
            Lcg r(5);
            for (int i = 0; i < 7; ++i) {
                // one value after the other: argument evaluation order is not fixed across compilers
                const double x = 14 + i * 10 + r.range(-3, 3), top = r.range(6, 34);
                const double bend = r.range(-8, 8), tip = r.range(-6, 6);
                cairo_move_to(cr, x, g);
                cairo_curve_to(cr, x, g - 30, x + bend, top + 20, x + tip, top);
                setColor(cr, hex(0x4a7a3a));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                if (i % 2 == 0) {
                    ellipse(cr, x, top + 12, 4, 10);
                    outline(cr, hex(0x8a5a30), 1.5);
                }
            }
            break;
        }
        case kTemple: {
            groundShadow(cr, cx, g - 2, 110);
            cairo_rectangle(cr, cx - 104, g - 16, 208, 16);
            outline(cr, hex(0xd8ccb8), 2.5);
            cairo_rectangle(cr, cx - 84, g - 86, 168, 70);
            outline(cr, hex(0xc83a2a), 2.5);
            for (int i = -2; i <= 2; ++i) {
                cairo_rectangle(cr, cx + i * 34 - 5, g - 86, 10, 70);
                setColor(cr, hex(0x8a2a1a));
                cairo_fill(cr);
            }
            roundRect(cr, cx - 18, g - 60, 36, 44, 4);
            outline(cr, hex(0x5a2a10), 2);
            for (int r = 0; r < 2; ++r) {
                const double y = g - 86 - r * 54, s = 1.0 - r * 0.3;
                cairo_move_to(cr, cx - 112 * s, y);
                cairo_curve_to(cr, cx - 80 * s, y - 8, cx - 60 * s, y - 40, cx, y - 46);
                cairo_curve_to(cr, cx + 60 * s, y - 40, cx + 80 * s, y - 8, cx + 112 * s, y);
                cairo_close_path(cr);
                fillVertical(cr, y - 46, hex(0xffe070), y, hex(0xd09020));
                setColor(cr, hex(0x3a2614, 0.85));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
                if (r == 0) {
                    cairo_rectangle(cr, cx - 58, y - 54, 116, 16);
                    outline(cr, hex(0xc83a2a), 2);
                }
            }
            circle(cr, cx, g - 180, 8);
            outline(cr, hex(0xffd24a), 2);
            break;
        }
        case kPeak: {
            cairo_move_to(cr, 4, g);
            cairo_line_to(cr, cx - 20, 10);
            cairo_line_to(cr, cx + 10, 40);
            cairo_line_to(cr, cx + 40, 24);
            cairo_line_to(cr, w - 4, g);
            cairo_close_path(cr);
            fillVertical(cr, 10, hex(0x9aa8c8), g, hex(0x5a6a98));
            setColor(cr, hex(0x2a2a48, 0.7));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_move_to(cr, cx - 20, 10);
            cairo_line_to(cr, cx + 10, 40);
            cairo_line_to(cr, cx + 40, 24);
            cairo_line_to(cr, cx + 62, 60);
            cairo_line_to(cr, cx + 30, 52);
            cairo_line_to(cr, cx + 6, 70);
            cairo_line_to(cr, cx - 22, 54);
            cairo_line_to(cr, cx - 52, 64);
            cairo_close_path(cr);
            setColor(cr, hex(0xffffff, 0.95));
            cairo_fill(cr);
            star(cr, w - 30, 24, 12, 4, 4, 0);
            setColor(cr, hex(0xfff0a0));
            cairo_fill(cr);
            break;
        }
        case kStar:
            circle(cr, cx, h / 2.0, 20);
            fillRadial(cr, cx, h / 2.0, 20, hex(0xfff8c0, 0.7), hex(0xfff8c0, 0));
            cairo_new_path(cr);
            star(cr, cx, h / 2.0, 18, 5, 4, 0);
            setColor(cr, hex(0xfff4b0));
            cairo_fill(cr);
            break;
        case kDragon: {
            // a dragon on poles, as at a festival: a wavy body of scales, a head with horns
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, 70 + i * 100, g);
                cairo_line_to(cr, 70 + i * 100, g - 70);
                setColor(cr, hex(0x6a4a2a));
                cairo_set_line_width(cr, 5);
                cairo_stroke(cr);
            }
            for (int i = 9; i >= 0; --i) {
                const double x = 28 + i * 19, y = g - 84 - 22 * std::sin(i * 0.8);
                circle(cr, x, y, 17 - i * 0.6);
                outline(cr, i % 2 ? hex(0x3ab060) : hex(0x2a9a50), 2.5);
                circle(cr, x, y + 8, 6);
                setColor(cr, hex(0xffd24a));
                cairo_fill(cr);
            }
            const double hx = 214, hy = g - 84 - 22 * std::sin(10 * 0.8) - 6;
            cairo_move_to(cr, hx - 6, hy - 14);
            cairo_line_to(cr, hx + 2, hy - 36);
            cairo_move_to(cr, hx + 6, hy - 14);
            cairo_line_to(cr, hx + 18, hy - 32);
            setColor(cr, hex(0xffd24a));
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            ellipse(cr, hx, hy, 22, 17);
            outline(cr, hex(0xe83a2a), 2.5);
            circle(cr, hx + 6, hy - 5, 4);
            setColor(cr, hex(0xffffff));
            cairo_fill(cr);
            circle(cr, hx + 7, hy - 5, 2);
            setColor(cr, hex(0x1a1010));
            cairo_fill(cr);
            cairo_move_to(cr, hx + 18, hy + 6);
            cairo_curve_to(cr, hx + 30, hy + 12, hx + 20, hy + 22, hx + 30, hy + 28);
            setColor(cr, hex(0xffd24a));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        }
        case kBear: gummyBear(cr, cx, g, pl.bear, false); break;
        case kBearBall: gummyBear(cr, cx - 8, g, pl.bear, true); break;
        case kDrum:
            groundShadow(cr, cx, g - 2, 44);
            cairo_move_to(cr, cx - 30, g);
            cairo_line_to(cr, cx - 24, g - 26);
            cairo_move_to(cr, cx + 30, g);
            cairo_line_to(cr, cx + 24, g - 26);
            setColor(cr, hex(0x5a3a20));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            ellipse(cr, cx, g - 50, 40, 32);
            fillVertical(cr, g - 82, hex(0xe05a3a), g - 18, hex(0xa02a1a));
            setColor(cr, hex(0x3a2614, 0.85));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            ellipse(cr, cx, g - 50, 26, 26);
            outline(cr, hex(0xf4e4c0), 2);
            polygon(cr, cx, g - 50, 10, 8);
            setColor(cr, hex(0xd0a030));
            cairo_fill(cr);
            break;
        default: break;
    }
    return cv;
}

// A paving stone of the road: the road is drawn sharp from these, laid close along it
// over the soft road bed of the background.
constexpr int kStoneW = 92, kStoneH = 64;
constexpr double kStoneStep = 40;

CanvasPtr stoneCanvas(const Place& pl, int variant) {
    auto cv = std::make_unique<Canvas>(kStoneW, kStoneH);
    cairo_t* cr = cv->cr();
    const double rx = kStoneW / 2.0 - 3 - variant * 3, ry = kStoneH / 2.0 - 3 - variant * 2;
    ellipse(cr, kStoneW / 2.0, kStoneH / 2.0 + 2, rx, ry);
    setColor(cr, shade(pl.roadEdge, 0.8));
    cairo_fill(cr);
    ellipse(cr, kStoneW / 2.0, kStoneH / 2.0 - 1, rx - 2, ry - 3);
    fillVertical(cr, 4, shade(pl.road, 1.06), kStoneH - 6, shade(pl.road, 0.93));
    cairo_new_path(cr);
    return cv;
}

// The horizontal distance from x to the road at height y (the road is a curve over y).
double roadGap(const std::vector<Pt>& road, double x, double y) {
    for (std::size_t i = 0; i + 1 < road.size(); ++i)
        if (road[i + 1].y >= y) {
            const double t = (y - road[i].y) / (road[i + 1].y - road[i].y);
            return std::abs(x - (road[i].x + t * (road[i + 1].x - road[i].x)));
        }
    return std::abs(x - road.back().x);
}

// Water fills what lies far enough from the road on the maps by the water.
constexpr double kShore = 250;

struct Decor {
    std::string sprite;
    double x, y;  // centre, design units from the bottom left
};

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The landmarks beside the road: never on the road, never over a level button's room, not
// on one another; boats only on the water, the rest only on land.
std::vector<Decor> landmarks(int m, const MapLayout& layout) {
    const Place& pl = placeOf(m);
    Lcg rng(1300 + m);
    std::vector<Box> taken;
    for (const Pt& b : layout.buttons)
        taken.push_back({b.x - kButtonLeft - kButtonGap, b.y - kButtonBelow - kButtonGap,
                         b.x + kButtonRight + kButtonGap, b.y + kButtonAbove + kButtonGap});
    const std::size_t buttonsTaken = taken.size();
    std::vector<Decor> out;
    const int wanted = int(layout.height / 9000.0 * 130);
    int boats = 0, bigs = 0;
    std::vector<Piece> big;
    for (Piece k : pl.pieces) {
        int w, h;
        pieceSize(k, w, h);
        if (w * h >= 24000 && std::find(big.begin(), big.end(), k) == big.end()) big.push_back(k);
    }
    for (int attempt = 0; attempt < 30000 && int(out.size()) < wanted; ++attempt) {
        // The big landmarks first, while the land is free, one about every 1100 units.
        const bool bigFirst = attempt < 10000 && !big.empty() && bigs < int(layout.height / 1100);
        const double pick = rng.next();
        const std::size_t n = pl.pieces.size();
        const Piece k = bigFirst ? big[std::size_t(pick * double(big.size()))]
                                 : pl.pieces[std::min(n - 1, std::size_t(pick * pick * double(n)))];
        int w, h;
        pieceSize(k, w, h);
        const double y = std::round(rng.range(40, layout.height - 40));
        // half of them close beside the road, the rest anywhere across the map
        // (drawn one after the other: argument evaluation order is not fixed across compilers)
        const double side = rng.next() < 0.5 ? -1 : 1;
        const double beside = side * rng.range(90 + w / 2.0, 300 + w / 2.0);
        const double x =
            std::round(rng.next() < 0.5 ? roadGap(layout.road, 0, y) + beside : rng.range(-60, kViewW + 60));
        if (k == kBoat && boats >= wanted / 3) continue;
        const Box box{x - w / 2.0, y - h / 2.0, x + w / 2.0, y + h / 2.0};
        if (box.x0 < -w * 0.35 || box.x1 > kViewW + w * 0.35 || box.y0 < 0 || box.y1 > layout.height) continue;
        bool ok = true;
        const bool boat = k == kBoat;
        for (double yy = box.y0; yy <= box.y1 && ok; yy += 10) {
            const double gapL = roadGap(layout.road, box.x0, yy), gapR = roadGap(layout.road, box.x1, yy);
            const double mid = roadGap(layout.road, x, yy);
            // clear of the road by its half width and a margin, and the road not between the edges
            const double rx = roadGap(layout.road, 0, yy);  // the road's middle at this height
            const bool roadInside = rx > box.x0 && rx < box.x1;
            if (roadInside || std::min({gapL, gapR, mid}) < 80) ok = false;
            if (pl.water) {
                const bool wet = std::min(gapL, gapR) > kShore;
                if (boat != wet && yy < box.y0 + h * 0.5) ok = false;
            } else if (boat) {
                ok = false;
            }
        }
        if (!ok) continue;
        const Box room{box.x0 + w * 0.12, box.y0 + 4, box.x1 - w * 0.12, box.y1 - h * 0.1};
        for (std::size_t i = 0; i < taken.size() && ok; ++i) ok = !(i < buttonsTaken ? box : room).overlaps(taken[i]);
        if (!ok) continue;
        taken.push_back(room);
        out.push_back({pieceName(k), x, y});
        boats += boat;
        bigs += bigFirst;
    }
    // higher ones first, so the nearer (lower) ones stand in front
    std::stable_sort(out.begin(), out.end(), [](const Decor& a, const Decor& b) { return a.y > b.y; });
    return out;
}

// The stones of the road, from below the view to above it, at one step along it.
std::vector<Decor> roadStones(const MapLayout& layout) {
    std::vector<Decor> out;
    const std::vector<Pt>& r = layout.road;
    double along = 0, next = 0;
    int i = 0;
    for (std::size_t k = 1; k < r.size(); ++k) {
        const double seg = std::hypot(r[k].x - r[k - 1].x, r[k].y - r[k - 1].y);
        while (next <= along + seg) {
            const double t = (next - along) / seg;
            const double x = r[k - 1].x + t * (r[k].x - r[k - 1].x), y = r[k - 1].y + t * (r[k].y - r[k - 1].y);
            if (y > -kStoneH && y < layout.height + kStoneH)
                out.push_back({"stone" + std::to_string(i++ % 3), std::round(x), std::round(y)});
            next += kStoneStep;
        }
        along += seg;
    }
    return out;
}

// The soft background of a map view: the land, its meadows and water and the road's bed,
// drawn small (the game scales it up; nothing in it needs to be sharp).
constexpr double kSoftScale = 1.0 / 6;  // picture pixels per design unit

CanvasPtr mapView(int m, const MapLayout& layout) {
    const Place& pl = placeOf(m);
    Lcg rng(700 + m);
    const double viewH = layout.height;
    auto c = std::make_unique<Canvas>(int(kViewW * kSoftScale), int(std::lround(viewH * kSoftScale)), true);
    cairo_t* cr = c->cr();
    // design units, y down from the top
    cairo_scale(cr, kSoftScale, kSoftScale);
    cairo_rectangle(cr, 0, 0, kViewW, viewH);
    fillVertical(cr, 0, pl.landFar, viewH, pl.land);
    cairo_new_path(cr);
    // lighter and darker patches of grass
    for (int i = 0; i < int(viewH / 9000 * 60); ++i) {
        const double x = rng.range(0, kViewW), y = rng.range(0, viewH), r = rng.range(80, 220);
        ellipse(cr, x, y, r * 1.6, r * 0.7);
        setColor(cr, i % 2 ? hex(0xffffff, 0.10) : hex(0x000000, 0.06));
        cairo_fill(cr);
    }
    if (pl.water) {
        // the water: every point farther from the road than the shore, with a sandy rim
        for (int pass = 0; pass < 2; ++pass) {
            const double shore = pass == 0 ? kShore - 40 : kShore;
            for (int side = 0; side < 2; ++side) {
                cairo_new_path(cr);
                for (const Pt& p : layout.road) cairo_line_to(cr, side ? p.x + shore : p.x - shore, viewH - p.y);
                cairo_line_to(cr, side ? kViewW + 400 : -400, viewH - layout.road.back().y);
                cairo_line_to(cr, side ? kViewW + 400 : -400, viewH - layout.road.front().y);
                cairo_close_path(cr);
                if (pass == 0) setColor(cr, hex(0xf0e0b0));
                else fillVertical(cr, 0, shade(pl.waterColor, 1.2), viewH, pl.waterColor);
                cairo_fill(cr);
            }
        }
        for (int i = 0; i < int(viewH / 9000 * 80); ++i) {
            const double x = rng.range(0, kViewW), y = rng.range(0, viewH);
            if (roadGap(layout.road, x, viewH - y) < kShore + 40) continue;
            ellipse(cr, x, y, rng.range(30, 60), 5);
            setColor(cr, hex(0xffffff, 0.3));
            cairo_fill(cr);
        }
    }
    if (pl.night) {
        // faint stars in the soft sky between the sharp ones
        for (int i = 0; i < int(viewH / 9000 * 400); ++i) {
            const double x = rng.range(0, kViewW), y = rng.range(0, viewH), r = rng.range(4, 9);
            circle(cr, x, y, r);
            setColor(cr, hex(0xffffff, rng.range(0.25, 0.6)));
            cairo_fill(cr);
        }
    }
    if (pl.mist) {
        for (int i = 0; i < int(viewH / 9000 * 40); ++i) {
            const double x = rng.range(-200, kViewW + 200), y = rng.range(0, viewH), r = rng.range(120, 260);
            ellipse(cr, x, y, r * 2.2, r * 0.5);
            setColor(cr, hex(0xffffff, 0.22));
            cairo_fill(cr);
        }
    }
    // the road's bed under its stones
    cairo_new_path(cr);
    pathThrough(cr, layout.road, viewH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x000000, 0.15));
    cairo_set_line_width(cr, 124);
    cairo_stroke_preserve(cr);
    setColor(cr, pl.roadEdge);
    cairo_set_line_width(cr, 100);
    cairo_stroke(cr);
    return c;
}

std::string mapLayoutJson(int m, const MapLayout& layout, const std::vector<Decor>& decor) {
    const std::vector<Pt>& pts = layout.buttons;
    std::string j = "{\"picture\":\"Maps/MapView" + std::to_string(m) + "\",\"width\":" + std::to_string(kViewW) +
                    ",\"height\":" + std::to_string(layout.height) + ",\"buttons\":[";
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i) j += ",";
        j += "[" + std::to_string(int(pts[i].x)) + "," + std::to_string(int(pts[i].y)) + "]";
    }
    j += "],\n\"decor\":\"Maps/MapDecor" + std::to_string(m) + "\",\"pieces\":[";
    for (std::size_t i = 0; i < decor.size(); ++i) {
        if (i) j += ",";
        if (i % 8 == 0) j += "\n";
        j += "[\"" + decor[i].sprite + "\"," + std::to_string(int(decor[i].x)) + "," + std::to_string(int(decor[i].y)) +
             "]";
    }
    return j + "]}\n";
}

// The card of map m on the map list: the bottom of the map where its road starts, with its
// ground, water, road stones and landmarks as the home screen shows them.
// The sharp pieces of map m, one picture each at one pixel per design unit: the road's
// stones and the landmarks of the place, in the order of its atlas.
std::vector<SpriteDef> decorSprites(int m) {
    const Place& pl = placeOf(m);
    std::vector<SpriteDef> sprites;
    for (int v = 0; v < 3; ++v) {
        SpriteDef d;
        d.name = "stone" + std::to_string(v);
        d.image = stoneCanvas(pl, v);
        sprites.push_back(std::move(d));
    }
    std::vector<Piece> kinds;
    for (Piece k : pl.pieces)
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    for (Piece k : kinds) {
        SpriteDef d;
        d.name = pieceName(k);
        d.image = pieceCanvas(k, pl);
        sprites.push_back(std::move(d));
    }
    return sprites;
}

// Where map m's pieces stand: the road's stones, then the landmarks beside it.
std::vector<Decor> mapDecor(int m, const MapLayout& layout) {
    std::vector<Decor> decor = roadStones(layout);
    const std::vector<Decor> marks = landmarks(m, layout);
    decor.insert(decor.end(), marks.begin(), marks.end());
    return decor;
}

CanvasPtr placeCard(int m) {
    const MapLayout layout = mapLayout(m);
    auto view = mapView(m, layout);
    std::vector<Decor> decor = mapDecor(m, layout);
    std::map<std::string, CanvasPtr> pictures;
    for (SpriteDef& d : decorSprites(m)) pictures[d.name] = std::move(d.image);
    return framedCard([&](cairo_t* cr) {
        const double sc = 240.0 / kViewW;  // card pixels per design unit
        const double bandTop = 146.0 / sc + 260;  // the band's top, design units from the bottom
        cairo_save(cr);
        cairo_translate(cr, 0, -(layout.height - bandTop) * sc);
        cairo_scale(cr, sc / kSoftScale, sc / kSoftScale);
        cairo_set_source_surface(cr, view->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
        // the far pieces first, so the nearer stand in front of them
        std::stable_sort(decor.begin(), decor.end(), [](const Decor& a, const Decor& b) { return a.y > b.y; });
        for (const Decor& d : decor) {
            if (d.y > bandTop + 300 || d.y < bandTop - 146.0 / sc - 300) continue;
            auto found = pictures.find(d.sprite);
            if (found == pictures.end()) continue;
            const Canvas& pic = *found->second;
            const double w = pic.width() * sc, h = pic.height() * sc;
            cairo_save(cr);
            cairo_translate(cr, d.x * sc - w / 2, (bandTop - d.y) * sc - h / 2);
            cairo_scale(cr, sc, sc);
            cairo_set_source_surface(cr, pic.surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    });
}

}  // namespace

NamedPictures generateBackgrounds(const std::filesystem::path& dataDir) {
    NamedPictures thumbs;
    auto dir = dataDir / "Backgrounds";
    ensureDir(dir);
    auto menu = menuBackground();
    menu->writePng(dir / "MenuBg.png");
    thumbs.emplace_back("MenuBg", thumb(*menu));
    auto cur = curtain();
    cur->writePng(dir / "Curtain.png");
    thumbs.emplace_back("Curtain", thumb(*cur));
    std::vector<SpriteDef> cards;
    for (int m = 0; m < kMapCount; ++m) {
        auto bg = mapBackground(m);
        bg->writePng(dir / ("MapBg" + std::to_string(m) + ".png"));
        thumbs.emplace_back("MapBg" + std::to_string(m), thumb(*bg));
        SpriteDef d;
        d.name = "map" + std::to_string(m);
        d.image = placeCard(m);
        cards.push_back(std::move(d));
    }
    // the rows of the map selection screen show these
    auto atlas = writeAtlas(dataDir / "UI", "MapThumbs", cards, 1024);
    thumbs.emplace_back("MapThumbs", thumbOf(*atlas.image, 300));
    for (int m = 0; m < kMapCount; ++m) {
        auto bg = ingameBackground(m);
        bg->writePng(dir / ("IngameBg" + std::to_string(m) + ".png"));
        thumbs.emplace_back("IngameBg" + std::to_string(m), thumb(*bg));
    }
    return thumbs;
}

NamedPictures generateMapViews(const std::filesystem::path& dataDir) {
    NamedPictures thumbs;
    auto dir = dataDir / "Maps";
    ensureDir(dir);
    for (int m = 0; m < kMapCount; ++m) {
        const MapLayout layout = mapLayout(m);
        auto view = mapView(m, layout);
        view->writePng(dir / ("MapView" + std::to_string(m) + ".png"));
        // The sharp pieces, one atlas per map.
        std::vector<SpriteDef> sprites = decorSprites(m);
        writeAtlas(dir, "MapDecor" + std::to_string(m), sprites, 1024);
        writeTextFile(dir / ("map" + std::to_string(m) + ".json"), mapLayoutJson(m, layout, mapDecor(m, layout)));
        thumbs.emplace_back("MapView" + std::to_string(m), thumbOf(*view, 60));
    }
    return thumbs;
}

}  // namespace assetgen
