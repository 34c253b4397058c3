// The home map is a place: each of the ten maps lays its road in stones and sets the
// landmarks its name promises beside it (boats and lanterns by the bay, hives and honey
// pots in the hollow, ...), drawn sharp at one picture pixel per design unit over the soft
// background, none of them over a level button; the landmarks far from the view are hidden.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "common/TempDir.h"
#include "utils/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "screens/LevelButton.h"
#include "screens/LevelChanger.h"

using namespace engine;
using namespace engine::ui;
using namespace Mahjong;
using namespace Mahjong::Screens;

namespace screenstest {
namespace {

constexpr int kPerMap = 60;

// What a level button takes of the map: its touch area and everything drawn under it
// (stars, hard mark), leaving out the soft glow of the level to play next.
void AddDrawn(Node* n, Rect& r) {
    if (n->Name() == "Glow") return;
    if ((n->Get<Image>() || n->Get<Text>()) && n->Get<RectTransform>()) {
        const Rect d = RectTransform::On(n)->WorldRect();
        const float x0 = std::min(r.x, d.x), y0 = std::min(r.y, d.y);
        const float x1 = std::max(r.x + r.w, d.x + d.w), y1 = std::max(r.y + r.h, d.y + d.h);
        r = {x0, y0, x1 - x0, y1 - y0};
    }
    for (std::size_t i = 0; i < n->ChildCount(); ++i) AddDrawn(n->Child(i), r);
}

Rect Room(Node* n) {
    Rect r = RectTransform::On(n)->WorldRect();
    AddDrawn(n, r);
    return r;
}

// The sharp pieces of a map view: the children of its picture's decor bands.
std::vector<Node*> PiecesOf(Node* view) {
    std::vector<Node*> out;
    Node* picture = view->Find("Picture");
    if (!picture) return out;
    for (std::size_t i = 0; i < picture->ChildCount(); ++i) {
        Node* band = picture->Child(i);
        if (band->Name().rfind("Decor", 0) != 0) continue;
        for (std::size_t j = 0; j < band->ChildCount(); ++j) out.push_back(band->Child(j));
    }
    return out;
}

bool IsStone(Node* n) { return n->Name().rfind("stone", 0) == 0; }

// The landmarks each place must show (by the map list's names).
struct PlaceCase {
    int map;
    const char* name;
    std::vector<std::string> landmarks;
};
const PlaceCase kPlaces[] = {
    {0, "Sunny Meadow", {"sunflowers", "tree", "bearBall"}},
    {1, "Bamboo Grove", {"bamboo", "bridge"}},
    {2, "Honey Hollow", {"hive", "honeyPot"}},
    {3, "Lantern Bay", {"boat", "lantern", "lighthouse"}},
    {4, "Jade Hills", {"pagoda", "jadeRock", "pine"}},
    {5, "Cherry Pass", {"cherryTree", "gate"}},
    {6, "Misty Lake", {"boat", "bridge", "reeds"}},
    {7, "Golden Temple", {"temple", "lantern", "drum"}},
    {8, "Starry Peaks", {"peak", "snowPine", "star"}},
    {9, "Dragon Gate", {"gate", "dragon", "lantern"}},
};

class HomeMapPlaces : public HomeTest {};

TEST_F(HomeMapPlaces, EachMapSetsItsLandmarksSharpBesideTheRoadAndOverNoButton) {
    RegisterMapTemplates();
    for (const PlaceCase& place : kPlaces) {
        SCOPED_TRACE(std::string("map ") + std::to_string(place.map) + ", " + place.name);
        Node* view = Templates::Instance().Show(MapTemplatePath(place.map), Layer());
        ASSERT_NE(view, nullptr);
        game().Step();
        std::vector<Rect> buttons;
        for (std::size_t i = 0; i < view->ChildCount(); ++i)
            if (view->Child(i)->Get<LevelButton>()) buttons.push_back(Room(view->Child(i)));
        ASSERT_EQ(buttons.size(), std::size_t(kPerMap));
        const std::vector<Node*> pieces = PiecesOf(view);
        int stones = 0, landmarks = 0;
        std::set<std::string> kinds;
        for (Node* p : pieces) {
            const Image* image = p->Get<Image>();
            ASSERT_NE(image, nullptr) << p->Name();
            ASSERT_NE(image->GetSprite(), nullptr) << p->Name();
            // Sharp on a 1080-wide phone: at least one picture pixel per design unit.
            const Vec2 size = RectTransform::On(p)->Size();
            EXPECT_GE(image->GetSprite()->rect.w, size.x) << p->Name();
            EXPECT_GE(image->GetSprite()->rect.h, size.y) << p->Name();
            if (IsStone(p)) {
                ++stones;
                continue;
            }
            ++landmarks;
            kinds.insert(p->Name());
            const Rect r = RectTransform::On(p)->WorldRect();
            for (std::size_t b = 0; b < buttons.size(); ++b)
                EXPECT_FALSE(r.Overlaps(buttons[b])) << p->Name() << " over level " << b + 1;
        }
        // The road from below level 1 to above level 60 in stones, and a landmark for
        // about every 100 units of the map's height.
        EXPECT_GE(stones, 200);
        const float height = RectTransform::On(view)->Size().y;
        EXPECT_GE(landmarks, int(height / 100));
        for (const std::string& want : place.landmarks) EXPECT_TRUE(kinds.count(want)) << "no " << want;
        // The soft background under the pieces is a small picture the game scales up.
        Node* band = view->Find("Picture")->Child(0);
        ASSERT_NE(band->Get<Image>(), nullptr);
        EXPECT_LE(band->Get<Image>()->GetSprite()->rect.w, 180.f);
        view->Destroy();
        game().Step();
    }
}

// On the home screen at the bottom of a map the pieces far up the road are hidden with the
// picture's bands there, and those about the view are shown.
TEST_F(HomeMapPlaces, OnlyThePiecesAboutTheViewAreDrawn) {
    Progress(3, 1);
    RewardCollectedToday();
    SceneFlow::Instance().Go(SceneId::LevelSelect, SceneChange::CurtainSkipClose);
    ASSERT_TRUE(StepUntil([&] { return Home() && Home()->mapObject; }, 5));
    game().Step();
    Node* picture = Home()->mapObject->Find("Picture");
    ASSERT_NE(picture, nullptr);
    Node* lowest = picture->Find("Decor0");
    Node* highest = picture->Find("Decor11");
    ASSERT_NE(lowest, nullptr);
    ASSERT_NE(highest, nullptr);
    EXPECT_TRUE(lowest->ActiveSelf());
    EXPECT_FALSE(highest->ActiveSelf());
    // Scrolled to the top, the other way round.
    Home()->mapParent->SetVerticalNormalizedPosition(1);
    game().Step();
    EXPECT_FALSE(lowest->ActiveSelf());
    EXPECT_TRUE(highest->ActiveSelf());
}


// A layout whose pieces are broken (not [name, x, y], or naming no picture of the atlas)
// still shows its good pieces and buttons, and the error names the file.
TEST_F(HomeMapPlaces, BrokenPiecesAreLeftOutAndTheFileIsNamed) {
    Mahjong::Testing::TempDir dir("map-pieces");
    const std::filesystem::path maps = dir.path() / "Maps", shipped = data_ / "Maps";
    std::filesystem::create_directories(maps);
    // The rest of the game's data as shipped (the level buttons' pictures).
    for (const auto& entry : std::filesystem::directory_iterator(data_))
        if (entry.path().filename() != "Maps")
            std::filesystem::create_symlink(entry.path(), dir.path() / entry.path().filename());
    for (const char* f : {"MapDecor0.atlas.json", "MapDecor0.png", "MapView0.png"})
        std::filesystem::copy_file(shipped / f, maps / f);
    std::ofstream(maps / "map0.json") << R"({"picture":"Maps/MapView0","width":1080,"height":2400,)"
                                      << R"("buttons":[[540,400],[540,900]],"decor":"Maps/MapDecor0","pieces":[)"
                                      << R"(["tree",200,1200],["tree",200],[7,1,2],["noSuchPiece",100,100],)"
                                      << R"(["stone1",540,650]]})";
    Resources::Instance().SetRoot(dir.path());
    LogCapture log;
    RegisterMapTemplates();
    Node* view = Templates::Instance().Show(MapTemplatePath(0), Layer());
    Resources::Instance().SetRoot(data_);
    ASSERT_NE(view, nullptr);
    game().Step();
    std::vector<std::string> names;
    for (Node* p : PiecesOf(view)) names.push_back(p->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"tree", "stone1"}));
    int buttons = 0;
    for (std::size_t i = 0; i < view->ChildCount(); ++i) buttons += view->Child(i)->Get<LevelButton>() != nullptr;
    EXPECT_EQ(buttons, 2);
    EXPECT_TRUE(log.Contains("Maps/map0")) << log.Text();
    EXPECT_TRUE(log.Contains("3 of its pieces")) << log.Text();
    EXPECT_FALSE(log.Contains("not found")) << log.Text();
    view->Destroy();
    game().Step();
}

}  // namespace
}  // namespace screenstest
