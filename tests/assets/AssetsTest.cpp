// Checks the game's shipped art and sound: the generator reproduces the committed
// files exactly, the sprite store's names resolve, the faces 1..66 exist and can
// be told apart at phone size, and the sounds are what the sound controller plays.
#include <cairo.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vorbis/vorbisfile.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The build has to define this macro as the source tree's path, so that the tests read the
// committed files.
const fs::path kRoot = MAHJONG_SOURCE_DIR;
// Must stay below kRoot: namespace-scope objects in one source file are constructed from top to
// bottom, and this one reads kRoot.
const fs::path kData = kRoot / "data";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened yields an empty
// string, not an error, so callers that need the file must notice that themselves.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream o;
    o << in.rdbuf();
    return o.str();
}

// A missing file reaches the parser as an empty string, which makes it throw; GoogleTest reports
// that as a failure of the running test.
json readJson(const fs::path& p) { return json::parse(readFile(p)); }

// The folders the generator owns inside data/.
const char* kGeneratedDirs[] = {"Gameplay", "UI", "Backgrounds", "Maps", "Audio"};

// Paths are relative to root and use forward slashes, so the sets from two different trees compare
// directly. A missing root gives an empty set, where the directory iterator would throw.
std::set<std::string> listFiles(const fs::path& root) {
    std::set<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), root).generic_string());
    return out;
}

// Owns a cairo surface for as long as it lives. A copy would share the pointer and destroy it a
// second time, so keep it as a local or pass it by reference.
struct Png {
    int w = 0, h = 0;
    cairo_surface_t* s = nullptr;
    explicit Png(const fs::path& p) {
        s = cairo_image_surface_create_from_png(p.string().c_str());
        // On failure cairo returns an error surface, not null, so the status is what tells. Width
        // and height then stay 0, which ok() reports, and destroying such a surface is still
        // valid.
        if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
            w = cairo_image_surface_get_width(s);
            h = cairo_image_surface_get_height(s);
        }
    }
    ~Png() { cairo_surface_destroy(s); }
    bool ok() const { return w > 0; }
};

// Resolves "<path>:<name>" against data/: an atlas with that sprite, or a single
// picture named after its file.
bool resolves(const std::string& ref, std::string* why) {
    // Splits at the last colon: "Gameplay/TileFront:12" gives the path "Gameplay/TileFront" and
    // the name "12".
    auto colon = ref.rfind(':');
    if (colon == std::string::npos) {
        *why = "no ':' in " + ref;
        return false;
    }
    std::string path = ref.substr(0, colon), name = ref.substr(colon + 1);
    fs::path atlas = kData / (path + ".atlas.json");
    // An existing atlas settles the matter: when it lacks the sprite, the reference fails without
    // trying a single picture of the same path.
    if (fs::exists(atlas)) {
        json a = readJson(atlas);
        for (const auto& s : a["sprites"])
            if (s["name"] == name) return true;
        *why = "atlas " + path + " has no sprite " + name;
        return false;
    }
    fs::path single = kData / (path + ".png");
    // For a single picture the name must repeat the file's own, so "UI/panel:panel" would call for
    // data/UI/panel.png.
    if (fs::exists(single) && fs::path(path).filename().string() == name) return true;
    *why = "neither " + atlas.generic_string() + " nor a picture " + single.generic_string() + " named " + name;
    return false;
}

}  // namespace

namespace {
struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};
Wav readWav(const fs::path& p) {
    Wav w;
    std::string d = readFile(p);
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) return w;
    size_t pos = 12;
    while (pos + 8 <= d.size()) {
        std::string id = d.substr(pos, 4);
        uint32_t len;
        std::memcpy(&len, d.data() + pos + 4, 4);
        if (id == "fmt ") {
            uint16_t ch, bits;
            uint32_t rate;
            std::memcpy(&ch, d.data() + pos + 10, 2);
            std::memcpy(&rate, d.data() + pos + 12, 4);
            std::memcpy(&bits, d.data() + pos + 22, 2);
            w.channels = ch;
            w.rate = int(rate);
            w.bits = bits;
        } else if (id == "data") {
            w.samples.resize(len / 2);
            std::memcpy(w.samples.data(), d.data() + pos + 8, w.samples.size() * 2);
        }
        pos += 8 + len;
    }
    return w;
}

// An Ogg Vorbis file decoded to 16-bit samples; empty when it is none.
Wav readOgg(const fs::path& p) {
    Wav w;
    OggVorbis_File vf;
    if (ov_fopen(p.string().c_str(), &vf) != 0) return w;
    const vorbis_info* info = ov_info(&vf, -1);
    w.channels = info->channels;
    w.rate = int(info->rate);
    w.bits = 16;
    char buf[8192];
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got <= 0) {
            if (got < 0) w.samples.clear();
            break;
        }
        const size_t at = w.samples.size();
        w.samples.resize(at + size_t(got) / 2);
        std::memcpy(w.samples.data() + at, buf, size_t(got) / 2 * 2);
    }
    ov_clear(&vf);
    return w;
}

// A clip of the sound controller, read by its kind.
Wav readClip(const fs::path& file) { return file.extension() == ".ogg" ? readOgg(file) : readWav(file); }

// The Vorbis encoder's bytes may change with its version and floating point, so
// encoded music is compared by what it plays: the same length and every sample
// within a small tolerance (about -50 dBFS).
bool soundsAlike(const fs::path& a, const fs::path& b, std::string* why) {
    Wav x = readOgg(a), y = readOgg(b);
    if (x.samples.empty() || y.samples.empty()) {
        *why = "not a readable Ogg Vorbis file";
        return false;
    }
    if (x.samples.size() != y.samples.size() || x.rate != y.rate || x.channels != y.channels) {
        *why = "lengths differ: " + std::to_string(x.samples.size()) + " and " + std::to_string(y.samples.size()) +
               " samples";
        return false;
    }
    int worst = 0;
    for (size_t i = 0; i < x.samples.size(); ++i)
        worst = std::max(worst, std::abs(int(x.samples[i]) - int(y.samples[i])));
    *why = "samples differ by up to " + std::to_string(worst);
    return worst <= 100;
}

// Cairo's and zlib's bytes may change with a Debian update while the pictures stay the same,
// so pictures are compared by their decoded pixels: the same size, no channel more than a
// shade apart on average, and edges (where anti-aliasing may round the other way) the only
// places that differ by more than a few shades. A picture moved, recoloured or redrawn
// differs far beyond that.
bool picturesAlike(const fs::path& a, const fs::path& b, std::string* why) {
    Png x(a), y(b);
    if (!x.ok() || !y.ok()) {
        *why = "not a readable PNG file";
        return false;
    }
    if (x.w != y.w || x.h != y.h) {
        *why = "sizes differ: " + std::to_string(x.w) + "x" + std::to_string(x.h) + " and " + std::to_string(y.w) +
               "x" + std::to_string(y.h);
        return false;
    }
    cairo_surface_flush(x.s);
    cairo_surface_flush(y.s);
    const int strideX = cairo_image_surface_get_stride(x.s), strideY = cairo_image_surface_get_stride(y.s);
    const unsigned char* px = cairo_image_surface_get_data(x.s);
    const unsigned char* py = cairo_image_surface_get_data(y.s);
    double sum = 0;
    long far = 0;
    int worst = 0;
    for (int row = 0; row < x.h; ++row)
        for (int i = 0; i < x.w * 4; ++i) {
            const int d = std::abs(int(px[row * strideX + i]) - int(py[row * strideY + i]));
            sum += d;
            if (d > 8) ++far;
            worst = std::max(worst, d);
        }
    const double channels = double(x.w) * x.h * 4;
    const double mean = sum / channels;
    *why = "pixels differ: mean " + std::to_string(mean) + ", " + std::to_string(far) +
           " channel values more than 8 apart, up to " + std::to_string(worst);
    return mean < 0.5 && double(far) <= channels / 1000;
}

// A generated file against the committed one: pictures by pixels, music by samples, the
// rest (atlases, manifests, sound effects) byte for byte.
bool sameAsset(const fs::path& made, const fs::path& committed, std::string* why) {
    const std::string name = made.filename().string();
    if (name.ends_with(".ogg")) return soundsAlike(made, committed, why);
    if (name.ends_with(".png")) return picturesAlike(made, committed, why);
    *why = "the bytes differ";
    return readFile(made) == readFile(committed);
}
}  // namespace

TEST(GeneratedAssets, AssetComparisonSeesAChangedPictureButNotOneAShadeApart) {
    const Mahjong::Testing::TempDir folder("assetcmp");
    const fs::path& tmp = folder.path();
    auto draw = [&](const char* file, double x0, double shade) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 120, 80);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 0.2, 0.5, shade);
        cairo_arc(cr, x0, 40, 30, 0, 6.2832);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(s, (tmp / file).string().c_str());
        cairo_surface_destroy(s);
    };
    draw("a.png", 60, 0.8);
    fs::copy_file(tmp / "a.png", tmp / "same.png");
    draw("moved.png", 63, 0.8);
    draw("recoloured.png", 60, 0.5);
    std::string why;
    EXPECT_TRUE(sameAsset(tmp / "a.png", tmp / "same.png", &why)) << why;
    EXPECT_FALSE(sameAsset(tmp / "a.png", tmp / "moved.png", &why));
    EXPECT_FALSE(sameAsset(tmp / "a.png", tmp / "recoloured.png", &why));
    // Redrawn a shade apart in a corner, as another cairo's rounding would: the same picture.
    {
        Png p(tmp / "a.png");
        cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
        cairo_t* cr = cairo_create(copy);
        cairo_set_source_surface(cr, p.s, 0, 0);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.004);  // a shade darker here and there
        cairo_rectangle(cr, 0, 0, 10, 10);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(copy, (tmp / "shaded.png").string().c_str());
        cairo_surface_destroy(copy);
        EXPECT_TRUE(sameAsset(tmp / "a.png", tmp / "shaded.png", &why)) << why;
    }
    std::ofstream(tmp / "x.json") << "{\"a\":1}";
    std::ofstream(tmp / "y.json") << "{\"a\":2}";
    EXPECT_FALSE(sameAsset(tmp / "x.json", tmp / "y.json", &why));
}

TEST(GeneratedAssets, GeneratorReproducesTheCommittedFiles) {
    const Mahjong::Testing::TempDir folder("assetgen");
    const fs::path& tmp = folder.path();
    std::string cmd = std::string("\"") + ASSETGEN_EXE + "\" --out \"" + (tmp / "data").string() + "\" --docs \"" +
                      (tmp / "docs").string() + "\" all";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (const char* dir : kGeneratedDirs) {
        auto made = listFiles(tmp / "data" / dir);
        auto committed = listFiles(kData / dir);
        EXPECT_FALSE(made.empty()) << dir;
        EXPECT_EQ(made, committed) << "the files of data/" << dir << " differ from what the generator makes";
        for (const auto& f : made) {
            std::string why;
            const bool same = sameAsset(tmp / "data" / dir / f, kData / dir / f, &why);
            EXPECT_TRUE(same) << "data/" << dir << "/" << f << " is not what the generator makes (" << why
                              << "): run mahjong-assetgen";
        }
    }
    for (const char* sheet : {"tiles.png", "ui.png"})
    {
        std::string why;
        EXPECT_TRUE(sameAsset(tmp / "docs" / sheet, kRoot / "docs" / sheet, &why)) << "docs/" << sheet << ": " << why;
    }
}

TEST(GeneratedAssets, GeneratorRejectsUnknownArguments) {
    // Output is discarded because the complaint is expected; the exit status alone decides the
    // test.
    std::string cmd = std::string("\"") + ASSETGEN_EXE + "\" --bogus >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);
}

TEST(SpriteStore, EveryNamedSpriteAndBackgroundResolves) {
    json m = readJson(kData / "Gameplay" / "SpriteStore.json");
    // the names the sprite store hands out for tile kinds and item types
    const char* required[] = {"emptyTile",         "bearTileSprite",      "BlockSprite",      "goldTileSprite",
                              "clothTileSprite",   "bombTileSprite",      "timeTileSprite",   "hintTileSprite",
                              "starTileSprite",    "itemHighlightSprite", "itemHintSprite",   "itemBombSprite",
                              "itemShuffleSprite", "itemTimeSprite",      "GoldSprite",       "HeartSprite",
                              "beeTileSprite"};
    // The loop further down visits just the keys that are present, so a missing name has to be
    // caught here.
    for (const char* name : required) EXPECT_TRUE(m.contains(name)) << name;
    std::string why;
    for (const auto& [key, value] : m.items()) {
        // "faces" names a whole atlas without a ":sprite" part, which resolves() would refuse.
        // Lists are not strings and are walked separately below.
        if (value.is_string() && key != "faces") {
            EXPECT_TRUE(resolves(value.get<std::string>(), &why)) << key << ": " << why;
        }
    }
    // Indexing a missing key of a non-const json object inserts null, so this check also catches
    // an absent list.
    ASSERT_TRUE(m["IngameBg"].is_array());
    EXPECT_EQ(m["IngameBg"].size(), 10u);
    for (const auto& ref : m["IngameBg"]) EXPECT_TRUE(resolves(ref.get<std::string>(), &why)) << why;
    // one picture per item type, Light 0 to Bee 14
    ASSERT_TRUE(m["ItemSprites"].is_array());
    EXPECT_EQ(m["ItemSprites"].size(), 15u);
    for (const auto& ref : m["ItemSprites"]) EXPECT_TRUE(resolves(ref.get<std::string>(), &why)) << why;
    for (const auto& ref : m["MapBg"]) EXPECT_TRUE(resolves(ref.get<std::string>(), &why)) << why;
    EXPECT_EQ(m["faces"], "Gameplay/TileFront");
}

TEST(TileFaces, AtlasHoldsFacesOneToSixtySixOnTheBoardGeometry) {
    json a = readJson(kData / "Gameplay" / "TileFront.atlas.json");
    Png img(kData / "Gameplay" / a["image"].get<std::string>());
    ASSERT_TRUE(img.ok());
    const auto& sprites = a["sprites"];
    // A hard stop, because the next line reads the first sprite.
    ASSERT_EQ(sprites.size(), 66u);
    // The first face sets the size that the other 65 are held to. A face of 120 by 150, for
    // example, would give overlaps of 12 and 10 whole pixels.
    int w0 = sprites[0]["w"], h0 = sprites[0]["h"];
    // the board overlaps neighbours by a tenth of the width and a fifteenth of the
    // height, which the picture draws as the tile's thickness: keep both whole pixels
    EXPECT_EQ(w0 % 10, 0);
    EXPECT_EQ(h0 % 15, 0);
    for (size_t i = 0; i < sprites.size(); ++i) {
        const auto& s = sprites[i];
        // Order counts as well as presence: index 0 must be named "1" and index 65 "66".
        EXPECT_EQ(s["name"], std::to_string(i + 1));
        EXPECT_EQ(s["w"], w0);
        EXPECT_EQ(s["h"], h0);
    }
}

TEST(Atlases, SpritesLieInsideTheirPictureWithoutOverlapping) {
    std::vector<fs::path> atlases;
    for (const auto& e : fs::recursive_directory_iterator(kData))
        if (e.path().string().size() > 11 && e.path().string().ends_with(".atlas.json")) atlases.push_back(e.path());
    // Directory iteration has no defined order; sorting keeps the failure output the same from run
    // to run.
    std::sort(atlases.begin(), atlases.end());
    ASSERT_GE(atlases.size(), 7u);
    for (const auto& file : atlases) {
        SCOPED_TRACE(file.string());
        json a = readJson(file);
        // The picture's name is relative to the folder of its atlas file, not to data/.
        Png img(file.parent_path() / a["image"].get<std::string>());
        ASSERT_TRUE(img.ok());
        EXPECT_GT(a["pixelsPerUnit"].get<int>(), 0);
        std::set<std::string> names;
        std::vector<std::array<int, 4>> rects;
        for (const auto& s : a["sprites"]) {
            std::string name = s["name"];
            // insert reports false in its second member when the name is already in the set.
            EXPECT_TRUE(names.insert(name).second) << "duplicate sprite " << name;
            int x = s["x"], y = s["y"], w = s["w"], h = s["h"];
            // At least one pixel stays free at the left and top edges of the picture; at the right
            // and bottom a sprite may reach the edge.
            EXPECT_GE(x, 1);
            EXPECT_GE(y, 1);
            EXPECT_LE(x + w, img.w) << name;
            EXPECT_LE(y + h, img.h) << name;
            const auto& b = s["border"];
            ASSERT_EQ(b.size(), 4u);
            // Entries 0 and 2 are taken across the width, 1 and 3 across the height. Borders of 10
            // and 10 would not fit into a sprite 16 wide.
            EXPECT_LE(b[0].get<int>() + b[2].get<int>(), w) << name;
            EXPECT_LE(b[1].get<int>() + b[3].get<int>(), h) << name;
            for (const auto& r : rects) {
                // Demands an empty pixel between neighbours on at least one axis. A sprite at x 1
                // with width 10 covers 1 to 10, so the next one beside it may start at 12 but not
                // at 11.
                bool apart = x >= r[0] + r[2] + 1 || r[0] >= x + w + 1 || y >= r[1] + r[3] + 1 || r[1] >= y + h + 1;
                EXPECT_TRUE(apart) << name << " touches another sprite";
            }
            // Stored after the comparison, so a sprite is not held against itself and each pair is
            // checked once.
            rects.push_back({x, y, w, h});
        }
    }
}

// Faces shrunk to 48 px wide, in grey: two faces must differ clearly even so
// (the suits are told apart by shape, not only by colour).
TEST(TileFaces, EveryTwoFacesDifferInGreyAtFortyEightPixels) {
    json a = readJson(kData / "Gameplay" / "TileFront.atlas.json");
    Png img(kData / "Gameplay" / a["image"].get<std::string>());
    ASSERT_TRUE(img.ok());
    const int W = 48;
    std::vector<std::vector<double>> grey;
    int H = 0;
    for (const auto& s : a["sprites"]) {
        int sw = s["w"], sh = s["h"];
        // Multiplying first matters in whole numbers: for 120 by 150, 48 * 150 / 120 is 60,
        // whereas 150 / 120 taken first would cut the height to 48.
        H = W * sh / sw;
        cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
        cairo_t* cr = cairo_create(small);
        // An opaque white ground makes transparent parts of a face count as white; on the cleared
        // surface they would read as black.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_scale(cr, double(W) / sw, double(H) / sh);
        // The scale is already in force, so the offset is in atlas pixels and brings the sprite's
        // top left corner to the origin.
        cairo_set_source_surface(cr, img.s, -s["x"].get<int>(), -s["y"].get<int>());
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // The rectangle is one sprite in size, which keeps the rest of the atlas out of the small
        // picture.
        cairo_rectangle(cr, 0, 0, sw, sh);
        cairo_fill(cr);
        cairo_destroy(cr);
        // cairo requires a flush before the pixels are read directly, so that pending drawing has
        // reached memory.
        cairo_surface_flush(small);
        const unsigned char* d = cairo_image_surface_get_data(small);
        // Rows may be padded, so the step from one to the next comes from cairo and not from W *
        // 4.
        int stride = cairo_image_surface_get_stride(small);
        std::vector<double> g;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // ARGB32 pixels are 32-bit words in the machine's own byte order. Read as a word,
                // red sits in bits 16 to 23 on either kind of machine.
                uint32_t p = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
                // The weights add up to 1, so grey runs from 0 to 255. Alpha is ignored because
                // the ground is opaque.
                g.push_back(0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255));
            }
        grey.push_back(std::move(g));
        cairo_surface_destroy(small);
    }
    double closest = 1e9;
    std::string pair;
    // Compares each pair once, 2145 pairs for 66 faces. The pixel loop indexes both lists by the
    // length of the first, so it relies on the faces having one common size.
    for (size_t i = 0; i < grey.size(); ++i)
        for (size_t j = i + 1; j < grey.size(); ++j) {
            double sum = 0;
            for (size_t k = 0; k < grey[i].size(); ++k) sum += std::fabs(grey[i][k] - grey[j][k]);
            double mean = sum / grey[i].size();
            if (mean < closest) {
                closest = mean;
                pair = std::to_string(i + 1) + " and " + std::to_string(j + 1);
            }
        }
    // Mean grey difference per pixel, out of 255. A coarse guard against copies and
    // near-copies; the closest pair today (two character tiles) is near 5.9.
    EXPECT_GT(closest, 4.5) << "faces " << pair << " are nearly alike at 48 px";
}


TEST(Sounds, EveryClipExistsAsMono16BitAndTheTunesLoopForTwoMinutes) {
    const char* clips[] = {"bgMusicHome",      "bgMusicIngame",  "buttonClick",    "celebrateTune",  "loseTune",
                           "freebearSound",    "selectTileSound", "tileCollideSound", "starsSound",    "starsSoundMap",
                           "lightItemSound",   "bombItemSound",  "boostItemSound", "shuffleSound",   "hintSound"};
    for (const char* clip : clips) {
        SCOPED_TRACE(clip);
        // every clip ships compressed, the tunes and the effects alike
        const fs::path ogg = kData / "Audio" / (std::string(clip) + ".ogg");
        ASSERT_TRUE(fs::exists(ogg));
        EXPECT_FALSE(fs::exists(kData / "Audio" / (std::string(clip) + ".wav"))) << "a second copy as WAV";
        Wav w = readClip(ogg);
        ASSERT_FALSE(w.samples.empty());
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_TRUE(w.rate == 22050 || w.rate == 44100);
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        // headroom kept: nothing clips
        EXPECT_LT(peak, 32000);
        EXPECT_GT(peak, 8000) << "too quiet";
        bool music = std::string(clip).rfind("bgMusic", 0) == 0;
        double seconds = double(w.samples.size()) / w.rate;
        if (music) {
            // kept compressed: a tune is no bigger than 96 kbit/s
            EXPECT_LT(double(fs::file_size(ogg)) * 8 / seconds, 96000.0);
            EXPECT_GE(seconds, 120.0);
            // seamless: the last sample leads into the first without a jump
            EXPECT_LT(std::abs(int(w.samples.back()) - int(w.samples.front())), 2000);
            // sections that change: the loudness of five-second stretches spreads over
            // a few dB (a quiet opening and bridge, fuller bands), the level at which the
            // music sits is kept (about -19 dB RMS)
            const size_t window = size_t(w.rate) * 5;
            double lo = 0, hi = -200, all = 0;
            for (size_t start = 0; start + window <= w.samples.size(); start += window) {
                double sum = 0;
                for (size_t i = start; i < start + window; ++i) sum += double(w.samples[i]) * w.samples[i];
                all += sum;
                const double db = 10 * std::log10(sum / double(window) / (32768.0 * 32768.0));
                lo = std::min(lo, db);
                hi = std::max(hi, db);
            }
            EXPECT_GT(hi - lo, 3.0) << "the music keeps one level from " << lo << " to " << hi << " dB";
            const double level = 10 * std::log10(all / double(w.samples.size()) / (32768.0 * 32768.0));
            EXPECT_GT(level, -23.0);
            EXPECT_LT(level, -16.0);
        } else {
            EXPECT_LT(seconds, 4.0);
            // compressed too: smaller than its samples as 16-bit PCM, even for the shortest
            // click, where the Vorbis set-up headers weigh most
            EXPECT_LT(fs::file_size(ogg), w.samples.size() * 2);
        }
    }
}

TEST(Sounds, EffectsShareOneLoudness) {
    std::vector<double> levels;
    for (const auto& e : fs::directory_iterator(kData / "Audio")) {
        std::string name = e.path().stem().string();
        if (name.rfind("bgMusic", 0) == 0) continue;
        Wav w = readClip(e.path());
        ASSERT_FALSE(w.samples.empty()) << e.path().filename();
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
        double sum = 0;
        size_t n = 0;
        for (int16_t s : w.samples)
            if (std::abs(int(s)) > peak / 50) {
                sum += double(s) * s;
                ++n;
            }
        levels.push_back(10 * std::log10(sum / n / (32768.0 * 32768.0)));
    }
    ASSERT_EQ(levels.size(), 13u);
    auto [lo, hi] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LT(*hi - *lo, 2.0) << "effect loudness spreads from " << *lo << " to " << *hi << " dB";
}

TEST(Budget, ShippedPicturesAndSoundsStayUnderFortyMegabytes) {
    uintmax_t total = 0;
    for (const char* dir : kGeneratedDirs)
        for (const auto& e : fs::recursive_directory_iterator(kData / dir))
            if (e.is_regular_file()) total += e.file_size();
    // Fonts are not among the generator's folders, so they are added separately to the same total.
    for (const auto& e : fs::directory_iterator(kData / "fonts"))
        if (e.is_regular_file()) total += e.file_size();
    EXPECT_LT(total, 40u * 1024 * 1024);
}

TEST(Fonts, TextFacesAreBundledAndCredited) {
    EXPECT_TRUE(fs::exists(kData / "fonts" / "DejaVuSans.ttf"));
    EXPECT_TRUE(fs::exists(kData / "fonts" / "DejaVuSans-Bold.ttf"));
    // The CJK face stays in its font package: the build's data folder links to it, and the
    // repository's data folder gets nothing written into it.
    EXPECT_TRUE(fs::is_regular_file(fs::path(MAHJONG_BUILD_DATA_DIR) / "fonts" / "wqy-microhei.ttc"));
    // is_regular_file follows links, so this check and the one above pass for a link whose target
    // exists and fail for a dangling one.
    EXPECT_TRUE(fs::is_regular_file(fs::path(MAHJONG_BUILD_DATA_DIR) / "fonts" / "DejaVuSans.ttf"));
    std::string credits = readFile(kData / "CREDITS");
    for (const char* s : {"DejaVu", "WenQuanYi Micro Hei", "AR PL UKai", "Apache"})
        EXPECT_NE(credits.find(s), std::string::npos) << s;
}
