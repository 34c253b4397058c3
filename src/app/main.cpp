// The game's entry: reads the command line, starts the platform and the engine, registers
// the scenes, starts at the Entrance (or where the command line says) and runs the loop.

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContinuePrompt.h"
#include "app/DataFolder.h"
#include "app/GameServices.h"
#include "app/CareerDemo.h"
#include "app/WidgetGallery.h"
#include "editor/LevelFileUtils.h"
#include "editor/LevelToolController.h"
#include "editor/LevelToolScene.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"
#include "board/ResourcesHelper.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "player/SaveFolderLock.h"
#include "screens/Entrance.h"
#include "screens/HomeController.h"
#include "screens/LevelRun.h"
#include "screens/MainMenuController.h"
#include "screens/SceneFlow.h"
#include "utils/EscapeText.h"
#include "utils/FileIO.h"
#include "utils/Log.h"
#include "utils/RandomUtils.h"

#if defined(__EMSCRIPTEN__)
#include "app/WebFiles.h"
#include "engine/Dispatcher.h"
#include "engine/web/WebPage.h"
#include "screens/Toaster.h"
#endif

namespace fs = std::filesystem;

namespace {

using Mahjong::App::Options;
using Mahjong::EscapeText;

// What the command line asks for that can be refused before any window opens; a status to
// exit with when it is refused (with its line on standard error), else nothing.
std::optional<int> CheckTheCommandLine(const Options& o) {
    std::error_code ec;
    if (!o.dataDir.empty() && !fs::is_directory(o.dataDir, ec)) {
        std::cerr << "mahjong: the data folder '" << EscapeText(o.dataDir) << "' does not exist or is not a folder\n";
        return 2;
    }
    if (const auto missing = o.dataDir.empty() ? std::nullopt : Mahjong::App::MissingGameData(o.dataDir)) {
        std::cerr << "mahjong: '" << EscapeText(o.dataDir) << "' is not the game's data folder: " << *missing << "\n";
        return 2;
    }
    if (!o.saveDir.empty()) {
        fs::create_directories(o.saveDir, ec);
        std::error_code isFolder;
        if (!fs::is_directory(o.saveDir, isFolder)) {
            // Why it cannot be had: a file in its place, or a folder that may not be made.
            std::string why;
            std::error_code exists;
            if (fs::exists(o.saveDir, exists))
                why = "it is not a folder";
            else
                why = (ec ? ec : exists ? exists : isFolder).message();
            if (why.empty()) why = "it cannot be made";
            std::cerr << "mahjong: cannot use '" << EscapeText(o.saveDir) << "' as the save folder: " << EscapeText(why)
                      << "\n";
            return 2;
        }
    }
    if (!o.screenshot.empty()) {
        const fs::path folder = fs::path(o.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            std::cerr << "mahjong: cannot write the screenshot: the folder '" << EscapeText(folder.string())
                      << "' does not exist\n";
            return 2;
        }
        // The picture replaces a file of that name; never a folder, a device or a FIFO.
        if (Mahjong::FileIO::ExistsAndIsNotRegular(o.screenshot)) {
            std::cerr << "mahjong: cannot write the screenshot: '" << EscapeText(o.screenshot)
                      << "' exists and is not a regular file\n";
            return 2;
        }
    }
    if (!o.levelFile.empty()) {
        // Checked before any window opens: a designer's typo gets one line, not a game.
        const auto level = Mahjong::Screens::ReadLevelFile(o.levelFile);
        if (!level) {
            std::cerr << "mahjong: cannot play " << level.error().Message() << "\n";
            return 2;
        }
    }
    return std::nullopt;
}

// The level file the editor opens with (--edit FILE), read before any window opens.
std::optional<int> LoadTheFileToEdit(const Options& o) {
    if (o.editFile.empty()) return std::nullopt;
    auto loaded = [&] {
        const Mahjong::LogCapture quiet;  // a refusal is one line: the editor's log line stays out
        return Mahjong::LevelEditor::LevelFileUtils::ReadLevelFile(o.editFile);
    }();
    if (!loaded.level) {
        std::cerr << "mahjong: cannot edit '" << EscapeText(o.editFile) << "': "
                  << EscapeText(loaded.error.empty() ? "the file holds no level" : loaded.error) << "\n";
        return 2;
    }
    Mahjong::LevelEditor::LevelToolController::levelData = std::move(*loaded.level);
    Mahjong::LevelEditor::LevelToolController::levelDataPath = o.editFile;
    return std::nullopt;
}

// The window: portrait for a phone, landscape for the level editor, small for a headless
// demo that nobody sees.
engine::PlatformConfig WindowFor(const Options& o) {
    engine::PlatformConfig pc;
    pc.title = "Mahjong";
    pc.organisation = "Tarnwick";
    pc.application = "Mahjong";
    pc.headless = o.headless;
    pc.saveDir = o.saveDir;
    // The level editor is a desktop tool: a landscape window for a mouse on a wide screen.
    if (o.scene == "LevelTool") {
        pc.title = "Mahjong level editor";
        pc.windowWidth = o.headless ? 1920 : 1600;
        pc.windowHeight = o.headless ? 1080 : 900;
    } else if (o.headless && o.demo && o.screenshot.empty()) {
        // Nobody sees a headless demo: a small frame keeps the software renderer quick.
        pc.windowWidth = 270;
        pc.windowHeight = 480;
    } else if (o.headless) {
        pc.windowWidth = 1080;  // one output pixel per design pixel
        pc.windowHeight = 1920;
    } else {
        pc.windowWidth = 0;  // sized from the display
        pc.windowHeight = 0;
    }
    if (o.windowWidth > 0) {
        pc.windowWidth = o.windowWidth;
        pc.windowHeight = o.windowHeight;
    }
    return pc;
}

// A game that will not start says why where its player looks: a message box on a desktop
// (started from its menu, standard error goes nowhere) and standard error.
struct StartRefusal {
    bool box = false;
    int operator()(const std::string& message, int status) const {
        engine::sdl::ShowStartError("Mahjong cannot start", message, box);
        return status;
    }
};

// One copy of the game per save folder, for the whole run, before any save is touched;
// the reason it cannot be had, else empty. (In the browser the page itself admits one tab
// per player.)
std::string RefusalOfTheLock(const Mahjong::SaveFolderLock& saveLock, const fs::path& saveFolder, const Options& o) {
    const bool inUse = saveLock.status() == Mahjong::SaveFolderLock::Status::InUse;
#if defined(__EMSCRIPTEN__)
    if (!saveLock.held() && !inUse) Mahjong::Log::Error("no lock on the save folder: " + saveLock.error());
    const bool refused = inUse;
#else
    const bool refused = !saveLock.held();
#endif
    if (!refused) return {};
    if (inUse) {
        // Only a lock another copy holds is told as a game already running.
        if (o.saveDir.empty())
            return "the game is already running (its save folder " + EscapeText(saveFolder.string()) + " is in use)";
        return "the save folder '" + EscapeText(o.saveDir) + "' is in use by another copy of the game";
    }
    // The lock could not be made or taken: what is wrong with the folder, not another copy.
    const std::string why = saveLock.error().empty() ? "its lock cannot be taken" : EscapeText(saveLock.error());
    const std::string folder = o.saveDir.empty() ? saveFolder.string() : o.saveDir;
    return "cannot use '" + EscapeText(folder) + "' as the save folder: " + why;
}

// The shipped data: where --data says, else found beside the binary or installed; the
// folders looked in when there is none.
std::optional<fs::path> FindTheData(const engine::Platform& platform, const Options& o, std::string* looked) {
    if (!o.dataDir.empty()) return fs::path(o.dataDir);
    std::error_code ec;
    const auto found = Mahjong::App::FindDataFolder(platform.BasePath(), fs::current_path(ec));
    if (found) return found;
    *looked = "cannot find the game's data; looked in:";
    for (const auto& folder : Mahjong::App::DataFolderCandidates(platform.BasePath(), fs::current_path(ec)))
        *looked += " " + EscapeText(folder.string());
    *looked += " (give its folder with --data DIR)";
    return std::nullopt;
}

// The records' folder and the shipped data, for every reader of the run: set once here.
void SetTheDataPaths(const fs::path& saveFolder, const fs::path& dataRoot) {
    Mahjong::PlayerManager::SetPersistentDataPath(saveFolder);
    Mahjong::DataManager::SetDataRoot(dataRoot);
    Mahjong::ResourcesHelper::SetDataRoot(dataRoot);
}

// The game's screens, and the app's own scenes beside them.
void RegisterTheScenes(engine::Engine& game, Mahjong::Screens::SceneFlow& flow) {
    Mahjong::Screens::RegisterScreens(flow);
    game.Scenes().Register("WidgetGallery", [] {
        engine::Node::Create("Camera")->AddBehaviour<engine::Camera>();
        Mahjong::App::BuildWidgetGallery();
    });
    Mahjong::LevelEditor::RegisterEditorScreens(flow);
}

// Goes to the first scene of the run; a status to exit with when the command line asked
// for one that cannot be had.
std::optional<int> GoToTheFirstScene(engine::Engine& game, Mahjong::Screens::SceneFlow& flow, const Options& o,
                                     const fs::path& dataRoot) {
    using Mahjong::Screens::SceneChange;
    using Mahjong::Screens::SceneId;
    if (o.level) {
        // The level asked for must exist, whether or not a level left in the middle is
        // continued first. A demo plays the level and ends; a player gets its start popup
        // on the home screen of its map.
        std::string levelError;
        if (!Mahjong::Screens::StartLevelRun(flow, *o.level, o.demo, dataRoot, &levelError, o.levelFile,
                                             Mahjong::Screens::LevelRunStart::Prepare)) {
            std::cerr << "mahjong: " << EscapeText(levelError) << "\n";
            return 2;
        }
        // A level left in the middle is offered first: before the level start popup.
        const bool demo = o.demo;
        auto run = [&flow, demo] { Mahjong::Screens::GoToLevelRun(flow, demo); };
        if (!Mahjong::App::OfferToContinue(game, flow, o, dataRoot, run)) run();
    } else if (o.scene.empty()) {
        if (o.career) {
            Mahjong::App::CareerDemo::Create(flow, *o.career,
                                             [](const std::string& line) { std::cout << line << std::endl; });
        }
        // A level left in the middle is offered before the Entrance and the main menu.
        auto entrance = [&flow] { flow.Go(SceneId::Entrance, SceneChange::AtOnce); };
        if (!Mahjong::App::OfferToContinue(game, flow, o, dataRoot, entrance)) entrance();
    } else if (auto id = Mahjong::Screens::SceneByName(o.scene)) {
        if (!flow.Go(*id, SceneChange::CurtainSkipClose)) {
            std::cerr << "mahjong: the scene '" << EscapeText(o.scene) << "' is not built in this game\n";
            return 2;
        }
    } else if (game.Scenes().Has(o.scene)) {
        game.Scenes().LoadScene(o.scene);
    } else {
        std::cerr << "mahjong: there is no scene '" << EscapeText(o.scene) << "'\n";
        return 2;
    }
    return std::nullopt;
}

// How long the run lasts and what it leaves: a headless demo runs until its level ends
// (with a generous cap in case it never does); other headless runs stop after 10 s of game
// time.
engine::RunOptions RunFor(const Options& o, std::chrono::steady_clock::time_point started, bool* defaultCap) {
    engine::RunOptions run;
    run.maxFrames = o.frames;
    run.maxSeconds = o.seconds;
    run.screenshot = o.screenshot;
    *defaultCap = o.headless && o.frames < 0 && o.seconds < 0;
    if (*defaultCap) run.maxSeconds = o.career ? 36000 : (o.demo ? 3600 : 10);
    run.onFirstFrame = [started] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Mahjong::Log::Info("first frame after " + std::to_string(static_cast<int>(ms)) + " ms");
    };
    return run;
}

// Standard output written to its end: a status of 1 with one line on standard error when
// some of it was lost (a full disk, a closed pipe), else the status given.
int FinishTheOutput(int status) {
    errno = 0;
    std::cout.flush();
    int error = errno;
    bool lost = !std::cout;
    if (std::fflush(stdout) != 0) {
        lost = true;
        if (error == 0) error = errno;
    }
    if (std::ferror(stdout)) lost = true;
    if (!lost) return status;
    std::cerr << "mahjong: cannot write the output: " << (error ? std::strerror(error) : "write error") << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    const Mahjong::App::ParseResult parsed = Mahjong::App::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "mahjong: " << EscapeText(parsed.error) << " (see mahjong --help)\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << Mahjong::App::Usage();
        return FinishTheOutput(0);
    }
    if (o.version) {
        std::cout << "mahjong " << MAHJONG_VERSION << "\n";
        return FinishTheOutput(0);
    }
    if (const auto refused = CheckTheCommandLine(o)) return *refused;
    if (o.seed) com::tarnwick::utils::SeedAllGenerators(*o.seed);
    if (const auto refused = LoadTheFileToEdit(o)) return *refused;

    engine::sdl::RouteLogToSdl();
#if defined(__EMSCRIPTEN__)
    engine::web::StoreSavesAfterEveryWrite();
#endif
    const StartRefusal refuse{engine::sdl::MayShowMessageBox(o.headless, engine::sdl::AskedVideoDriver())};
    std::string error;
    auto platform = engine::sdl::CreatePlatform(WindowFor(o), &error);
    if (!platform) return refuse("cannot start the display: " + error, 1);

    const fs::path saveFolder = platform->PersistentDataPath();
    Mahjong::SaveFolderLock saveLock(saveFolder);
    // Without the lock nothing keeps a second copy out: the game does not start.
    if (const std::string why = RefusalOfTheLock(saveLock, saveFolder, o); !why.empty()) return refuse(why, 2);

    std::string looked;
    const auto dataRoot = FindTheData(*platform, o, &looked);
    if (!dataRoot) return refuse(looked, 2);
    SetTheDataPaths(saveFolder, *dataRoot);
    if (o.level && !o.levelFile.empty()) {
        // The dealing rules of a level the game does not ship: refused as --level N alone is.
        if (const auto shipped = Mahjong::ResourcesHelper::getLevelData(*o.level); !shipped) {
            std::cerr << "mahjong: cannot play level " << *o.level << ": " << EscapeText(shipped.error().Message())
                      << "\n";
            return 2;
        }
    }
    if (o.career) {
        const int last = Mahjong::App::CareerDemo::ShippedLevels();
        if (*o.career > last) {
            std::cerr << "mahjong: --career " << *o.career << " is past the last level: the game ships " << last
                      << " levels\n";
            return 2;
        }
    }

    engine::EngineConfig config;
    config.dataRoot = *dataRoot;
    config.fixedStep = o.headless ? 1.0 / 60.0 : 0;
    config.targetFrameRate = 200;
    // A phone taller than 9:16 gets a taller screen, not black bars: every scene lays
    // itself out to the screen's edges.
    config.fit = engine::ScreenFit::ExpandHeight;
    engine::Engine game(std::move(platform), config);
    Mahjong::Log::Info("data folder: " + game.GetResources().Root().string());
    Mahjong::Log::Info("save folder: " + game.GetPlatform().PersistentDataPath().string());
    Mahjong::Log::Info("renderer: " + game.GetPlatform().Renderer().Name());

    // Music and effects; without a sound device the game runs silent.
    std::string audioError;
    engine::Audio audio(engine::sdl::CreateAudioDevice(&audioError));
    if (!audioError.empty()) Mahjong::Log::Info("no sound: " + audioError);
    // Every service the screens use, whatever scene comes first.
    Mahjong::App::GameServices services;
#if defined(__EMSCRIPTEN__)
    // The browser's storage refused a copy of the saves: told as a save that failed.
    engine::web::TellStoreFailures([] {
        engine::Dispatcher::Instance().Post(
            [] { Mahjong::Screens::Toaster::Instance().ShowToast(Mahjong::App::GameServices::SAVE_FAILED_TOAST); });
    });
    // The pictures past the main menu's come after the first frame: a scene waits for its own.
    game.Scenes().SetLoadGate(Mahjong::App::WebScenePicturesIn);
#endif
    Mahjong::Screens::MainMenuController::versionText = MAHJONG_VERSION;

    Mahjong::Screens::SceneFlow flow;
    RegisterTheScenes(game, flow);
    if (const auto refused = GoToTheFirstScene(game, flow, o, *dataRoot)) return *refused;

    bool defaultCap = false;
    const int rc = game.Run(RunFor(o, started, &defaultCap));
    Mahjong::Screens::KeepLevelInPlayAtQuit();
    if (rc == 0 && !o.screenshot.empty()) Mahjong::Log::Info("screenshot written to " + o.screenshot);
    // A demo stopped by --frames or --seconds was stopped on purpose; one that reached the
    // cap never ended its level.
    const int status = defaultCap ? Mahjong::Screens::FinishDemoRun(rc) : rc;
    return status == 0 ? FinishTheOutput(status) : status;
}
