/*
 * Gives each case an engine on its own folders; StartEngine can be called again to restart on the
 * same data and saves.
 */
#include "EngineFixture.h"

#include <fstream>

#include "engine/sdl/SdlPlatform.h"
#include "utils/SingleInstance.h"

namespace enginetest {

void EngineTest::SetUp() {
    // Nothing made on first use by a case before this one is met again.
    Mahjong::SingleInstances::ResetAll();
    data_ = dir_ / "data";
    save_ = dir_ / "save";
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(save_);
    StartEngine();
}

void EngineTest::TearDown() {
    // The engine goes before the singletons, so its destructor never runs after their reset.
    game_.reset();
    Mahjong::SingleInstances::ResetAll();
}

void EngineTest::StartEngine(double step, int width, int height) {
    game_.reset();
    engine::PlatformConfig pc;
    pc.headless = true;
    pc.windowWidth = width;
    pc.windowHeight = height;
    pc.saveDir = save_;
    std::string error;
    auto platform = engine::sdl::CreatePlatform(pc, &error);
    // A failure returns from this function only, with game_ left null.
    ASSERT_TRUE(platform) << error;
    // SetUp has already started an engine, so a case that sets wrapPlatform_ or fit_ must call
    // StartEngine again.
    if (wrapPlatform_) platform = wrapPlatform_(std::move(platform));
    engine::EngineConfig ec;
    ec.dataRoot = data_;
    ec.fixedStep = step;
    ec.fit = fit_;
    game_ = std::make_unique<engine::Engine>(std::move(platform), ec);
}

void EngineTest::WriteFile(const std::filesystem::path& relative, const std::string& text) {
    const auto path = data_ / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be read at once.
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace enginetest
