/*
 * Builds an engine, camera and board view for each test, then drives them frame by frame from
 * helpers. Boards are filled from integer records and handed to the view. The pointer callback set
 * in SetUp records what each press hit, and TouchAtWorld reads that record back.
 */
#include "BoardViewFixture.h"

namespace boardviewtest {

using namespace Mahjong::Gameplay;

void BoardViewTest::SetUp() {
    EngineTest::SetUp();
    StartEngine(kStep, 270, 480);
    game().GetResources().SetRoot(std::filesystem::path(MAHJONG_SOURCE_DIR) / "data");
    Mahjong::ResourcesController::ResetInstance();
    cameraNode_ = engine::Node::Create("Camera");
    camera_ = cameraNode_->AddBehaviour<engine::Camera>();
    camera_->SetOrthographicSize(6);
    auto* boardNode = engine::Node::Create("BoardView");
    view_ = boardNode->AddBehaviour<BoardView>();
    view_->onPointerDown = [this](engine::PointerEvent& e) {
        ++presses_;
        touched_.push_back(view_->CheckForTouch(e));
    };
}

void BoardViewTest::TearDown() {
    Mahjong::ResourcesController::ResetInstance();
    EngineTest::TearDown();
}

void BoardViewTest::StepSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.4 s gives 40 even if the division lands just under
    // 40.
    const int frames = static_cast<int>(seconds / kStep + 0.5);
    for (int i = 0; i < frames; ++i) game().Step();
}

double BoardViewTest::StepUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double start = Now();
    while (Now() - start < maxSeconds) {
        if (pred()) return Now();
        game().Step();
    }
    // Checks once more, because the last step may have met the condition just as time ran out.
    return pred() ? Now() : -1;
}

void BoardViewTest::ShowBoard(const std::vector<std::vector<int>>& records) {
    board_.Clear();
    for (const auto& r : records) {
        auto tile = board_.AddTile(r);
        ASSERT_TRUE(tile) << "record " << r[0] << "," << r[1] << "," << r[2];
        // Level files keep the wrap only for preset values; tests set it outright.
        if (r.size() >= 6) tile->wrappedType = static_cast<Data::WrappedType>(r[5]);
    }
    view_->displayTile(board_);
}

void BoardViewTest::SettleViews() {
    for (Tile* t : view_->tilesList) t->Visual()->SetLocalPosition({0, 0, 0});
    game().Step();
}

Tile* BoardViewTest::TouchAtWorld(engine::Vec2 world) {
    const std::size_t before = touched_.size();
    EXPECT_TRUE(game().InjectTapAtWorld(world));
    game().Step();
    game().Step();
    // No new entry means no press reached the board; a press on empty space adds a null entry, so
    // both return null.
    if (touched_.size() == before) return nullptr;
    return touched_.back();
}

}  // namespace boardviewtest
