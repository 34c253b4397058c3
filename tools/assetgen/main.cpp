// mahjong-assetgen: draws every picture and synthesises every sound of the game.
//
//   mahjong-assetgen [--out DIR] [--docs DIR] [--fonts DIR] [--cjk FILE] [all|tiles|ui|backgrounds|audio]
//
// Output is deterministic: running it again gives byte-identical files.
#include "Audio.h"
#include "Backgrounds.h"
#include "Canvas.h"
#include "Manifest.h"
#include "Tiles.h"
#include "Ui.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#ifndef ASSETGEN_SOURCE_DIR
#define ASSETGEN_SOURCE_DIR "."
#endif
#ifndef ASSETGEN_CJK_FONT
#define ASSETGEN_CJK_FONT "/usr/share/fonts/truetype/arphic/ukai.ttc"
#endif

namespace fs = std::filesystem;

static void usage() {
    std::cout << "usage: mahjong-assetgen [--out DATA_DIR] [--docs DOCS_DIR] [--fonts FONT_DIR] [--cjk FONT_FILE]\n"
                 "                        [all|tiles|ui|audio]   (ui includes the backgrounds)\n"
                 "Draws the tiles, icons and backgrounds and synthesises the sounds of the game.\n"
                 "Defaults: --out <source>/data --docs <source>/docs --fonts <source>/data/fonts\n";
}

// The same bytes on every x86-64 machine: pixman and the maths library pick
// SIMD and FMA code paths by processor at load time, and those may round the
// last bit differently. The generator therefore runs itself once more with the
// plain code paths chosen, before any drawing library starts.
static void pinCodePaths(char** argv) {
    if (std::getenv("MAHJONG_ASSETGEN_PINNED")) return;
    setenv("MAHJONG_ASSETGEN_PINNED", "1", 1);
    setenv("PIXMAN_DISABLE", "mmx sse2 ssse3 avx2 vmx arm-simd arm-neon arm-iwmmxt mips-dspr2", 1);
    setenv("GLIBC_TUNABLES", "glibc.cpu.hwcaps=-AVX512F,-AVX2,-FMA,-FMA4,-AVX", 1);
    execv("/proc/self/exe", argv);
    // no re-run possible: carry on with whatever paths were chosen
}

int main(int argc, char** argv) {
    pinCodePaths(argv);
    fs::path out = fs::path(ASSETGEN_SOURCE_DIR) / "data";
    fs::path docs = fs::path(ASSETGEN_SOURCE_DIR) / "docs";
    fs::path fonts = fs::path(ASSETGEN_SOURCE_DIR) / "data" / "fonts";
    fs::path cjk = ASSETGEN_CJK_FONT;
    std::string what = "all";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "mahjong-assetgen: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") out = next();
        else if (a == "--docs") docs = next();
        else if (a == "--fonts") fonts = next();
        else if (a == "--cjk") cjk = next();
        else if (a == "--help" || a == "-h") { usage(); return 0; }
        else if (a == "all" || a == "tiles" || a == "ui" || a == "backgrounds" || a == "audio") what = a;
        else {
            std::cerr << "mahjong-assetgen: unknown argument '" << a << "' (try --help)\n";
            return 2;
        }
    }
    try {
        bool all = what == "all";
        if (all || what != "audio") {
            for (const fs::path& f : {fonts / "DejaVuSans-Bold.ttf", fonts / "DejaVuSans.ttf", cjk})
                if (!fs::exists(f)) {
                    std::cerr << "mahjong-assetgen: font file not found: " << f.string() << "\n";
                    return 1;
                }
            assetgen::loadFonts(fonts / "DejaVuSans-Bold.ttf", fonts / "DejaVuSans.ttf", cjk);
        }
        if (all || what == "tiles") {
            assetgen::TileOutputs tiles;
            assetgen::generateTiles(out, tiles);
            assetgen::generateTileSheet(docs, tiles);
        }
        if (all || what == "ui" || what == "backgrounds") {
            // The UI contact sheet shows the backgrounds too, so both are drawn together.
            auto ui = assetgen::generateUi(out);
            auto bgs = assetgen::generateBackgrounds(out);
            auto maps = assetgen::generateMapViews(out);
            for (auto& m : maps) bgs.push_back(std::move(m));
            assetgen::generateUiSheet(docs, ui, bgs);
        }
        if (all || what == "audio") assetgen::generateAudio(out / "Audio");
        if (all) assetgen::writeManifest(out);
        if (all || what != "audio") assetgen::releaseFonts();
    } catch (const std::exception& e) {
        std::cerr << "mahjong-assetgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
