// The game's entry: reads the command line, starts the platform and the engine, registers
// the scenes, starts at the Entrance (or where the command line says) and runs the loop.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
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

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    const Mahjong::App::ParseResult parsed = Mahjong::App::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "mahjong: " << Mahjong::EscapeText(parsed.error) << " (see mahjong --help)\n";
        return 2;
    }
    const Mahjong::App::Options& o = parsed.options;
    if (o.help) {
        std::cout << Mahjong::App::Usage();
        return 0;
    }
    if (o.version) {
        std::cout << "mahjong " << MAHJONG_VERSION << "\n";
        return 0;
    }
    std::error_code ec;
    if (!o.dataDir.empty() && !fs::is_directory(o.dataDir, ec)) {
        std::cerr << "mahjong: the data folder '" << Mahjong::EscapeText(o.dataDir)
                  << "' does not exist or is not a folder\n";
        return 2;
    }
    if (const auto missing = o.dataDir.empty() ? std::nullopt : Mahjong::App::MissingGameData(o.dataDir)) {
        std::cerr << "mahjong: '" << Mahjong::EscapeText(o.dataDir) << "' is not the game's data folder: " << *missing
                  << "\n";
        return 2;
    }
    if (!o.saveDir.empty()) {
        fs::create_directories(o.saveDir, ec);
        if (!fs::is_directory(o.saveDir, ec)) {
            std::cerr << "mahjong: cannot use '" << Mahjong::EscapeText(o.saveDir) << "' as the save folder\n";
            return 2;
        }
    }
    if (!o.screenshot.empty()) {
        const fs::path folder = fs::path(o.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            std::cerr << "mahjong: cannot write the screenshot: the folder '" << Mahjong::EscapeText(folder.string())
                      << "' does not exist\n";
            return 2;
        }
        // The picture replaces a file of that name; never a folder, a device or a FIFO.
        if (Mahjong::FileIO::ExistsAndIsNotRegular(o.screenshot)) {
            std::cerr << "mahjong: cannot write the screenshot: '" << Mahjong::EscapeText(o.screenshot)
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
    if (o.seed) com::tarnwick::utils::SeedAllGenerators(*o.seed);
    if (!o.editFile.empty()) {
        auto loaded = [&] {
            const Mahjong::LogCapture quiet;  // a refusal is one line: the editor's log line stays out
            return Mahjong::LevelEditor::LevelFileUtils::ReadLevelFile(o.editFile);
        }();
        if (!loaded.level) {
            std::cerr << "mahjong: cannot edit '" << Mahjong::EscapeText(o.editFile) << "': "
                      << Mahjong::EscapeText(loaded.error.empty() ? "the file holds no level" : loaded.error) << "\n";
            return 2;
        }
        Mahjong::LevelEditor::LevelToolController::levelData = std::move(*loaded.level);
        Mahjong::LevelEditor::LevelToolController::levelDataPath = o.editFile;
    }

    engine::sdl::RouteLogToSdl();
#if defined(__EMSCRIPTEN__)
    engine::web::StoreSavesAfterEveryWrite();
#endif

    engine::PlatformConfig pc;
    pc.title = "Mahjong";
    pc.organisation = "Tarnwick";
    pc.application = "Mahjong";
    pc.headless = o.headless;
    pc.saveDir = o.saveDir;
    // The level editor is a desktop tool: a landscape window for a mouse on a wide screen.
    const bool editor = o.scene == "LevelTool";
    if (editor) {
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
    // A game that will not start says why where its player looks: a message box on a
    // desktop (started from its menu, standard error goes nowhere) and standard error.
    const bool box = engine::sdl::MayShowMessageBox(o.headless, engine::sdl::AskedVideoDriver());
    auto refuse = [box](const std::string& message, int status) {
        engine::sdl::ShowStartError("Mahjong cannot start", message, box);
        return status;
    };
    std::string error;
    auto platform = engine::sdl::CreatePlatform(pc, &error);
    if (!platform) return refuse("cannot start the display: " + error, 1);

    // One copy of the game per save folder, for the whole run, before any save is touched.
    const fs::path saveFolder = platform->PersistentDataPath();
    Mahjong::SaveFolderLock saveLock(saveFolder);
    // Without the lock nothing keeps a second copy out: the game does not start. (In the
    // browser the page itself admits one tab per player.)
#if defined(__EMSCRIPTEN__)
    const bool refused = saveLock.status() == Mahjong::SaveFolderLock::Status::InUse;
    if (!saveLock.held() && !refused) Mahjong::Log::Error("no lock on the save folder: " + saveLock.error());
#else
    const bool refused = !saveLock.held();
#endif
    if (refused) {
        const std::string why = saveLock.error().empty() ? "" : " (" + Mahjong::EscapeText(saveLock.error()) + ")";
        if (o.saveDir.empty())
            return refuse("the game is already running (its save folder " + Mahjong::EscapeText(saveFolder.string()) +
                              " is in use)" + why,
                          2);
        return refuse("the save folder '" + Mahjong::EscapeText(o.saveDir) + "' is in use by another copy of the game" + why,
                      2);
    }
    Mahjong::PlayerManager::SetPersistentDataPath(saveFolder);

    engine::EngineConfig ec2;
    if (o.dataDir.empty()) {
        const auto found = Mahjong::App::FindDataFolder(platform->BasePath(), fs::current_path(ec));
        if (!found) {
            std::string looked = "cannot find the game's data; looked in:";
            for (const auto& folder : Mahjong::App::DataFolderCandidates(platform->BasePath(), fs::current_path(ec)))
                looked += " " + Mahjong::EscapeText(folder.string());
            return refuse(looked + " (give its folder with --data DIR)", 2);
        }
        ec2.dataRoot = *found;
    } else {
        ec2.dataRoot = fs::path(o.dataDir);
    }
    if (o.career) {
        Mahjong::ResourcesHelper::SetDataRoot(ec2.dataRoot);
        const int last = Mahjong::App::CareerDemo::ShippedLevels();
        if (*o.career > last) {
            std::cerr << "mahjong: --career " << *o.career << " is past the last level: the game ships " << last
                      << " levels\n";
            return 2;
        }
    }
    ec2.fixedStep = o.headless ? 1.0 / 60.0 : 0;
    ec2.targetFrameRate = 200;
    // A phone taller than 9:16 gets a taller screen, not black bars: every scene lays
    // itself out to the screen's edges.
    ec2.fit = engine::ScreenFit::ExpandHeight;
    engine::Engine game(std::move(platform), ec2);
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

    // The records and the shipped data, from the folders found above.
    const std::filesystem::path dataRoot = game.GetResources().Root();
    Mahjong::PlayerManager::SetPersistentDataPath(game.GetPlatform().PersistentDataPath());
    Mahjong::DataManager::SetDataRoot(dataRoot);
    Mahjong::ResourcesHelper::SetDataRoot(dataRoot);
    Mahjong::Screens::MainMenuController::versionText = MAHJONG_VERSION;

    // The game's screens, and the app's own scenes beside them.
    Mahjong::Screens::SceneFlow flow;
    Mahjong::Screens::RegisterScreens(flow);
    game.Scenes().Register("WidgetGallery", [] {
        engine::Node::Create("Camera")->AddBehaviour<engine::Camera>();
        Mahjong::App::BuildWidgetGallery();
    });
    Mahjong::LevelEditor::RegisterEditorScreens(flow);
    using Mahjong::Screens::SceneId;
    if (o.level) {
        // The level asked for must exist, whether or not a level left in the middle is
        // continued first. A demo plays the level and ends; a player gets its start popup
        // on the home screen of its map.
        std::string levelError;
        if (!Mahjong::Screens::StartLevelRun(flow, *o.level, o.demo, dataRoot, &levelError, o.levelFile,
                                             Mahjong::Screens::LevelRunStart::Prepare)) {
            std::cerr << "mahjong: " << Mahjong::EscapeText(levelError) << "\n";
            return 2;
        }
        // A level left in the middle is offered first: before the level start popup.
        const bool demo = o.demo;
        if (!Mahjong::App::OfferToContinue(game, flow, o, dataRoot, [&flow, demo] { Mahjong::Screens::GoToLevelRun(flow, demo); }))
            Mahjong::Screens::GoToLevelRun(flow, demo);
    } else if (o.scene.empty()) {
        if (o.career) {
            Mahjong::App::CareerDemo::Create(flow, *o.career, [](const std::string& line) { std::cout << line << std::endl; });
        }
        // A level left in the middle is offered before the Entrance and the main menu.
        auto entrance = [&flow] { flow.Go(SceneId::Entrance, Mahjong::Screens::SceneChange::AtOnce); };
        if (!Mahjong::App::OfferToContinue(game, flow, o, dataRoot, entrance)) entrance();
    } else if (auto id = Mahjong::Screens::SceneByName(o.scene)) {
        if (!flow.Go(*id, Mahjong::Screens::SceneChange::CurtainSkipClose)) {
            std::cerr << "mahjong: the scene '" << Mahjong::EscapeText(o.scene) << "' is not built in this game\n";
            return 2;
        }
    } else if (game.Scenes().Has(o.scene)) {
        game.Scenes().LoadScene(o.scene);
    } else {
        std::cerr << "mahjong: there is no scene '" << Mahjong::EscapeText(o.scene) << "'\n";
        return 2;
    }

    engine::RunOptions run;
    run.maxFrames = o.frames;
    run.maxSeconds = o.seconds;
    run.screenshot = o.screenshot;
    // A headless demo runs until its level ends (with a generous cap in case it never
    // does); other headless runs stop after 10 s of game time.
    const bool defaultCap = o.headless && o.frames < 0 && o.seconds < 0;
    if (defaultCap) run.maxSeconds = o.career ? 36000 : (o.demo ? 3600 : 10);
    run.onFirstFrame = [started] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Mahjong::Log::Info("first frame after " + std::to_string(static_cast<int>(ms)) + " ms");
    };
    const int rc = game.Run(run);
    Mahjong::Screens::KeepLevelInPlayAtQuit();
    if (rc == 0 && !o.screenshot.empty()) Mahjong::Log::Info("screenshot written to " + o.screenshot);
    // A demo stopped by --frames or --seconds was stopped on purpose; one that reached the
    // cap never ended its level.
    return defaultCap ? Mahjong::Screens::FinishDemoRun(rc) : rc;
}
