#include <string>
#include <vector>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class ResourcesTest : public EngineTest {
protected:
    // Paints a picture of coloured cells (output pixels) through the renderer and saves
    // it as data/<file>: the test's own atlas picture.
    void PaintPicture(const std::string& file, const std::vector<std::pair<RectI, Color>>& cells) {
        Node* canvas = Node::Create("painter");
        canvas->AddBehaviour<Canvas>();
        const float k = 1 / Screen::Scale();  // design pixels per output pixel
        for (auto& [r, c] : cells) {
            Node* n = Node::Create("cell", canvas);
            n->SetLocalPosition(
                {(float(r.x) + float(r.w) / 2 - 135) * k, (240 - (float(r.y) + float(r.h) / 2)) * k, 0});
            auto* sr = n->AddBehaviour<SpriteRenderer>();
            sr->SetSize({float(r.w) * k, float(r.h) * k});
            sr->SetColor(c);
        }
        game().Step();
        std::filesystem::create_directories((data_ / file).parent_path());
        ASSERT_TRUE(game().SaveScreenshot(data_ / file));
        canvas->Destroy();
        game().Step();
    }
};

TEST_F(ResourcesTest, AnAtlasGivesItsSpritesInOrderAndByName) {
    PaintPicture("Tiles/TileFront.png", {{{0, 0, 60, 80}, Color::Hex(0xff0000)},
                                         {{60, 0, 60, 80}, Color::Hex(0x00ff00)},
                                         {{0, 80, 120, 40}, Color::Hex(0x0000ff)}});
    WriteFile("Tiles/TileFront.atlas.json", R"({"image":"TileFront.png","pixelsPerUnit":40,"sprites":[
        {"name":"1","x":0,"y":0,"w":60,"h":80},
        {"name":"2","x":60,"y":0,"w":60,"h":80,"pivotX":0,"pivotY":1},
        {"name":"panel","x":0,"y":80,"w":120,"h":40,"border":[10,5,10,5]}]})");
    auto all = game().GetResources().LoadAll("Tiles/TileFront");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->name, "1");
    EXPECT_EQ(all[1]->name, "2");
    EXPECT_EQ(all[2]->name, "panel");
    EXPECT_FLOAT_EQ(all[0]->Size().x, 1.5f);  // 60 px at 40 px per unit
    EXPECT_FLOAT_EQ(all[0]->Size().y, 2.0f);
    EXPECT_EQ(all[0]->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(all[1]->pivot, (Vec2{0, 1}));
    EXPECT_EQ(all[2]->border[1], 5);
    EXPECT_EQ(game().GetResources().Load("Tiles/TileFront", "2"), all[1]);
    EXPECT_EQ(game().GetResources().Load("Tiles/TileFront", "3"), nullptr);

    // Drawn: sprite "2" hangs from its pivot at the top-left.
    auto* cam = Node::Create("cam")->AddBehaviour<Camera>();
    cam->SetOrthographicSize(5);
    cam->background = Color::Black();
    Node* n = Node::Create("two");
    n->AddBehaviour<SpriteRenderer>(all[1]);
    game().Step();
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(game().ReadPixels(px, w, h));
    auto at = [&](Vec2 world) {
        const Vec2 o = Screen::ScreenToOutput(cam->WorldToScreenPoint({world.x, world.y, 0}));
        return px[static_cast<std::size_t>(int(o.y) * w + int(o.x))] >> 8;
    };
    EXPECT_EQ(at({0.7f, -1.0f}), 0x00ff00u);  // inside: right of and below the pivot
    EXPECT_EQ(at({-0.3f, -1.0f}), 0x000000u);
    EXPECT_EQ(at({0.7f, 0.3f}), 0x000000u);
}

TEST_F(ResourcesTest, ASinglePictureIsOneSpriteNamedAfterItsFile) {
    PaintPicture("Icons/Heart.png", {{{0, 0, 10, 10}, Color::Hex(0xff0000)}});
    auto s = game().GetResources().Load("Icons/Heart");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "Heart");
    EXPECT_EQ(game().GetResources().Load("Icons/Heart", "Heart"), s);
    EXPECT_FLOAT_EQ(s->Size().x, 2.7f);  // the whole 270 px picture at 100 px per unit
}

struct BadAtlas {
    const char* json;
    const char* problem;
};

TEST_F(ResourcesTest, ADamagedAtlasNamesItsFileAndGivesNoSprites) {
    PaintPicture("Bad/Pic.png", {{{0, 0, 10, 10}, Color::White()}});
    const BadAtlas cases[] = {
        {"{not json", "not a JSON object"},
        {R"({"sprites":[]})", "\"image\""},
        {R"({"image":"Missing.png","sprites":[]})", "cannot load its picture"},
        {R"({"image":"Pic.png","pixelsPerUnit":0,"sprites":[]})", "pixelsPerUnit"},
        {R"({"image":"Pic.png","sprites":[{"name":"a","x":250,"y":0,"w":60,"h":10}]})", "outside its picture"},
        {R"({"image":"Pic.png","sprites":[{"name":"a","x":0,"y":0,"w":-5,"h":10}]})", "negative or empty"},
        {R"({"image":"Pic.png","sprites":[{"name":"a","x":0,"y":0,"w":10,"h":10},{"name":"a","x":0,"y":0,"w":5,"h":5}]})",
         "appears twice"},
        {R"({"image":"Pic.png","sprites":[{"name":"a","x":0,"y":0,"w":10,"h":10,"border":[6,0,6,0]}]})",
         "wider than the sprite"},
        {R"({"image":"../Pic.png","sprites":[]})", "beside the atlas"},
    };
    int i = 0;
    for (const auto& c : cases) {
        const std::string path = "Bad/Case" + std::to_string(i++);
        WriteFile(path + ".atlas.json", c.json);
        Mahjong::LogCapture capture;
        EXPECT_TRUE(game().GetResources().LoadAll(path).empty()) << c.json;
        EXPECT_TRUE(capture.Contains(path + ".atlas.json")) << capture.Text();
        EXPECT_TRUE(capture.Contains(c.problem)) << capture.Text();
    }
}

TEST_F(ResourcesTest, TextResourcesByPathWithoutExtension) {
    WriteFile("Data/LevelData/level12.json", R"({"level":12})");
    WriteFile("Data/notes.txt", "plain");
    auto& res = game().GetResources();
    EXPECT_EQ(res.LoadText("Data/LevelData/level12"), std::optional<std::string>(R"({"level":12})"));
    EXPECT_EQ(res.LoadText("Data/notes"), std::optional<std::string>("plain"));
    Mahjong::LogCapture capture;
    EXPECT_FALSE(res.LoadText("Data/LevelData/level13").has_value());
    EXPECT_TRUE(capture.Contains("Data/LevelData/level13"));
    EXPECT_FALSE(res.LoadText("../save/settings").has_value());  // never outside the data folder
    EXPECT_TRUE(capture.Contains("leaves the data folder"));
}

TEST_F(ResourcesTest, FontsAndAudioClipsAreFoundByPath) {
    auto& res = game().GetResources();
    auto font = res.LoadFont("", 24);  // the default face
    ASSERT_TRUE(font) << "no default font on this machine";
    EXPECT_EQ(font->PixelSize(), 24);
    EXPECT_EQ(res.LoadFont("", 24), font);  // cached
    WriteFile("Sounds/click.ogg", "not really audio");
    EXPECT_EQ(res.AudioClipPath("Sounds/click"), data_ / "Sounds/click.ogg");
    EXPECT_TRUE(res.AudioClipPath("Sounds/none").empty());
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A scene change lets go of the pictures only the scenes before it showed (one map's
// background of the ten), and keeps those still in use without loading them twice.
TEST_F(ResourcesTest, ANewSceneLetsGoOfThePicturesOnlyTheOldOneShowed) {
    PaintPicture("Maps/Map1.png", {{{0, 0, 10, 10}, Color::Hex(0xff0000)}});
    PaintPicture("Maps/Map2.png", {{{0, 0, 10, 10}, Color::Hex(0x00ff00)}});
    PaintPicture("UI/Frame.png", {{{0, 0, 10, 10}, Color::Hex(0x0000ff)}});
    PaintPicture("UI/Badge.png", {{{0, 0, 10, 10}, Color::Hex(0xffff00)}});
    Resources& res = game().GetResources();
    auto show = [&res](const char* path) {
        Node::Create(path)->AddBehaviour<SpriteRenderer>(res.Load(path));
    };
    // A copy of a sprite holds its texture without holding the cached sprite.
    std::shared_ptr<const Sprite> copiedBadge;
    game().Scenes().Register("Map1", [&] {
        Node::Create("cam")->AddBehaviour<Camera>();
        show("Maps/Map1");
        show("UI/Frame");
        copiedBadge = std::make_shared<const Sprite>(*res.Load("UI/Badge"));
    });
    game().Scenes().Register("Map2", [&] {
        Node::Create("cam")->AddBehaviour<Camera>();
        show("Maps/Map2");
        show("UI/Frame");
    });
    game().Scenes().LoadScene("Map1");
    game().StepFrames(4);
    const std::weak_ptr<Texture> map1 = res.Load("Maps/Map1")->texture;
    const SpritePtr frame = res.Load("UI/Frame");
    const std::weak_ptr<Texture> frameTexture = frame->texture;
    const std::weak_ptr<Texture> badgeTexture = copiedBadge->texture;

    game().Scenes().LoadScene("Map2");
    game().StepFrames(4);
    EXPECT_TRUE(map1.expired()) << "the first map's background is still in memory";
    EXPECT_FALSE(frameTexture.expired());
    EXPECT_EQ(res.Load("UI/Frame"), frame) << "a picture in use was loaded again";
    EXPECT_EQ(res.Load("UI/Badge")->texture, badgeTexture.lock()) << "a picture on screen was loaded twice";

    // Nothing else changes until the next scene: the first map comes back when asked for.
    EXPECT_EQ(res.Trim(), 0u);
    ASSERT_TRUE(res.Load("Maps/Map1"));
    EXPECT_NE(res.Load("Maps/Map1")->texture, nullptr);
}

// Going back to a scene shown before (home, a level, home again): the pictures only the
// scene before it showed are gone before it loads its own, so the two never stand in memory
// side by side; the pictures both show stay, and none is loaded twice.
TEST_F(ResourcesTest, ASceneShownBeforeLoadsOnlyOnceTheLastScenesOwnPicturesAreGone) {
    PaintPicture("Maps/Home.png", {{{0, 0, 10, 10}, Color::Hex(0xff0000)}});
    PaintPicture("Maps/Board.png", {{{0, 0, 10, 10}, Color::Hex(0x00ff00)}});
    PaintPicture("UI/Frame.png", {{{0, 0, 10, 10}, Color::Hex(0x0000ff)}});
    Resources& res = game().GetResources();
    std::weak_ptr<Texture> home, board;
    const Texture* frame = nullptr;
    struct Seen {
        bool otherGone = false;
        bool frameKept = false;
    };
    std::vector<Seen> homeBuilds, boardBuilds;
    auto build = [&](const char* background, std::weak_ptr<Texture>& mine, const std::weak_ptr<Texture>& other,
                     std::vector<Seen>& seen) {
        seen.push_back({other.expired(), frame != nullptr && res.Load("UI/Frame")->texture.get() == frame});
        Node::Create("cam")->AddBehaviour<Camera>();
        Node::Create(background)->AddBehaviour<SpriteRenderer>(res.Load(background));
        auto sprite = res.Load("UI/Frame");
        Node::Create("frame")->AddBehaviour<SpriteRenderer>(sprite);
        frame = sprite->texture.get();
        mine = res.Load(background)->texture;
    };
    game().Scenes().Register("Home", [&] { build("Maps/Home", home, board, homeBuilds); });
    game().Scenes().Register("Board", [&] { build("Maps/Board", board, home, boardBuilds); });
    for (const char* scene : {"Home", "Board", "Home", "Board"}) {
        game().Scenes().LoadScene(scene);
        game().StepFrames(4);
    }
    ASSERT_EQ(homeBuilds.size(), 2u);
    ASSERT_EQ(boardBuilds.size(), 2u);
    // The second time each is built, it is known: the other's background is already gone.
    EXPECT_TRUE(homeBuilds[1].otherGone) << "the board's background stood beside the home screen's";
    EXPECT_TRUE(boardBuilds[1].otherGone) << "the home screen's background stood beside the board's";
    EXPECT_TRUE(homeBuilds[1].frameKept) << "a picture both scenes show was loaded again";
    EXPECT_TRUE(boardBuilds[1].frameKept) << "a picture both scenes show was loaded again";
    EXPECT_FALSE(board.expired()) << "the scene on screen lost its picture";
}

// A picture drawn at another size than its own is drawn from a copy scaled once; the copy
// is held while the picture is drawn at that size, and let go once it is not (a splash
// drawn for the first moments, a sprite hidden), though the picture itself stays.
TEST_F(ResourcesTest, AScaledCopyIsHeldOnlyWhileItIsDrawn) {
    PaintPicture("UI/Splash.png", {{{0, 0, 20, 20}, Color::Hex(0xff8000)}});
    Resources& res = game().GetResources();
    const SpritePtr splash = res.Load("UI/Splash");
    ASSERT_TRUE(splash && splash->texture);
    Node* canvas = Node::Create("canvas");
    canvas->AddBehaviour<Canvas>();
    Node* shown = Node::Create("splash", canvas);
    const float k = 1 / Screen::Scale();
    shown->AddBehaviour<SpriteRenderer>(splash)->SetSize({60 * k, 60 * k});  // 60 output pixels a side
    game().StepFrames(5);
    EXPECT_EQ(splash->texture->CopyBytes(), 60u * 60u * 4u) << "the picture is not drawn from one scaled copy";

    shown->SetActive(false);
    game().StepFrames(40);
    EXPECT_EQ(splash->texture->CopyBytes(), 0u) << "a copy nobody draws stays in memory";

    shown->SetActive(true);
    game().StepFrames(5);
    EXPECT_EQ(splash->texture->CopyBytes(), 60u * 60u * 4u) << "the copy is not made again when needed";
}

// The next scene's pictures load while the last scene's are still cached (they are let go
// two frames after it starts): the copies made to draw the old ones go before the new
// pictures load, so that they never stand in memory beside them.
TEST_F(ResourcesTest, ANewScenesPicturesLoadAfterTheOldScenesCopiesAreGone) {
    PaintPicture("Maps/Map1.png", {{{0, 0, 20, 20}, Color::Hex(0xff0000)}});
    PaintPicture("Maps/Map2.png", {{{0, 0, 20, 20}, Color::Hex(0x00ff00)}});
    PaintPicture("UI/Frame.png", {{{0, 0, 20, 20}, Color::Hex(0x0000ff)}});
    Resources& res = game().GetResources();
    const float k = 1 / Screen::Scale();
    auto show = [&](const char* path) {
        Node* canvas = Node::Create("canvas");
        canvas->AddBehaviour<Canvas>();
        Node::Create(path, canvas)->AddBehaviour<SpriteRenderer>(res.Load(path))->SetSize({50 * k, 50 * k});
    };
    std::weak_ptr<Texture> map1, frame;
    std::size_t map1CopiesAtNextLoad = 1, frameCopiesAtNextLoad = 0;
    game().Scenes().Register("Map1", [&] {
        Node::Create("cam")->AddBehaviour<Camera>();
        show("Maps/Map1");
        show("UI/Frame");
    });
    game().Scenes().Register("Map2", [&] {
        Node::Create("cam")->AddBehaviour<Camera>();
        show("UI/Frame");
        show("Maps/Map2");  // a picture not cached yet
        if (auto t = map1.lock()) map1CopiesAtNextLoad = t->CopyBytes();
        if (auto t = frame.lock()) frameCopiesAtNextLoad = t->CopyBytes();
    });
    game().Scenes().LoadScene("Map1");
    game().StepFrames(5);
    map1 = res.Load("Maps/Map1")->texture;
    frame = res.Load("UI/Frame")->texture;
    ASSERT_EQ(map1.lock()->CopyBytes(), 50u * 50u * 4u);
    ASSERT_EQ(frame.lock()->CopyBytes(), 50u * 50u * 4u);

    game().Scenes().LoadScene("Map2");
    game().StepFrames(1);
    EXPECT_EQ(map1CopiesAtNextLoad, 0u) << "the old scene's copies stood beside the new scene's pictures";
    EXPECT_EQ(frameCopiesAtNextLoad, 50u * 50u * 4u) << "a picture the new scene shows lost its copy";
}

}  // namespace
}  // namespace enginetest
