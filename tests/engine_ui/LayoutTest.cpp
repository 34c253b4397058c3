// Rectangles placed by anchors on two screen shapes, and the layout groups.

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace uitest {
namespace {

struct Shape {
    float w, h;
};

class AnchorTest : public UiTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(AnchorTest, EdgesFollowTheScreenWhateverItsShape) {
    const Shape s = GetParam();
    Start(s.w, s.h);
    // A top bar 40 below the top edge, a bottom strip with insets, a centred popup.
    Node* bar = CreateNode("Bar", canvas_);
    auto* brt = RectTransform::On(bar);
    brt->SetAnchors({0, 1}, {1, 1});
    brt->SetPivot({0.5f, 1});
    brt->SetSizeDelta({-40, 200});
    brt->SetAnchoredPosition({0, -40});
    Node* strip = CreateNode("Strip", canvas_);
    RectTransform::On(strip)->SetAnchors({0, 0}, {1, 0});
    RectTransform::On(strip)->SetPivot({0.5f, 0});
    RectTransform::On(strip)->SetSizeDelta({0, 150});
    Node* popup = CreateNode("Popup", canvas_);
    RectTransform::On(popup)->SetSize({800, 600});
    // A child anchored to the bar's right end.
    Node* gold = CreateNode("Gold", bar);
    RectTransform::On(gold)->SetAnchor({1, 0.5f});
    RectTransform::On(gold)->SetPivot({1, 0.5f});
    RectTransform::On(gold)->SetSize({300, 100});
    RectTransform::On(gold)->SetAnchoredPosition({-10, 0});

    const Rect b = brt->WorldRect();
    EXPECT_NEAR(b.y + b.h, s.h / 2 - 40, 0.01);
    EXPECT_NEAR(b.h, 200, 0.01);
    EXPECT_NEAR(b.x, -s.w / 2 + 20, 0.01);
    EXPECT_NEAR(b.w, s.w - 40, 0.01);
    const Rect st = RectTransform::On(strip)->WorldRect();
    EXPECT_NEAR(st.y, -s.h / 2, 0.01);
    EXPECT_NEAR(st.w, s.w, 0.01);
    const Rect p = RectTransform::On(popup)->WorldRect();
    EXPECT_NEAR(p.x + p.w / 2, 0, 0.01);
    EXPECT_NEAR(p.y + p.h / 2, 0, 0.01);
    const Rect g = RectTransform::On(gold)->WorldRect();
    EXPECT_NEAR(g.x + g.w, b.x + b.w - 10, 0.01);
    EXPECT_NEAR(g.y + g.h / 2, b.y + b.h / 2, 0.01);
    // Touching the top bar's centre reaches it on either shape.
    bar->AddBehaviour<BoxCollider>();
    RectTransform::On(bar)->Apply();
    EXPECT_EQ(game().HitTest(ScreenOf(bar)), bar);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AnchorTest, ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return std::to_string(int(shape.param.w)) + "x" + std::to_string(int(shape.param.h));
                         });

TEST_F(UiTest, ATallerWindowGrowsTheScreenAndMovesAnchoredRectangles) {
    Node* bar = CreateNode("Bar", canvas_);
    RectTransform::On(bar)->SetAnchors({0, 1}, {1, 1});
    RectTransform::On(bar)->SetPivot({0.5f, 1});
    RectTransform::On(bar)->SetSizeDelta({0, 100});
    EXPECT_NEAR(RectTransform::On(bar)->WorldRect().y, 960 - 100, 0.01);
    // A 9:19.5 phone: the design area grows to 1080 x 2340 and the bar follows the top.
    Screen::SetFit(ScreenFit::ExpandHeight);
    Screen::Fit({0, 0, 540, 1170});
    EXPECT_NEAR(Screen::DesignHeight(), 2340, 0.01);
    EXPECT_NEAR(Screen::Viewport().y, 0, 0.01);  // no bars
    EXPECT_NEAR(RectTransform::On(bar)->WorldRect().y, 1170 - 100, 0.01);
    // Wider than the design: bars at the sides, the design height stays.
    Screen::Fit({0, 0, 1200, 1000});
    EXPECT_NEAR(Screen::DesignHeight(), 1920, 0.01);
    Screen::SetFit(ScreenFit::Letterbox);
    Screen::Fit({0, 0, 540, 1170});
    EXPECT_NEAR(Screen::DesignHeight(), 1920, 0.01);
    EXPECT_NEAR(RectTransform::On(bar)->WorldRect().y, 960 - 100, 0.01);
    // A new design resolution also moves it.
    Screen::SetDesignResolution(1080, 2400);
    EXPECT_NEAR(RectTransform::On(bar)->WorldRect().y, 1200 - 100, 0.01);
}

// Screens that go take their listeners with them; one taken off while the screen tells
// of a change (by a listener before it) is not called.
TEST_F(UiTest, AListenerTakenOffHearsNoMoreOfTheScreensShape) {
    Screen::SetFit(ScreenFit::ExpandHeight);
    int first = 0, second = 0;
    int secondId = 0;
    const int firstId = Screen::AddDesignChangedListener([&] {
        ++first;
        Screen::RemoveDesignChangedListener(secondId);
    });
    secondId = Screen::AddDesignChangedListener([&] { ++second; });
    Screen::Fit({0, 0, 540, 1170});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    Screen::RemoveDesignChangedListener(firstId);
    Screen::Fit({0, 0, 540, 960});
    EXPECT_EQ(first, 1);
    Screen::SetFit(ScreenFit::Letterbox);
}

std::vector<Rect> ChildRects(Node* n) {
    std::vector<Rect> out;
    for (Node* c : n->Children()) out.push_back(RectTransform::On(c)->WorldRect());
    return out;
}

TEST_F(UiTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    Node* col = CreateNode("Column", canvas_);
    RectTransform::On(col)->SetSize({400, 1000});
    auto* g = col->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Vertical);
    g->spacing = 10;
    g->padTop = 20;
    g->padLeft = 30;
    g->crossAlign = LayoutGroup::Align::Start;
    for (float h : {100.f, 50.f, 80.f}) {
        Node* c = CreateNode("Item", col);
        RectTransform::On(c)->SetSize({200, h});
    }
    g->Rebuild();
    auto r = ChildRects(col);
    const float top = 500;
    EXPECT_NEAR(r[0].y + r[0].h, top - 20, 0.01);
    EXPECT_NEAR(r[1].y + r[1].h, top - 20 - 100 - 10, 0.01);
    EXPECT_NEAR(r[2].y + r[2].h, top - 20 - 100 - 10 - 50 - 10, 0.01);
    for (auto& rc : r) EXPECT_NEAR(rc.x, -200 + 30, 0.01);
    // A child added later is placed on the next frame by itself.
    Node* late = CreateNode("Late", col);
    RectTransform::On(late)->SetSize({200, 40});
    Frames(1);
    const Rect l = RectTransform::On(late)->WorldRect();
    EXPECT_NEAR(l.y + l.h, r[2].y - 10, 0.01);
}

TEST_F(UiTest, HorizontalGroupCentresTheRowAndCanFitItsContent) {
    Node* row = CreateNode("Row", canvas_);
    RectTransform::On(row)->SetSize({1000, 200});
    auto* g = row->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Horizontal);
    g->spacing = 20;
    g->childAlign = LayoutGroup::Align::Center;
    for (int i = 0; i < 3; ++i) RectTransform::On(CreateNode("Item", row))->SetSize({100, 100});
    g->Rebuild();
    auto r = ChildRects(row);
    // 340 wide, centred in 1000: starts at -170.
    EXPECT_NEAR(r[0].x, -170, 0.01);
    EXPECT_NEAR(r[1].x, -170 + 120, 0.01);
    EXPECT_NEAR(r[2].x + r[2].w, 170, 0.01);
    EXPECT_NEAR(r[0].y + r[0].h / 2, 0, 0.01);  // centred across
    g->fitContent = true;
    g->padLeft = g->padRight = 15;
    g->Rebuild();
    EXPECT_NEAR(RectTransform::On(row)->Size().x, 340 + 30, 0.01);
}

TEST_F(UiTest, GridFillsFixedCellsRowByRowWithAFixedColumnCount) {
    // The honey bag's jars: three columns of fixed cells.
    Node* grid = CreateNode("Jars", canvas_);
    RectTransform::On(grid)->SetAnchors({0.5f, 1}, {0.5f, 1});
    RectTransform::On(grid)->SetPivot({0.5f, 1});
    RectTransform::On(grid)->SetSize({700, 0});
    auto* g = grid->AddBehaviour<LayoutGroup>(LayoutGroup::Kind::Grid);
    g->columns = 3;
    g->cellSize = {200, 150};
    g->gridSpacing = {50, 25};
    g->fitContent = true;
    for (int i = 0; i < 7; ++i) CreateNode("Jar", grid);
    g->Rebuild();
    auto r = ChildRects(grid);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_NEAR(RectTransform::On(grid)->Size().y, 3 * 150 + 2 * 25, 0.01);
    const float left = -350, top = 960;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r[i].w, 200, 0.01);
        EXPECT_NEAR(r[i].x, left + float(i % 3) * 250, 0.01);
        EXPECT_NEAR(r[i].y + r[i].h, top - float(i / 3) * 175, 0.01);
    }
    // Inactive children leave no gap.
    grid->Child(1)->SetActive(false);
    g->Rebuild();
    EXPECT_NEAR(RectTransform::On(grid->Child(2))->WorldRect().x, left + 250, 0.01);
}

}  // namespace
}  // namespace uitest
