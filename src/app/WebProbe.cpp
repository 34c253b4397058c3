// The browser build's window for its browser test: the page's script asks where the
// game's buttons and a free pair of tiles are on the canvas, and touches them there as a
// finger would (the game is driven only by those touches). It reads and never changes the
// game, so the player's game is the same with or without it.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/SceneQueries.h"
#include "board_view/BoardView.h"
#include "board_view/Tile.h"
#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "gameplay/GamePlay.h"
#include "gameplay/GamePlayScene.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/HomeController.h"
#include "screens/LevelButton.h"
#include "screens/LevelStartPopup.h"
#include "screens/MainMenuController.h"
#include "screens/MessageConfirmPopup.h"
#include "screens/Toaster.h"

using namespace engine;

namespace {

using Mahjong::App::FindBehaviour;
using Mahjong::App::Quoted;

// The popup on top, once it has opened.
Mahjong::Screens::BasicPopup* TopPopup() {
    Mahjong::Screens::BasicPopup* top = Mahjong::App::TopPopup();
    return top && top->IsOpen() ? top : nullptr;
}

// The centre of a node's rectangle, in the canvas's pixels (origin top-left).
bool NodePoint(Node* node, Vec2& out) {
    if (!node || !node->ActiveInHierarchy()) return false;
    if (auto* button = node->Get<ui::Button>(); button && !button->Interactable()) return false;
    const Rect r = ui::RectTransform::On(node)->WorldRect();
    out = Screen::ScreenToOutput(
        {r.x + r.w / 2 + Screen::DesignWidth() / 2, r.y + r.h / 2 + Screen::DesignHeight() / 2});
    return true;
}

bool WidgetPoint(ui::Button* button, Vec2& out) { return button && NodePoint(button->GetNode(), out); }

bool TilePoint(Mahjong::Gameplay::GamePlay& game, int tile, Vec2& out) {
    Vec2 world;
    Camera* cam = Camera::Main();
    if (!cam || !game.boardView || !game.boardView->TileTouchPoint(tile, world)) return false;
    out = Screen::ScreenToOutput(cam->WorldToScreenPoint({world.x, world.y, 0}));
    return true;
}

// How many tiles' pictures are on the canvas: a tile can be on the board and in the
// count while its picture is somewhere nobody sees it.
int TilesShown(Mahjong::Gameplay::GamePlay& game) {
    Camera* cam = Camera::Main();
    if (!cam || !game.boardView) return 0;
    const RectI output = Screen::OutputSize();
    int shown = 0;
    for (Mahjong::Gameplay::Tile* tile : game.boardView->tilesList) {
        Node* visual = tile ? tile->Visual() : nullptr;
        if (!visual || !visual->ActiveInHierarchy()) continue;
        const Vec3 w = visual->WorldPosition();
        const Vec2 p = Screen::ScreenToOutput(cam->WorldToScreenPoint({w.x, w.y, 0}));
        if (p.x >= 0 && p.y >= 0 && p.x < float(output.w) && p.y < float(output.h)) ++shown;
    }
    return shown;
}

// The tiles of the pair last found by PointsOf("pair").
std::vector<int> pairIds;

std::vector<Vec2> PointsOf(const std::string& what) {
    using namespace Mahjong;
    std::vector<Vec2> points;
    Vec2 p;
    if (what == "play") {
        if (auto* menu = FindBehaviour<Screens::MainMenuController>(); menu && WidgetPoint(menu->playButton, p))
            points.push_back(p);
    } else if (what == "level") {
        auto* home = FindBehaviour<Screens::HomeController>();
        PlayerManager& player = PlayerManager::Instance();
        const int map = player.GetCurrentMapId();
        const int level = map * Constant::TOTAL_LEVEL_EACH_MAP + player.GetCurrentUnlockedLevel(map);
        if (auto* button = home ? home->ButtonOfLevel(level) : nullptr; button && NodePoint(button->GetNode(), p))
            points.push_back(p);
    } else if (what == "popup") {
        Screens::BasicPopup* popup = TopPopup();
        if (auto* start = dynamic_cast<Screens::LevelStartPopup*>(popup); start && WidgetPoint(start->playButton, p))
            points.push_back(p);
        if (auto* confirm = dynamic_cast<Screens::MessageConfirmPopup*>(popup);
            confirm && WidgetPoint(confirm->yesBtn, p))
            points.push_back(p);
    } else if (what == "pair") {
        pairIds.clear();
        Gameplay::GamePlay* game = Gameplay::FindGamePlay();
        if (game && game->attempt() && game->gameplayState() == Gameplay::GameplayState::WaitingUserInput) {
            for (const Gameplay::Move& move : game->attempt()->AvailableMoves()) {
                Vec2 a, b;
                if (move.IsItemTile() || !TilePoint(*game, move.tile1, a) || !TilePoint(*game, move.tile2, b)) continue;
                points = {a, b};
                pairIds = {move.tile1, move.tile2};
                break;
            }
        }
    }
    return points;
}

}  // namespace

extern "C" {

// {"scene":..., "popup":..., "toast": the last one shown, "toasts":N, "tiles":N, "shown":N, "selected":id,
// "music": the tune playing (empty: none), "output":[w,h], "points":[[x,y],...],
// "pair":[id,id]}: what is on screen and, for `what` ("play", "level", "popup" or "pair"),
// where to touch, in the canvas's pixels (and, for a pair, which tiles those are).
EMSCRIPTEN_KEEPALIVE const char* mahjong_web_probe(const char* what) {
    using namespace Mahjong;
    static std::string answer;
    // A page that waits for the game to be played here (it runs in another tab) has made no
    // engine yet: nothing is on screen, and every figure keeps its empty value.
    const bool running = Engine::HasInstance();
    std::string scene, popup;
    int tiles = -1, selected = -1, shown = -1;
    std::uint64_t frames = 0;
    RectI output{};
    std::vector<Vec2> points;
    if (running) {
        scene = Engine::Instance().Scenes().ActiveScene();
        frames = Engine::Instance().FrameCount();
        if (Screens::BasicPopup* top = TopPopup()) popup = top->GetNode()->Name();
        if (Gameplay::GamePlay* game = Gameplay::FindGamePlay(); game && game->attempt()) {
            tiles = static_cast<int>(game->attempt()->board().TileCount());
            shown = TilesShown(*game);
            if (game->currentSelectedTile()) selected = game->currentSelectedTile()->ID;
        }
        output = Screen::OutputSize();
        points = PointsOf(what ? what : "");
    }
    std::string toast;  // the last toast shown
    int toasts = 0;
    if (Screens::Toaster::HasInstance()) {
        toast = Screens::Toaster::Instance().CurrentText();
        toasts = Screens::Toaster::Instance().ShownCount();
    }
    answer = "{\"scene\":" + Quoted(scene) + ",\"popup\":" + Quoted(popup) +
             ",\"toast\":" + Quoted(toast) + ",\"toasts\":" + std::to_string(toasts) +
             ",\"tiles\":" + std::to_string(tiles) + ",\"shown\":" + std::to_string(shown) +
             ",\"selected\":" + std::to_string(selected) +
             ",\"frames\":" + std::to_string(frames) + ",\"music\":" +
             Quoted(Audio::Instance().Music().IsPlaying() ? Audio::Instance().Music().Clip() : std::string()) +
             ",\"output\":[" + std::to_string(output.w) + "," + std::to_string(output.h) + "],\"points\":[";
    for (std::size_t i = 0; i < points.size(); ++i)
        answer += (i ? ",[" : "[") + std::to_string(points[i].x) + "," + std::to_string(points[i].y) + "]";
    answer += "],\"pair\":[";
    if (what && std::string(what) == "pair" && pairIds.size() == 2)
        answer += std::to_string(pairIds[0]) + "," + std::to_string(pairIds[1]);
    answer += "]}";
    return answer.c_str();
}

}  // extern "C"
