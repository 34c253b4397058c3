// The game's entry: reads the command line, starts the platform and the engine, registers
// the scenes, starts at the Entrance (or where the command line says) and runs the loop.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CareerDemo.h"
#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/LevelEntry.h"
#include "app/WidgetGallery.h"
#include "board/ResourcesHelper.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"
#include "player/Constant.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "screens/Entrance.h"
#include "screens/GameScenes.h"
#include "screens/HomeController.h"
#include "screens/MainMenuController.h"
#include "utils/Log.h"
#include "utils/RandomUtils.h"

namespace {

namespace fs = std::filesystem;

// The data folder: --data, or data/ beside the executable, in the source tree above a
// build folder, or in the current folder.
fs::path FindDataRoot(const fs::path& base) {
    std::error_code ec;
    for (const fs::path& candidate : {base / "data", base / "../../../data", fs::current_path(ec) / "data"}) {
        if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec);
    }
    return fs::current_path(ec) / "data";
}

}  // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    const Mahjong::App::ParseResult parsed = Mahjong::App::ParseCommandLine(args);
    if (!parsed.ok()) {
        std::cerr << "mahjong: " << parsed.error << "\nTry 'mahjong --help'.\n";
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
        std::cerr << "mahjong: the data folder '" << o.dataDir << "' does not exist or is not a folder\n";
        return 2;
    }
    if (!o.saveDir.empty()) {
        fs::create_directories(o.saveDir, ec);
        if (!fs::is_directory(o.saveDir, ec)) {
            std::cerr << "mahjong: cannot use '" << o.saveDir << "' as the save folder\n";
            return 2;
        }
    }
    if (!o.screenshot.empty()) {
        const fs::path folder = fs::path(o.screenshot).parent_path();
        if (!folder.empty() && !fs::is_directory(folder, ec)) {
            std::cerr << "mahjong: cannot write the screenshot: the folder '" << folder.string()
                      << "' does not exist\n";
            return 2;
        }
    }
    if (o.seed) com::tarnwick::utils::SeedAllGenerators(*o.seed);

    engine::sdl::RouteLogToSdl();

    engine::PlatformConfig pc;
    pc.title = "Mahjong";
    pc.organisation = "Tarnwick";
    pc.application = "Mahjong";
    pc.headless = o.headless;
    pc.saveDir = o.saveDir;
    if (o.headless && o.demo && o.screenshot.empty()) {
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
    std::string error;
    auto platform = engine::sdl::CreatePlatform(pc, &error);
    if (!platform) {
        std::cerr << "mahjong: cannot start the display: " << error << "\n";
        return 1;
    }

    engine::EngineConfig ec2;
    ec2.dataRoot = o.dataDir.empty() ? FindDataRoot(platform->BasePath()) : fs::path(o.dataDir);
    ec2.fixedStep = o.headless ? 1.0 / 60.0 : 0;
    ec2.targetFrameRate = 200;
    engine::Engine game(std::move(platform), ec2);
    Mahjong::Log::Info("data folder: " + game.GetResources().Root().string());
    Mahjong::Log::Info("save folder: " + game.GetPlatform().PersistentDataPath().string());
    Mahjong::Log::Info("renderer: " + game.GetPlatform().Renderer().Name());

    // Music and effects; without a sound device the game runs silent.
    std::string audioError;
    engine::Audio audio(engine::sdl::CreateAudioDevice(&audioError));
    if (!audioError.empty()) Mahjong::Log::Info("no sound: " + audioError);
    // Sound and adverts for the screens, plugged into the gameplay screen.
    Mahjong::App::GameServices services;

    const std::filesystem::path dataRoot = game.GetResources().Root();
    Mahjong::PlayerManager::SetPersistentDataPath(game.GetPlatform().PersistentDataPath());
    Mahjong::DataManager::SetDataRoot(dataRoot);
    Mahjong::ResourcesHelper::SetDataRoot(dataRoot);
    Mahjong::Screens::MainMenuController::versionText = MAHJONG_VERSION;
    Mahjong::Screens::RegisterGameScenes(game.Scenes());
    game.Scenes().Register("WidgetGallery", [] {
        engine::Node::Create("Camera")->AddBehaviour<engine::Camera>();
        Mahjong::App::BuildWidgetGallery();
    });
    const std::string entrance(Mahjong::Screens::SceneName(Mahjong::Screens::SceneId::Entrance));
    if (o.level && o.demo) {
        // The demo of one level: straight into it, its summary printed when it ends.
        std::string levelError;
        if (!Mahjong::App::StartDemoLevel(game, *o.level, &levelError)) {
            std::cerr << "mahjong: " << levelError << "\n";
            return 2;
        }
    } else if (o.level) {
        // The level's start popup on the home screen of its map, after the Entrance.
        auto data = Mahjong::ResourcesHelper::getLevelData(*o.level);
        if (!data) {
            std::cerr << "mahjong: cannot play level " << *o.level << ": " << data.error().Message() << "\n";
            return 2;
        }
        const int level = *o.level;
        Mahjong::Screens::Entrance::nextScene = Mahjong::Screens::SceneId::LevelSelect;
        Mahjong::Screens::Entrance::beforeLeaving = [level](std::function<void()> go) {
            Mahjong::PlayerManager::Instance().SetCurrentMap((level - 1) / Mahjong::Constant::TOTAL_LEVEL_EACH_MAP);
            Mahjong::Screens::HomeController::openLevelOnEntry = level;
            go();
        };
        game.Scenes().LoadScene(entrance);
    } else {
        if (o.career) {
            Mahjong::App::CareerDemo::Create(*o.career, [](const std::string& line) { std::cout << line << std::endl; });
        }
        const std::string first = o.scene.empty() ? entrance : o.scene;
        if (!game.Scenes().Has(first)) {
            std::cerr << "mahjong: there is no scene '" << first << "'\n";
            return 2;
        }
        game.Scenes().LoadScene(first);
    }

    engine::RunOptions run;
    run.maxFrames = o.frames;
    run.maxSeconds = o.seconds;
    run.screenshot = o.screenshot;
    // A headless demo runs until its level ends (with a generous cap in case it never
    // does); other headless runs stop after 10 s of game time.
    if (o.headless && o.frames < 0 && o.seconds < 0) run.maxSeconds = o.career ? 36000 : (o.demo ? 3600 : 10);
    run.onFirstFrame = [started] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Mahjong::Log::Info("first frame after " + std::to_string(static_cast<int>(ms)) + " ms");
    };
    const int rc = game.Run(run);
    if (rc == 0 && !o.screenshot.empty()) Mahjong::Log::Info("screenshot written to " + o.screenshot);
    return rc;
}
