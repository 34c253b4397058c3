// Drawing helpers of the asset generator: cairo surfaces, shapes, text from the
// bundled font files, deterministic PNG output and sprite atlases.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

// A colour with components from 0 to 1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};
Rgba hex(uint32_t rgb, double alpha = 1.0);
Rgba mix(const Rgba& a, const Rgba& b, double t);
Rgba shade(const Rgba& c, double factor);  // factor < 1 darkens, > 1 lightens

// One picture being drawn. Owns its cairo surface and context.
class Canvas {
public:
    // An opaque canvas has no alpha channel and writes an RGB picture (smaller, and drawn
    // by a plain copy in the game).
    Canvas(int width, int height, bool opaque = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surf_; }

    void writePng(const std::filesystem::path& file) const;
    // Copies another canvas in at (x, y), optionally scaled to (w, h).
    void blit(const Canvas& src, double x, double y, double w = -1, double h = -1) const;

private:
    int w_, h_;
    cairo_surface_t* surf_;
    cairo_t* cr_;
};

using CanvasPtr = std::unique_ptr<Canvas>;

// Path and paint helpers on a context.
void setColor(cairo_t* cr, const Rgba& c);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation = 0);
void heart(cairo_t* cr, double cx, double cy, double size);
// Fills the current path with a vertical gradient and keeps the path.
void fillVertical(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom);
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer,
                double fx = -1, double fy = -1);
void strokeKeep(cairo_t* cr, const Rgba& c, double width);

// Fonts: "text" (the bundled Latin face, bold), "regular" and "cjk" (for the tile glyphs).
enum class Font { Bold, Regular, Cjk };
void loadFonts(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile,
               const std::filesystem::path& cjkFile);
void releaseFonts();

enum class Align { Left, Center, Right };
// Draws UTF-8 text; (x, y) is the anchor of the ink box: its left, centre or right
// horizontally and its vertical centre. Returns the ink width.
double text(cairo_t* cr, Font font, double size, double x, double y, const std::string& s,
            const Rgba& color, Align align = Align::Center, const Rgba* outline = nullptr,
            double outlineWidth = 0);
// Ink width and height of a text.
void textSize(cairo_t* cr, Font font, double size, const std::string& s, double& w, double& h);

// A sprite in an atlas: its picture, pivot and nine-slice border.
struct SpriteDef {
    std::string name;
    CanvasPtr image;
    double pivotX = 0.5, pivotY = 0.5;
    int border[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

// Packs sprites in rows (array order kept), writes "<dir>/<name>.png" and
// "<dir>/<name>.atlas.json". Returns the atlas picture for contact sheets.
struct AtlasEntry {
    std::string name;
    int x, y, w, h;
};
struct AtlasResult {
    CanvasPtr image;
    std::vector<AtlasEntry> entries;
};
AtlasResult writeAtlas(const std::filesystem::path& dir, const std::string& name, std::vector<SpriteDef>& sprites,
                       int maxWidth = 2048, int pixelsPerUnit = 100, int padding = 2);

void ensureDir(const std::filesystem::path& dir);
void writeTextFile(const std::filesystem::path& file, const std::string& content);

}  // namespace assetgen
