/*
 * Builds a whole scene in code: a camera, a wide band, seven letter tiles, three lines of canvas
 * text and a node that owns the back key. One white rounded sprite is drawn pixel by pixel and
 * shared by the band and by both layers of the tiles, which differ only in size and colour. The
 * tiles are created above their places, and a coroutine then sends them down one after another.
 * From then on input drives the scene: a touch makes a tile hop.
 */
#include "app/StartScene.h"

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace Mahjong::App {

namespace {

using namespace engine;

// A rounded rectangle drawn here, nine-sliced to any size.
SpritePtr RoundedPanel() {
    constexpr int kSize = 48, kRadius = 14;
    std::vector<std::uint32_t> px(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Clamping to 14..33 gives the nearest point of an inner square, so one distance
            // serves corners, edges and middle. Inside that square the distance is 0 and the pixel
            // is opaque.
            const float cx = float(std::min(std::max(x, kRadius), kSize - 1 - kRadius));
            const float cy = float(std::min(std::max(y, kRadius), kSize - 1 - kRadius));
            const float dx = float(x) - cx, dy = float(y) - cy;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Alpha falls from 1 to 0 across one pixel around the radius, which smooths the edge.
            // Pixel (0, 24) is 14 from the inner square and gets 0.5; the corner (0, 0) is about
            // 19.8 away and gets 0.
            const float a = std::clamp(float(kRadius) + 0.5f - d, 0.f, 1.f);
            px[static_cast<std::size_t>(y * kSize + x)] = 0xffffff00u | static_cast<std::uint32_t>(a * 255.f);
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "rounded";
    sprite->texture = Engine::Instance().GetPlatform().Renderer().CreateTexture(kSize, kSize, px);
    sprite->rect = {0, 0, float(kSize), float(kSize)};
    sprite->pixelsPerUnit = 100;
    // The border must be at least the radius, or slicing would stretch the curves. Here 16 on each
    // side leaves 16 of the 48 pixels to stretch.
    sprite->border = {float(kRadius + 2), float(kRadius + 2), float(kRadius + 2), float(kRadius + 2)};
    return sprite;
}

// A tile that hops when touched.
class TitleTile : public Behaviour {
public:
    bool OnPointerDown(PointerEvent&) override {
        Node* n = GetNode();
        // A touch that stops a running tween ends here. The code below takes the current height as
        // the resting height, so a hop begun in mid-air would settle the tile there.
        if (Tweens::Kill(n, true) > 0) return true;
        const float y = n->LocalPosition().y;
        auto hop = Sequence::Create();
        hop->Append(Tween::LocalMoveY(n, y + 0.45f, 0.15f)->SetEase(Ease::OutQuad));
        hop->Append(Tween::LocalMoveY(n, y, 0.35f)->SetEase(Ease::OutBounce));
        // Ties the sequence to the node, which is the key the Kill above looks for on the next
        // touch.
        hop->SetTarget(n);
        return true;
    }
};

// Quits on the back key (the game's main menu will ask first).
class StartSceneInput : public Behaviour {
public:
    void Awake() override {
        Engine::Instance().SetBackKeyHandler([] { Engine::Instance().Quit(); });
    }
    void OnDestroy() override { Engine::Instance().SetBackKeyHandler(nullptr); }
};

// Stacks three children by depth: the side 0.01 behind the face and the letter 0.01 in front, as
// the camera looks from z -10. The collider has the size of the face, so the strip of side that
// sticks out is not covered.
Node* MakeTile(Node* parent, const SpritePtr& panel, const std::string& letter, Vec3 at) {
    Node* tile = Node::Create("Tile" + letter, parent);
    tile->SetLocalPosition(at);
    // The tile's thickness: a darker block below and to the right of the face.
    Node* side = Node::Create("Side", tile);
    side->SetLocalPosition({0.08f, -0.1f, 0.01f});
    auto* sideR = side->AddBehaviour<SpriteRenderer>(panel);
    sideR->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    sideR->SetSize({1.1f, 1.5f});
    sideR->SetColor(Color::Hex(0x2f6f4f));
    Node* face = Node::Create("Face", tile);
    auto* faceR = face->AddBehaviour<SpriteRenderer>(panel);
    faceR->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    faceR->SetSize({1.1f, 1.5f});
    faceR->SetColor(Color::Hex(0xf6eed8));
    Node* glyph = Node::Create("Letter", tile);
    glyph->SetLocalPosition({0, 0, -0.01f});
    auto* label = glyph->AddBehaviour<Label>(letter, "", 0.95f);
    label->SetColor(Color::Hex(0xa8322d));
    tile->AddBehaviour<BoxCollider>(Vec2{1.1f, 1.5f});
    tile->AddBehaviour<TitleTile>();
    return tile;
}

// Takes both vectors by value because the coroutine outlives the caller's locals. They must be
// equally long, since one index reads both.
Routine DropTiles(std::vector<Node*> tiles, std::vector<Vec3> rest) {
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tween::LocalMove(tiles[i], rest[i], 0.6f)->SetEase(Ease::OutBounce);
        // The wait is shorter than a fall, so falls overlap: the seventh tile starts after about
        // 0.48 s and lands at about 1.08 s.
        co_await WaitSeconds(0.08);
    }
}

}  // namespace

void BuildStartScene() {
    Engine& game = Engine::Instance();
    game.SetTargetFrameRate(200);

    Node* camNode = Node::Create("Main Camera");
    camNode->SetLocalPosition({0, 0, -10});
    auto* cam = camNode->AddBehaviour<Camera>();
    cam->SetOrthographicSize(9.6f);  // 100 design pixels per world unit
    cam->background = Color::Hex(0x17453a);

    SpritePtr panel = RoundedPanel();

    // A soft band behind the title.
    Node* band = Node::Create("Band");
    band->SetLocalPosition({0, 2.2f, 5});
    auto* bandR = band->AddBehaviour<SpriteRenderer>(panel);
    bandR->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    bandR->SetSize({10.0f, 6.4f});
    bandR->SetColor(Color::Hex(0x1f5a4a));

    // "MAHJONG" on seven tiles in two rows, the lower row in front.
    Node* title = Node::Create("Title");
    const std::string word = "MAHJONG";
    std::vector<Node*> tiles;
    std::vector<Vec3> rest;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const bool top = i < 4;
        // Centres each row on x 0: four columns from -1.5 to 1.5 above, three from -1 to 1 below.
        // "N" is index 5, so its column is 0 and it rests at (0, 1.3, 0). The 1.25 step leaves
        // 0.15 between faces 1.1 wide.
        const float col = top ? float(i) - 1.5f : float(i - 4) - 1.0f;
        const Vec3 at{col * 1.25f, top ? 3.3f : 1.3f, top ? 1.f : 0.f};
        Node* tile = MakeTile(title, panel, std::string(1, word[i]), {at.x, at.y + 12, at.z});
        tiles.push_back(tile);
        rest.push_back(at);
    }
    title->StartRoutine(DropTiles(tiles, rest));

    // Screen-space text over the world.
    Node* ui = Node::Create("Canvas");
    ui->AddBehaviour<Canvas>();
    Node* subtitle = Node::Create("Subtitle", ui);
    subtitle->SetLocalPosition({0, -260, 0});
    auto* sub = subtitle->AddBehaviour<Label>("Solitaire", "", 120.f);
    sub->SetColor(Color::Hex(0xf6eed8));
    Node* hint = Node::Create("Hint", ui);
    hint->SetLocalPosition({0, -520, 0});
    hint->SetAlpha(0);
    auto* hintLabel = hint->AddBehaviour<Label>("Touch a tile", "", 56.f);
    hintLabel->SetColor(Color::Hex(0xc9dccf));
    // The delay brings the hint in at about the time the last tile lands.
    Tween::Fade(hint, 1, 0.6f)->SetDelay(1.0f);
    Node* footer = Node::Create("Version", ui);
    footer->SetLocalPosition({0, -900, 0});
    auto* version = footer->AddBehaviour<Label>("version " MAHJONG_VERSION, "", 36.f);
    // Joined by the preprocessor's neighbour, literal concatenation, so MAHJONG_VERSION must be a
    // string literal and not a variable.
    version->SetColor(Color::Hex(0x8fb5a3));

    Node* controller = Node::Create("StartScene");
    controller->AddBehaviour<StartSceneInput>();
}

}  // namespace Mahjong::App
