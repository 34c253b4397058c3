/*
 * Wraps a cairo image surface as a drawing canvas and supplies the colour, shape, text, file and
 * atlas helpers that paint on it. The shape functions only add a closed outline to the current
 * path; the fill and stroke helpers then paint it and keep it, so several can be layered before
 * the caller starts a new path. Text needs loadFonts first, because the font table is shared by
 * the whole file and stays filled until releaseFonts. Finished pixels leave through writePng,
 * which writeAtlas also uses after packing its sprites into one canvas.
 */
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include <png.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace assetgen {

Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Up to 1 the factor darkens by scaling; above 1 the excess is the fraction of the way to white. A
// channel of 0.4 becomes 0.2 with f = 0.5 and 0.7 with f = 1.5. White is reached at f = 2, and
// alpha never changes.
Rgba shade(const Rgba& c, double f) {
    if (f <= 1.0) return {c.r * f, c.g * f, c.b * f, c.a};
    double t = f - 1.0;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Canvas::Canvas(int width, int height, bool opaque) : w_(width), h_(height) {
    surf_ = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w_, h_);
    cr_ = cairo_create(surf_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surf_);
}

// The PNG is written with zlib's strongest level and the row filter chosen per row: the same
// pixels as cairo's own writer gives, in about a tenth fewer bytes (the soft gradients of the
// backgrounds gain most). An opaque picture is written without its alpha channel, and the
// colours are un-premultiplied the way cairo does it. The file is built in memory and
// written once.
void Canvas::writePng(const std::filesystem::path& file) const {
    // Cairo may still hold pending drawing, so it must be flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(surf_);
    const unsigned char* data = cairo_image_surface_get_data(surf_);
    const int stride = cairo_image_surface_get_stride(surf_);
    const bool hasAlpha = cairo_image_surface_get_format(surf_) == CAIRO_FORMAT_ARGB32;
    bool opaque = true;
    // Looks for one pixel that is not fully opaque. An RGB24 surface skips the scan, since its top
    // byte is unused and must not be read as alpha.
    for (int y = 0; y < h_ && opaque && hasAlpha; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w_; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    const int channels = opaque ? 3 : 4;
    std::vector<unsigned char> pixels(size_t(w_) * size_t(h_) * size_t(channels));
    for (int y = 0; y < h_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        unsigned char* out = pixels.data() + size_t(y) * size_t(w_) * size_t(channels);
        for (int x = 0; x < w_; ++x) {
            const uint32_t p = row[x];
            const unsigned a = opaque ? 0xffu : p >> 24;
            unsigned rgb[3] = {(p >> 16) & 0xffu, (p >> 8) & 0xffu, p & 0xffu};
            // Cairo stores colours multiplied by alpha, PNG does not. Adding a / 2 rounds to
            // nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour
            // to recover and would divide by zero, so it becomes black; a = 255 leaves c
            // unchanged.
            for (unsigned& c : rgb) c = a == 0 ? 0 : (c * 255 + a / 2) / a;
            out[0] = static_cast<unsigned char>(rgb[0]);
            out[1] = static_cast<unsigned char>(rgb[1]);
            out[2] = static_cast<unsigned char>(rgb[2]);
            if (!opaque) out[3] = static_cast<unsigned char>(a);
            out += channels;
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("cannot set up the PNG writer for " + file.string());
    }
    std::string bytes;
    // libpng reports an error by jumping back to this point with a non-zero result, so it must be
    // set before the first call that writes. Without it a libpng error would end the program.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot encode " + file.string());
    }
    // The lambdas capture nothing because libpng takes plain function pointers; the string reaches
    // the first one as the io pointer. The flush callback is empty, as memory needs no flushing.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep chunk, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(chunk), n);
        },
        [](png_structp) {});
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, png_uint_32(w_), png_uint_32(h_), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < h_; ++y) png_write_row(png, pixels.data() + size_t(y) * size_t(w_) * size_t(channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::ofstream o(file, std::ios::binary);
    o.write(bytes.data(), std::streamsize(bytes.size()));
    if (!o) throw std::runtime_error("cannot write " + file.string());
}

// Draws src with its top left corner at x, y. If w or h is not positive it keeps its natural size;
// otherwise a 200 pixel wide source with w = 50 is scaled by 0.25. Translating before scaling
// keeps x and y in the caller's units.
void Canvas::blit(const Canvas& src, double x, double y, double w, double h) const {
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    if (w > 0 && h > 0) cairo_scale(cr_, w / src.width(), h / src.height());
    cairo_set_source_surface(cr_, src.surface(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the source is in place.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that the corners cannot overlap: a 40 by 20
    // box with r = 15 gets 10 and becomes a pill. The straight edges are the lines cairo_arc adds
    // from the end of the previous arc.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

// Alternates between the outer and inner radius, so 5 points make 10 corners 36 degrees apart. The
// quarter turn taken off rot puts the first tip straight up, as y grows downwards.
void star(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rot - M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? ro : ri;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        double a = rot - M_PI / 2 + i * 2 * M_PI / sides;
        double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, px, py);
        else
            cairo_line_to(cr, px, py);
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
    // s is the overall width; the point sits at the bottom.
    double h = s * 0.9;
    // The reference height for the two lobes. With s = 100, h is 90, the tip lies at cy + 45, top
    // at cy - 40.5 and the notch at cy - 29.7. The four curves run up the left side and down the
    // right as mirror images, so a change to one side needs the same change on the other.
    double top = cy - h * 0.45;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + h * 0.5);
    cairo_curve_to(cr, cx - s * 0.15, cy + h * 0.32, cx - s * 0.5, cy + h * 0.1, cx - s * 0.5, top + h * 0.22);
    cairo_curve_to(cr, cx - s * 0.5, top - h * 0.05, cx - s * 0.12, top - h * 0.12, cx, top + h * 0.12);
    cairo_curve_to(cr, cx + s * 0.12, top - h * 0.12, cx + s * 0.5, top - h * 0.05, cx + s * 0.5, top + h * 0.22);
    cairo_curve_to(cr, cx + s * 0.5, cy + h * 0.1, cx + s * 0.15, cy + h * 0.32, cx, cy + h * 0.5);
    cairo_close_path(cr);
}

// y0 and y1 are canvas coordinates, not fractions of the shape. Parts of the path beyond them take
// the nearer end colour.
void fillVertical(cairo_t* cr, double y0, const Rgba& top, double y1, const Rgba& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// The inner colour starts at the focus fx, fy and reaches the outer one on the circle of radius r.
// A negative fx or fy stands for the centre on that axis, so a focus cannot be placed at negative
// coordinates.
void fillRadial(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer, double fx,
                double fy) {
    if (fx < 0) fx = cx;
    if (fy < 0) fy = cy;
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void strokeKeep(cairo_t* cr, const Rgba& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

// ---- fonts

namespace {
FT_Library g_ft = nullptr;
struct LoadedFont {
    FT_Face face = nullptr;
    cairo_font_face_t* cairoFace = nullptr;
};
// Owns both handles of each entry until releaseFonts. The cairo face does not take over the
// FreeType face, so the two are kept and freed together.
std::map<Font, LoadedFont> g_fonts;

void loadOne(Font which, const std::filesystem::path& file) {
    LoadedFont lf;
    if (FT_New_Face(g_ft, file.string().c_str(), 0, &lf.face) != 0)
        throw std::runtime_error("cannot open font " + file.string());
    lf.cairoFace = cairo_ft_font_face_create_for_ft_face(lf.face, 0);
    g_fonts[which] = lf;
}

void selectFont(cairo_t* cr, Font font, double size) {
    auto it = g_fonts.find(font);
    if (it == g_fonts.end()) throw std::runtime_error("fonts not loaded");
    cairo_set_font_face(cr, it->second.cairoFace);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* o = cairo_font_options_create();
    // With hinting of shapes and metrics off, glyphs are not snapped to whole pixels, so text
    // keeps its proportions at every size. These settings change the context, which is why the
    // callers wrap this in save and restore.
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}
}  // namespace

void loadFonts(const std::filesystem::path& boldFile, const std::filesystem::path& regularFile,
               const std::filesystem::path& cjkFile) {
    if (!g_ft && FT_Init_FreeType(&g_ft) != 0) throw std::runtime_error("cannot start FreeType");
    loadOne(Font::Bold, boldFile);
    loadOne(Font::Regular, regularFile);
    loadOne(Font::Cjk, cjkFile);
}

void releaseFonts() {
    for (auto& [k, f] : g_fonts) {
        cairo_font_face_destroy(f.cairoFace);
        FT_Done_Face(f.face);
    }
    g_fonts.clear();
    // Cairo allows this reset only when no cairo objects remain, so canvases must be destroyed
    // before releaseFonts is called.
    cairo_debug_reset_static_data();
    if (g_ft) FT_Done_FreeType(g_ft);
    g_ft = nullptr;
}

// Measures the inked area, not the advance, so trailing spaces add nothing to w.
void textSize(cairo_t* cr, Font font, double size, const std::string& s, double& w, double& h) {
    cairo_save(cr);
    selectFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    w = e.width;
    h = e.height;
    cairo_restore(cr);
}

// x is the left edge, centre or right edge of the ink, and y its vertical centre. Centred at x =
// 100 with bearing 2 and width 40, the origin is 78 and the ink spans 80 to 120. The baseline thus
// depends on the letters in s. Start with an empty path: cairo_save does not set a pending one
// aside, and it would be painted with the text.
double text(cairo_t* cr, Font font, double size, double x, double y, const std::string& s, const Rgba& color,
            Align align, const Rgba* outline, double outlineWidth) {
    cairo_save(cr);
    selectFont(cr, font, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double ox = x - e.x_bearing;
    if (align == Align::Center) ox = x - e.x_bearing - e.width / 2;
    if (align == Align::Right) ox = x - e.x_bearing - e.width;
    double oy = y - e.y_bearing - e.height / 2;
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, s.c_str());
    // The outline goes first and the fill then covers its inner half, so with an opaque colour a
    // width of 6 shows as 3 around the letters.
    if (outline && outlineWidth > 0) {
        setColor(cr, *outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, color);
    cairo_fill(cr);
    cairo_restore(cr);
    return e.width;
}

// ---- files and atlases

void ensureDir(const std::filesystem::path& dir) { std::filesystem::create_directories(dir); }

void writeTextFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

static std::string fmt(double v) {
    std::ostringstream o;
    o.precision(6);
    o << v;
    return o.str();
}

// Entries keep the order of sprites, and the later loops pair the two by index. An empty list
// gives a picture of width 0, which libpng refuses, so writePng throws.
AtlasResult writeAtlas(const std::filesystem::path& dir, const std::string& name, std::vector<SpriteDef>& sprites,
                       int maxWidth, int ppu, int pad) {
    AtlasResult res;
    // Shelf packing in array order: sprites fill a row left to right, a new row
    // starts when the next one does not fit.
    int x = pad, y = pad, rowH = 0, usedW = 0;
    for (auto& s : sprites) {
        int w = s.image->width(), h = s.image->height();
        // With maxWidth 100 and pad 2, widths 50 and 40 land at x = 2 and 54; a third of 30 would
        // need 128, so it opens a new row. The x > pad test keeps a sprite that is too wide from
        // leaving an empty row behind; the picture then grows past maxWidth.
        if (x + w + pad > maxWidth && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        res.entries.push_back({s.name, x, y, w, h});
        x += w + pad;
        usedW = std::max(usedW, x);
        rowH = std::max(rowH, h);
    }
    int totalH = y + rowH + pad;
    res.image = std::make_unique<Canvas>(usedW, totalH);
    for (size_t i = 0; i < sprites.size(); ++i) {
        cairo_t* cr = res.image->cr();
        cairo_save(cr);
        cairo_set_source_surface(cr, sprites[i].image->surface(), res.entries[i].x, res.entries[i].y);
        // Copies the pixels with their alpha instead of blending them, and the rectangle confines
        // the copy to the sprite's own cell.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_rectangle(cr, res.entries[i].x, res.entries[i].y, res.entries[i].w, res.entries[i].h);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    ensureDir(dir);
    res.image->writePng(dir / (name + ".png"));
    std::ostringstream j;
    j << "{\"image\":\"" << name << ".png\",\"pixelsPerUnit\":" << ppu << ",\"sprites\":[\n";
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& e = res.entries[i];
        const auto& s = sprites[i];
        j << "{\"name\":\"" << e.name << "\",\"x\":" << e.x << ",\"y\":" << e.y << ",\"w\":" << e.w << ",\"h\":" << e.h
          << ",\"pivotX\":" << fmt(s.pivotX) << ",\"pivotY\":" << fmt(s.pivotY) << ",\"border\":[" << s.border[0] << ","
          << s.border[1] << "," << s.border[2] << "," << s.border[3] << "]}" << (i + 1 < sprites.size() ? ",\n" : "\n");
    }
    j << "]}\n";
    writeTextFile(dir / (name + ".atlas.json"), j.str());
    return res;
}

}  // namespace assetgen
