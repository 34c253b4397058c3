#pragma once
// A headless engine with a fixed frame step, a small window (a quarter of the design
// resolution), and its own data and save folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Engine.h"
#include "utils/Log.h"
#include "common/TempDir.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the engine (again, for restarts) with the given fixed step.
    void StartEngine(double step = 0.25, int width = 270, int height = 480);
    void StopEngine() { game_.reset(); }
    void WriteFile(const std::filesystem::path& relative, const std::string& text);

    engine::Engine& game() { return *game_; }
    Mahjong::Testing::TempDir folder_{"engine"};
    std::filesystem::path dir_ = folder_.path(), data_, save_;
    // When set, StartEngine puts what it returns between the engine and the SDL platform
    // (a renderer that counts what is drawn).
    std::function<std::unique_ptr<engine::Platform>(std::unique_ptr<engine::Platform>)> wrapPlatform_;
    // How the design area meets the window (the game's scenes use ExpandHeight).
    engine::ScreenFit fit_ = engine::ScreenFit::Letterbox;
    std::unique_ptr<engine::Engine> game_;
};

}  // namespace enginetest
