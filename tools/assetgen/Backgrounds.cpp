#include "Backgrounds.h"

#include "Symbols.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

namespace {

const int kW = 720, kH = 1280;

// A small deterministic generator so that every run draws the same scenery.
struct Lcg {
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 12345u) {}
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / double(1u << 24);
    }
    double range(double a, double b) { return a + (b - a) * next(); }
};

struct Theme {
    const char* name;
    Rgba skyTop, skyBottom;
    Rgba far, mid, near;
    Rgba accent;
    int motif;  // 0 blossoms, 1 bamboo, 2 lanterns, 3 snow, 4 leaves, 5 waves, 6 stars, 7 honeycomb
    bool night;
};

const Theme kThemes[kMapCount] = {
    {"Jade Valley", hex(0x9fd8f0), hex(0xfdf3dc), hex(0x9cc9b0), hex(0x5fae86), hex(0x2f7a5a), hex(0xffb0c8), 0, false},
    {"Bamboo Grove", hex(0xbfe8d0), hex(0xf6f8e0), hex(0xa8d0a0), hex(0x6aa860), hex(0x2f6a3a), hex(0x7ac060), 1, false},
    {"Lantern Town", hex(0xf7b27a), hex(0xffe9c0), hex(0xd89a8a), hex(0xb06a5a), hex(0x6a3a34), hex(0xe8402a), 2, false},
    {"Snow Peaks", hex(0xb8d8f5), hex(0xf4f8ff), hex(0xd0e0f0), hex(0xa0b8d8), hex(0x6a88b0), hex(0xffffff), 3, false},
    {"Maple Hills", hex(0xf8c890), hex(0xfff0d8), hex(0xe0a070), hex(0xc0603a), hex(0x7a3020), hex(0xf08030), 4, false},
    {"Pearl Coast", hex(0x80c8f0), hex(0xe8f8ff), hex(0x7ab8d8), hex(0x3a88b8), hex(0x1f5a88), hex(0xffffff), 5, false},
    {"Moon Garden", hex(0x1a2450), hex(0x4a4a88), hex(0x3a3a70), hex(0x2a2a58), hex(0x181838), hex(0xfff0a0), 6, true},
    {"Honey Meadow", hex(0xffe08a), hex(0xfff8e0), hex(0xd8d080), hex(0xa8b050), hex(0x6a7a2a), hex(0xf0a010), 7, false},
    {"Plum Terrace", hex(0xe0b8e8), hex(0xfff0f4), hex(0xc8a0c8), hex(0x9a6aa0), hex(0x5a3a68), hex(0xff90c0), 0, false},
    {"Golden Palace", hex(0xffc870), hex(0xfff4d0), hex(0xe0b070), hex(0xc08a3a), hex(0x7a4a1a), hex(0xffd24a), 2, false},
};

// A hill line: y at each x from two sines with seeded phases.
struct Ridge {
    double baseY, amp, p1, p2, f1, f2;
    double y(double x) const { return baseY - amp * (0.6 * std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2)); }
};

Ridge ridge(cairo_t* cr, Lcg& rng, double baseY, double amp, const Rgba& top, const Rgba& bottom) {
    Ridge r{baseY, amp, 0, 0, 0, 0};
    r.p1 = rng.range(0, 6.28);
    r.p2 = rng.range(0, 6.28);
    r.f1 = rng.range(0.006, 0.012);
    r.f2 = rng.range(0.015, 0.03);
    cairo_move_to(cr, 0, kH);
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
    fillVertical(cr, groundY - s * 1.06, shade(leaves, 1.2), groundY - s * 0.25, shade(leaves, 0.85));
    cairo_new_path(cr);
}

// A pagoda silhouette for the far hills.
void pagoda(cairo_t* cr, double x, double groundY, double s, const Rgba& c) {
    for (int k = 0; k < 4; ++k) {
        double w = s * (1.0 - k * 0.2), y = groundY - k * s * 0.42;
        cairo_rectangle(cr, x - w * 0.32, y - s * 0.36, w * 0.64, s * 0.36);
        cairo_move_to(cr, x - w * 0.62, y - s * 0.3);
        cairo_curve_to(cr, x - w * 0.4, y - s * 0.4, x - w * 0.2, y - s * 0.5, x, y - s * 0.56);
        cairo_curve_to(cr, x + w * 0.2, y - s * 0.5, x + w * 0.4, y - s * 0.4, x + w * 0.62, y - s * 0.3);
        cairo_close_path(cr);
    }
    setColor(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, x, groundY - 4 * s * 0.42 - s * 0.1);
    cairo_line_to(cr, x, groundY - 4 * s * 0.42 - s * 0.5);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
}

void cloud(cairo_t* cr, double x, double y, double s, const Rgba& c) {
    cairo_new_path(cr);
    circle(cr, x, y, s * 0.5);
    circle(cr, x + s * 0.55, y - s * 0.2, s * 0.6);
    circle(cr, x + s * 1.15, y, s * 0.45);
    roundRect(cr, x - s * 0.3, y - s * 0.05, s * 1.8, s * 0.5, s * 0.25);
    setColor(cr, c);
    cairo_fill(cr);
}

void motif(cairo_t* cr, Lcg& rng, const Theme& t, double alpha, int count, double yMax = kH) {
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, kW), y = rng.range(0, yMax), s = rng.range(10, 26), rot = rng.range(0, 6.28);
        Rgba c = t.accent;
        c.a = alpha;
        switch (t.motif) {
            case 0:  // blossom petals
                for (int k = 0; k < 5; ++k) {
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
    auto c = std::make_unique<Canvas>(kW, kH);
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
    auto c = std::make_unique<Canvas>(kW, kH);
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
    auto c = std::make_unique<Canvas>(kW, kH);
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
    Theme petals = kThemes[0];
    motif(cr, rng, petals, 0.25, 50);
    return c;
}

CanvasPtr curtain() {
    auto c = std::make_unique<Canvas>(kW, kH);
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

CanvasPtr mapCard(const Canvas& bg) {
    auto cv = std::make_unique<Canvas>(248, 158);
    cairo_t* cr = cv->cr();
    roundRect(cr, 4, 8, 240, 146, 22);
    setColor(cr, hex(0x000000, 0.25));
    cairo_fill(cr);
    cairo_save(cr);
    roundRect(cr, 4, 4, 240, 146, 22);
    cairo_clip(cr);
    // the middle band of the map's background, where its hills are
    double sc = 240.0 / bg.width();
    cairo_translate(cr, 4, 4 - 520 * sc);
    cairo_scale(cr, sc, sc);
    cairo_set_source_surface(cr, bg.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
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
    int h = src.height() * width / src.width();
    auto t = std::make_unique<Canvas>(width, h);
    t->blit(src, 0, 0, width, h);
    return t;
}

CanvasPtr thumb(const Canvas& src) {
    auto t = std::make_unique<Canvas>(90, 160);
    t->blit(src, 0, 0, 90, 160);
    return t;
}

// The map views: one tall picture per map that the home screen scrolls, with a road
// winding from level 1 at the bottom to level 60 at the top, and the layout file that
// places the level buttons on the road. Drawn at half the design size; the game scales it.
constexpr int kViewW = 1080;  // design units
constexpr double kViewScale = 0.5;   // drawing units per design unit
constexpr double kPixelScale = 1.0 / 3;  // picture pixels per design unit: the view is smooth, a third is enough
constexpr int kLevelsOnMap = 60;
// The tallest view: 4096 picture rows, one texture on any phone.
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
double px(double x) { return x * kViewScale; }
double py(double y, double viewH) { return (viewH - y) * kViewScale; }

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

double distanceToPath(const std::vector<Pt>& pts, double x, double y) {
    double best = 1e9;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const double ax = pts[i].x, ay = pts[i].y, bx = pts[i + 1].x, by = pts[i + 1].y;
        const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
        double t = len2 > 0 ? ((x - ax) * vx + (y - ay) * vy) / len2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const double dx = ax + t * vx - x, dy = ay + t * vy - y;
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

CanvasPtr mapView(int m, const MapLayout& layout) {
    const Theme& t = kThemes[m];
    Lcg rng(700 + m);
    const std::vector<Pt>& road = layout.road;
    const double viewH = layout.height;
    const int W = int(kViewW * kViewScale), H = int(viewH * kViewScale);
    // The scenery keeps one density however tall the view is: its counts are given for a
    // view 9000 high.
    const double tall = viewH / 9000;
    auto c = std::make_unique<Canvas>(int(kViewW * kPixelScale), int(std::lround(viewH * kPixelScale)), true);
    cairo_t* cr = c->cr();
    cairo_scale(cr, kPixelScale / kViewScale, kPixelScale / kViewScale);
    // The land climbs from the near meadow at the bottom to the far hills and the sky's
    // colour at the top, in four bands whose edges roll like hills.
    const Rgba ground[4] = {shade(t.near, 1.05), t.mid, mix(t.mid, t.far, 0.5), mix(t.far, t.skyBottom, 0.35)};
    cairo_rectangle(cr, 0, 0, W, H);
    setColor(cr, ground[0]);
    cairo_fill(cr);
    for (int band = 1; band < 4; ++band) {
        const double edge = H * (1.0 - band / 4.0);
        const double p1 = rng.range(0, 6.28), p2 = rng.range(0, 6.28);
        cairo_move_to(cr, 0, 0);
        for (int x = 0; x <= W; x += 6)
            cairo_line_to(cr, x, edge + 40 * std::sin(x * 0.012 + p1) + 22 * std::sin(x * 0.031 + p2));
        cairo_line_to(cr, W, 0);
        cairo_close_path(cr);
        fillVertical(cr, edge - H / 4.0, shade(ground[band], 1.08), edge + 60, ground[band]);
        cairo_new_path(cr);
    }
    // flat lighter meadows on the grass
    for (int i = 0; i < int(18 * tall); ++i) {
        double x = rng.range(0, W), y = rng.range(0, H), r = rng.range(40, 110);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.6, 0.7);
        circle(cr, 0, 0, r);
        cairo_restore(cr);
        setColor(cr, hex(0xffffff, t.night ? 0.04 : 0.08));
        cairo_fill(cr);
    }
    // ponds
    for (int i = 0; i < int(5 * tall); ++i) {
        double x = rng.range(60, W - 60), y = rng.range(100, H - 100);
        if (distanceToPath(road, x / kViewScale, viewH - y / kViewScale) < 190) continue;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.7, 0.8);
        circle(cr, 0, 0, 34);
        cairo_restore(cr);
        fillVertical(cr, y - 30, t.night ? hex(0x4a5aa0) : hex(0x8fd0f0), y + 30, t.night ? hex(0x2a3470) : hex(0x4a9ad0));
        strokeKeep(cr, shade(ground[0], 0.7), 3);
        cairo_new_path(cr);
    }
    // the map's motif scattered over the land
    motif(cr, rng, t, t.night ? 0.55 : 0.35, int(70 * tall), H);
    // The road: a shadow, a wide light road and a dashed middle line.
    pathThrough(cr, road, viewH);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, hex(0x000000, 0.22));
    cairo_set_line_width(cr, 62);
    cairo_stroke_preserve(cr);
    setColor(cr, t.night ? hex(0xb8b0d8) : hex(0xf4e2b8));
    cairo_set_line_width(cr, 48);
    cairo_stroke_preserve(cr);
    setColor(cr, t.night ? hex(0xd8d0f0) : hex(0xfff4d8));
    cairo_set_line_width(cr, 34);
    cairo_stroke_preserve(cr);
    const double dash[2] = {14, 18};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, shade(t.accent, 0.8));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Trees, pagodas and stones beside the path, never on it; nearer the bottom they are
    // larger. Sorted top to bottom so lower ones overlap those behind.
    struct Thing {
        double x, y, s;
        int kind;
    };
    std::vector<Thing> things;
    for (int i = 0; i < int(140 * tall) && double(things.size()) < 95 * tall; ++i) {
        double x = rng.range(20, W - 20), y = rng.range(40, H - 10);
        double s = rng.range(40, 70) * (0.75 + 0.35 * y / H);
        int kind = rng.next() < 0.1 ? 1 : (rng.next() < 0.2 ? 2 : 0);
        if (distanceToPath(road, x / kViewScale, viewH - y / kViewScale) < 150 + s) continue;
        things.push_back({x, y, s, kind});
    }
    std::sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });
    for (const Thing& th : things) {
        const int band = std::min(3, int((1.0 - th.y / H) * 4));
        const Rgba leaf = shade(ground[band], 0.72);
        if (th.kind == 0) {
            tree(cr, th.x, th.y, th.s, leaf);
        } else if (th.kind == 1) {
            pagoda(cr, th.x, th.y, th.s * 0.8, shade(ground[band], 0.55));
        } else {
            cairo_save(cr);
            cairo_translate(cr, th.x, th.y - th.s * 0.15);
            cairo_scale(cr, 1.4, 0.8);
            circle(cr, 0, 0, th.s * 0.22);
            cairo_restore(cr);
            fillVertical(cr, th.y - th.s * 0.35, hex(0xd8d4ce), th.y, hex(0x8a8680));
            cairo_new_path(cr);
        }
    }
    // stepping stones on the path at each level: a ring the button sits in
    for (const Pt& p : layout.buttons) {
        circle(cr, px(p.x), py(p.y, viewH) + 6, 44);
        setColor(cr, hex(0x000000, 0.18));
        cairo_fill(cr);
    }
    return c;
}

std::string mapLayoutJson(int m, const MapLayout& layout) {
    const std::vector<Pt>& pts = layout.buttons;
    std::string j = "{\"picture\":\"Maps/MapView" + std::to_string(m) + "\",\"width\":" + std::to_string(kViewW) +
                    ",\"height\":" + std::to_string(layout.height) + ",\"buttons\":[";
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i) j += ",";
        j += "[" + std::to_string(int(pts[i].x)) + "," + std::to_string(int(pts[i].y)) + "]";
    }
    return j + "]}\n";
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
        d.image = mapCard(*bg);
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
        writeTextFile(dir / ("map" + std::to_string(m) + ".json"), mapLayoutJson(m, layout));
        thumbs.emplace_back("MapView" + std::to_string(m), thumbOf(*view, 60));
    }
    return thumbs;
}

}  // namespace assetgen
