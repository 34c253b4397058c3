#pragma once
// A headless engine on the shipped pictures, a camera, a board view, and helpers to step
// game time and to touch the board through the real pointer path.

#include <functional>
#include <string>
#include <vector>

#include "board/BoardData.h"
#include "board_view/BoardView.h"
#include "board_view/ResourcesController.h"
#include "engine/EngineFixture.h"

namespace boardviewtest {

class BoardViewTest : public enginetest::EngineTest {
protected:
    static constexpr double kStep = 0.01;

    void SetUp() override;
    void TearDown() override;

    // Steps frames until game time has advanced by seconds (rounded to frames).
    void StepSeconds(double seconds);
    // Steps until pred holds; returns the game time when it did (or -1 after maxSeconds).
    double StepUntil(const std::function<bool()>& pred, double maxSeconds = 10);
    double Now() const { return game_->Time(); }

    // Adds tiles to board_ and shows them; each entry is {layer, x, y, type, value, wrap}.
    void ShowBoard(const std::vector<std::vector<int>>& records);
    // Finishes every tween and the move-in of every view (a board at rest).
    void SettleViews();
    // Presses and releases at a world point through the engine's input; returns the tile
    // view the board view found for the press.
    Mahjong::Gameplay::Tile* TouchAtWorld(engine::Vec2 world);

    engine::Node* cameraNode_ = nullptr;
    engine::Camera* camera_ = nullptr;
    Mahjong::Gameplay::BoardView* view_ = nullptr;
    Mahjong::Gameplay::Data::BoardData board_;
    std::vector<Mahjong::Gameplay::Tile*> touched_;
    int presses_ = 0;
};

}  // namespace boardviewtest
