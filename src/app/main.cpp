// The game's entry: reads the command line, starts the platform and the engine, shows
// the start scene and runs the loop.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/LevelEntry.h"
#include "app/StartScene.h"
#include "app/WidgetGallery.h"
#include "editor/LevelFileUtils.h"
#include "editor/LevelToolController.h"
#include "editor/LevelToolScene.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlPlatform.h"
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
    if (!o.editFile.empty()) {
        auto loaded = Mahjong::LevelEditor::LevelFileUtils::ReadLevelFile(o.editFile);
        if (!loaded.level) {
            std::cerr << "mahjong: cannot edit '" << o.editFile << "': "
                      << (loaded.error.empty() ? "the file holds no level" : loaded.error) << "\n";
            return 2;
        }
        Mahjong::LevelEditor::LevelToolController::levelData = std::move(*loaded.level);
    }

    engine::sdl::RouteLogToSdl();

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

    game.Scenes().Register("Start", [] { Mahjong::App::BuildStartScene(); });
    game.Scenes().Register("WidgetGallery", [] {
        engine::Node::Create("Camera")->AddBehaviour<engine::Camera>();
        Mahjong::App::BuildWidgetGallery();
    });
    Mahjong::LevelEditor::RegisterEditorScenes(game.Scenes());
    if (o.level) {
        std::string levelError;
        if (!Mahjong::App::StartLevel(game, o, game.GetResources().Root(), &levelError)) {
            std::cerr << "mahjong: " << levelError << "\n";
            return 2;
        }
    } else {
        const std::string first = o.scene.empty() ? "Start" : o.scene;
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
    if (o.headless && o.frames < 0 && o.seconds < 0) run.maxSeconds = o.demo ? 3600 : 10;
    run.onFirstFrame = [started] {
        const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        Mahjong::Log::Info("first frame after " + std::to_string(static_cast<int>(ms)) + " ms");
    };
    const int rc = game.Run(run);
    if (rc == 0 && !o.screenshot.empty()) Mahjong::Log::Info("screenshot written to " + o.screenshot);
    return rc;
}
