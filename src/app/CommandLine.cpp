/*
 * Turns the program's arguments into a filled set of options, or into one error message for the
 * user. ParseCommandLine walks the arguments once, cutting each into a flag and an optional value,
 * and hands number texts to the small strict parsers above it. A bad argument ends the walk at
 * once, so the options then hold only what came before it, and the error must be looked at before
 * they are used. Rules that involve several options wait until the walk is over, so the order in
 * which the user types them makes no difference. Usage holds the matching help text.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Mahjong::App {

namespace {

// The whole text must be decimal digits: "12x" fails because parsing stops before the end, and a
// number too big for the type fails through ec. The sign test is there for '-', which from_chars
// would accept for a signed type. A failed call may still have written to out: "12x" leaves 12
// there.
bool ParseCount(const std::string& s, long long& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

// Same rules as ParseCount, but over the full unsigned 64-bit range, so seeds above the largest
// long long are accepted too.
bool ParseSeed(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

// A plain decimal number ("2.5", "1e3"): no sign, no spaces, no hexadecimal.
bool ParseSeconds(const std::string& s, double& out) {
    // Testing the first character keeps out what stod would accept by itself: leading spaces, a
    // sign, "inf" and "nan".
    if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '.')) return false;
    // The letter x is not in the set, so "0x10" is refused here where stod would read 16. Signs
    // are let through for exponents such as "1e-3"; a misplaced one, as in "1-2", is caught below
    // because stod uses only 1 of the 3 characters.
    for (const char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+')
            return false;
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        // stod throws when there is no number at all, as for ".", and when the value does not fit
        // a double, as for "1e999".
        return false;
    }
}

// A run stops by itself within a day: longer is a typing slip, not a test.
constexpr double MAX_SECONDS = 86400;
// Comes to 5184000, a figure the help text in Usage repeats by hand; change both together.
constexpr long long MAX_FRAMES = 86400LL * 60;  // a day at the headless 60 frames a second

}  // namespace

// Every element is read as an option, so args must not include the program's name. Asking for help
// does not end the walk: a bad option after --help still gives an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inline_value;
        // Splits "--level=5" into "--level" and "5". Only the first '=' counts, so
        // "--save-dir=a=b" gives the value "a=b". Options with a single dash are not split.
        if (flag.rfind("--", 0) == 0) {
            if (auto eq = flag.find('='); eq != std::string::npos) {
                inline_value = flag.substr(eq + 1);
                flag = flag.substr(0, eq);
            }
        }
        // Fetches the option's value from after the '=' or from the next argument. The '=' form
        // may be empty or begin with "--", which is why the text options below test for an empty
        // value themselves.
        auto value = [&](std::string& out) -> bool {
            if (inline_value) {
                out = *inline_value;
                return true;
            }
            // "--save-dir --frames 5" forgot the folder: the next option is not taken for it.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + flag + " needs a value";
                return false;
            }
            // Moves the main loop's index as well, so the value is not read again as an option.
            out = args[++i];
            return true;
        };
        // Makes "--demo=1" an error instead of dropping the "1" unnoticed.
        auto no_value = [&]() -> bool {
            if (inline_value) {
                r.error = "option " + flag + " takes no value";
                return false;
            }
            return true;
        };
        std::string v;
        if (flag == "--headless") {
            if (!no_value()) return r;
            o.headless = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!no_value()) return r;
            o.help = true;
        } else if (flag == "--version") {
            if (!no_value()) return r;
            o.version = true;
        } else if (flag == "--demo") {
            if (!no_value()) return r;
            o.demo = true;
        } else if (flag == "--level") {
            if (!value(v)) return r;
            long long n = 0;
            // The upper limit also guarantees that the number fits the int it is cast to.
            if (!ParseCount(v, n) || n < 1 || n > 1000000) {
                r.error = "--level needs a level number of 1 or more, not '" + v + "'";
                return r;
            }
            o.level = static_cast<int>(n);
        } else if (flag == "--career") {
            if (!value(v)) return r;
            long long n = 0;
            if (!ParseCount(v, n) || n < 1 || n > 1000000) {
                r.error = "--career needs the level number to reach, 1 or more, not '" + v + "'";
                return r;
            }
            o.career = static_cast<int>(n);
        } else if (flag == "--level-file") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--level-file needs a level file";
                return r;
            }
            o.levelFile = v;
        } else if (flag == "--frames") {
            if (!value(v)) return r;
            // Parses straight into the option, so a number out of range stays there beside the
            // error.
            if (!ParseCount(v, o.frames) || o.frames < 1 || o.frames > MAX_FRAMES) {
                r.error = "--frames needs a whole number of frames from 1 to " + std::to_string(MAX_FRAMES) +
                          " (a day at 60 frames a second), not '" + v + "'";
                return r;
            }
        } else if (flag == "--seconds") {
            if (!value(v)) return r;
            if (!ParseSeconds(v, o.seconds) || !(o.seconds > 0) || o.seconds > MAX_SECONDS) {
                r.error = "--seconds needs a number of seconds above 0 and at most 86400 (a day), not '" + v + "'";
                return r;
            }
        } else if (flag == "--screenshot") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--screenshot needs a file name";
                return r;
            }
            o.screenshot = v;
        } else if (flag == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return r;
            if (!ParseSeed(v, seed)) {
                r.error = "--seed needs a whole number of 0 or more, not '" + v + "'";
                return r;
            }
            o.seed = seed;
        } else if (flag == "--save-dir") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--save-dir needs a folder";
                return r;
            }
            o.saveDir = v;
        } else if (flag == "--data") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--data needs a folder";
                return r;
            }
            o.dataDir = v;
        } else if (flag == "--window") {
            if (!value(v)) return r;
            const auto x = v.find('x');
            long long w = 0, h = 0;
            // The test for a missing 'x' has to come first, since the substr calls rely on a real
            // position. "1080x" fails on its empty second half, and "1x2x3" because "2x3" is not a
            // plain number.
            if (x == std::string::npos || !ParseCount(v.substr(0, x), w) || !ParseCount(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192) {
                r.error = "--window needs a size such as 1080x2400 (64 to 8192 pixels each way), not '" + v + "'";
                return r;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (flag == "--scene") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--scene needs a scene name";
                return r;
            }
            o.scene = v;
        } else if (flag == "--edit") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--edit needs a level file";
                return r;
            }
            o.editFile = v;
        } else {
            // Quotes the argument as typed, including any "=value" part that was cut from flag.
            r.error = "unknown option '" + args[i] + "'";
            return r;
        }
    }
    // These checks do not return early, so when several fail the last message wins.
    if (o.demo && !o.level && o.levelFile.empty() && !o.career)
        r.error = "--demo needs --level N or --level-file PATH (the level to play), or --career N";
    if (o.career && !o.demo) r.error = "--career needs --demo (the game plays the career itself)";
    if (o.career && (o.level || !o.levelFile.empty()))
        r.error = std::string("--career and ") + (o.level ? "--level" : "--level-file") + " cannot be used together";
    // Must stay between its neighbours. Set earlier, the default would make the career message
    // blame --level when the user typed --level-file; set later, the --edit check, which looks
    // only at o.level, would miss a level file.
    if (!o.levelFile.empty() && !o.level) o.level = 1;
    if (!o.editFile.empty() && (o.level || (!o.scene.empty() && o.scene != "LevelTool")))
        r.error = "--edit opens the level editor; it goes with no --level, no --level-file and no other --scene";
    // Done after the check above, which needs to see the scene the user asked for.
    if (!o.editFile.empty()) o.scene = "LevelTool";
    return r;
}

// The limits and defaults quoted here are plain text, so a change in the parser has to be repeated
// by hand.
std::string Usage() {
    return "Usage: mahjong [options]\n"
           "\n"
           "A Mahjong solitaire puzzle game.\n"
           "\n"
           "Options:\n"
           "  --headless         no window and no sound device; frames advance by a fixed\n"
           "                     1/60 s as fast as the machine allows (stops after 10 s of\n"
           "                     game time unless --frames or --seconds is given)\n"
           "  --level N          open level N's start popup on the home screen of its map\n"
           "                     (with the saved player, or a new one)\n"
           "  --level-file PATH  play the level file PATH instead of a shipped level; --level N\n"
           "                     chooses the dealing rules of level N (default 1)\n"
           "  --demo             the game plays the level itself; with --headless the run\n"
           "                     ends with the level and prints its summary as JSON\n"
           "  --career N         with --demo: play the game as a new player would, from the\n"
           "                     main menu, until level N (at most the last level the game\n"
           "                     ships) is won; one JSON line per level\n"
           "  --frames N         stop after N frames (at most a day's: 5184000)\n"
           "  --seconds S        stop after S seconds (game time when headless; at most 86400)\n"
           "  --screenshot FILE  write the last frame as a PNG picture\n"
           "  --seed S           deal and draw rewards from a fixed seed\n"
           "  --save-dir DIR     keep saves and settings in DIR (made if missing) instead of\n"
           "                     the user's folder, ~/.local/share/Tarnwick/Mahjong\n"
           "  --data DIR         read the game's data from DIR (by default: data/ beside the\n"
           "                     game, else the installed share/mahjong, else ./data)\n"
           "  --scene NAME       start in the named scene: MainMenu, LevelSelect,\n"
           "                     MapSelectionScene, LevelTool (the level editor),\n"
           "                     WidgetGallery (every widget)\n"
           "  --edit FILE        open the level file FILE in the level editor\n"
           "  --window WxH       the window's size in pixels, e.g. 1080x2400 for a tall phone\n"
           "  --help             show this help\n"
           "  --version          show the version\n";
}

}  // namespace Mahjong::App
