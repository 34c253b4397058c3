/*
 * Walks the enabled canvases of the running world, back to front, and notes what each widget shows
 * after masking, then tests those rectangles against each other for layout mistakes. Look runs one
 * Walker over the canvases to fill a Scene, and Check turns that Scene into a list of faults, each
 * with a widget path and a sentence. ReachableTouchables uses the same Scene but returns only the
 * buttons that a hit test can land on. The Scene keeps plain node pointers and Check goes back to
 * the live components through them, so the world must not change while a check is running.
 * Rectangles have their origin at the screen centre with y upwards.
 */
#include "LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "screens/BasicPopup.h"
#include "services/game/TutorialPresenter.h"

using namespace engine;
using engine::ui::RectTransform;

namespace layoutcheck {
namespace {

// A widget as drawn: its rectangle on screen (canvas units), the part the masks above it
// leave, and its place in the drawing order (later is in front).
struct Seen {
    const Node* node = nullptr;
    Rect rect{};
    Rect visible{};
    int order = 0;
    const Node* layer = nullptr;  // the popup (or tutorial overlay, or canvas) it belongs to
};

// Where a text's letters are, on screen: its laid-out size placed in its box by its
// alignment (a turned text by the box around its turned corners).
Rect InkRect(const Node* n, const ui::Text& t) {
    // PreferredSize is in the text's own units, so the placing is done in the local box, and only
    // the finished corners go through the world transform.
    const Vec2 laid = t.PreferredSize();
    const Rect box = n->Get<RectTransform>()->LocalRect();
    const float x = t.hAlign == ui::Text::HAlign::Left    ? box.x
                    : t.hAlign == ui::Text::HAlign::Right ? box.x + box.w - laid.x
                                                          : box.x + (box.w - laid.x) / 2;
    // The top edge is worked out and the letters hang down from it. A middle-aligned text 40 high
    // in a box from y -50 with height 100 gets top = -50 + (100 + 40) / 2 = 20 and bottom -20.
    const float top = t.vAlign == ui::Text::VAlign::Top      ? box.y + box.h
                      : t.vAlign == ui::Text::VAlign::Bottom ? box.y + laid.y
                                                             : box.y + (box.h + laid.y) / 2;
    const Affine& m = n->WorldTransform();
    const Vec2 c[4] = {m.Apply(Vec2{x, top - laid.y}), m.Apply(Vec2{x + laid.x, top - laid.y}), m.Apply(Vec2{x, top}),
                       m.Apply(Vec2{x + laid.x, top})};
    // Under a rotation or a mirroring any corner may become the lowest or the leftmost, so all
    // four are compared instead of trusting two opposite ones.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Rectangles that are apart or only share an edge give zero width and height, never negative ones,
// so Empty and Crosses can take the result as it is.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// Shares more than a sliver with the other rectangle (more than tol on both axes).
bool Crosses(const Rect& a, const Rect& b, float tol) {
    // Both axes must pass. With a tolerance of 2, an overlap 50 wide and 1 high does not count,
    // while one of 3 by 3 does.
    const Rect i = Intersect(a, b);
    return i.w > tol && i.h > tol;
}

// Numbers are rounded to whole units, as in "[-120,40 200x60]", so two rectangles reported as
// overlapping may look as if they only touch.
std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.w) << "x" << std::lround(r.h)
      << "]";
    return s.str();
}

// True for the same node or when either one holds the other. The pair checks use it to pass over a
// widget and its own parts, which are meant to overlap.
bool Related(const Node* a, const Node* b) { return a == b || a->IsDescendantOf(b) || b->IsDescendantOf(a); }

// Whether the node is part of the content of one of the scroll views named.
bool Scrolls(const Node* n, const std::vector<std::string>& scrolls) {
    // The search starts at the parent, so a scroll view is not counted as its own content, and it
    // goes up to the root, so content at any depth is found.
    for (const Node* at = n->Parent(); at; at = at->Parent())
        if (std::find(scrolls.begin(), scrolls.end(), at->Name()) != scrolls.end()) return true;
    return false;
}

// The lists are filled in walking order, so a later entry was drawn later. One widget may be in
// several lists: keep, for one, repeats entries of texts.
struct Scene {
    std::vector<Seen> touchables, texts, bars, bubbles, keep, groups;
    std::vector<Seen> allTouchables;  // in reach or not
    std::vector<Seen> ribbons;
    std::vector<std::pair<Seen, Rect>> inPanel;  // touchables and the panel they are on
    std::vector<const Mahjong::TutorialPresenter*> overlays;
    std::vector<std::pair<Seen, std::string>> emptyBubbles;
};

// One walker serves all canvases of a look. It holds references to the options and the scene, so
// both must outlive it.
class Walker {
public:
    Walker(const Options& o, Scene& out) : o_(o), out_(out) {}

    void Canvas(Node* root) {
        // The screen is the outermost clip, so a widget wholly beyond its edges has an empty
        // visible part and is recorded neither as a text nor as a touchable.
        const Rect screen{-Screen::DesignWidth() / 2, -Screen::DesignHeight() / 2, Screen::DesignWidth(),
                          Screen::DesignHeight()};
        Walk(root, screen, false, root);
    }

private:
    // clip, inSight and layer go by value: what a node changes in them holds for its own subtree
    // and is undone on return, so siblings are not affected.
    void Walk(Node* n, Rect clip, bool inSight, const Node* layer) {
        // An inactive, destroyed or skipped node takes its whole subtree out of the checks.
        if (!n->ActiveSelf() || n->IsDestroyed()) return;
        if (o_.skip && o_.skip(n)) return;
        // The number is taken before the children are walked, so a child always has a higher one
        // than its parent and counts as in front of it.
        const int order = order_++;
        auto* rt = n->Get<RectTransform>();
        const Rect rect = rt ? rt->WorldRect() : Rect{};
        // A node without a RectTransform gets empty rectangles, but its children are still walked
        // with the clip from above.
        const Rect visible = rt ? Intersect(rect, clip) : Rect{};
        // The layer changes before the record is made, so a popup or an overlay belongs to its own
        // layer and not to the one below it.
        if (n->Get<Mahjong::Screens::BasicPopup>() || n->Get<Mahjong::TutorialPresenter>()) layer = n;
        const Seen seen{n, rect, visible, order, layer};
        const std::string& name = n->Name();
        // Once set, the flag stays on for everything below, so naming a container keeps all the
        // texts inside it in sight.
        if (std::find(o_.keepInSight.begin(), o_.keepInSight.end(), name) != o_.keepInSight.end()) inSight = true;
        if (std::find(o_.bars.begin(), o_.bars.end(), name) != o_.bars.end() && rt) out_.bars.push_back(seen);
        if (std::find(o_.clearOfTouch.begin(), o_.clearOfTouch.end(), name) != o_.clearOfTouch.end() && rt)
            out_.ribbons.push_back(seen);
        if (name == o_.panel && rt) panel_ = rect;
        if (std::find(o_.apart.begin(), o_.apart.end(), name) != o_.apart.end()) {
            // The group's own box may be larger or smaller than what it draws, so the record is
            // copied and its rectangle replaced by the drawn extent. A group that draws nothing is
            // left out.
            Seen group = seen;
            group.rect = {};
            Extent(n, clip, group.rect);
            if (!Empty(group.rect)) out_.groups.push_back(group);
        }
        // A button that is enabled and partly visible goes into allTouchables even if it cannot be
        // pressed now. Only one that is interactable, with its groups allowing it, goes on into
        // touchables.
        if (auto* b = n->Get<ui::Button>();
            b && rt && b->IsActiveAndEnabled() && !Empty(visible)) {
            out_.allTouchables.push_back(seen);
            if (b->Interactable() && ui::GroupsAllowInteraction(n)) {
                out_.touchables.push_back(seen);
                if (!Empty(panel_)) out_.inPanel.push_back({seen, panel_});
            }
        }
        if (auto* overlay = n->Get<Mahjong::TutorialPresenter>()) out_.overlays.push_back(overlay);
        // The fading of the parents and of the text itself multiply: 0.1 times 0.1 is 0.01, below
        // the limit, so that text counts as not shown.
        if (auto* t = n->Get<ui::Text>(); t && rt && t->Enabled() && !t->GetText().empty() &&
                                          n->WorldColor().a * t->color.a > 0.02f && !Empty(visible)) {
            out_.texts.push_back(seen);
            if (inSight) out_.keep.push_back(seen);
        }
        if (auto* bubble = n->Get<Mahjong::TutorialPopup>(); bubble && rt && bubble->IsShown()) {
            out_.bubbles.push_back(seen);
            if (!bubble->tutorialText || bubble->tutorialText->GetText().empty())
                out_.emptyBubbles.push_back({seen, "a message bubble is shown with no text"});
        }
        // The clip is narrowed only after the node itself was recorded: a mask cuts its children
        // and not the widget that carries it.
        if (auto* mask = n->Get<ui::RectMask>(); mask && mask->Enabled() && rt) clip = Intersect(clip, rect);
        const Rect panelAbove = panel_;
        for (std::size_t i = 0; i < n->ChildCount(); ++i) Walk(n->Child(i), clip, inSight, layer);
        panel_ = panelAbove;
    }

    // The box around what a subtree draws: its pictures (glows left out) and its texts' letters.
    static void Extent(Node* n, Rect clip, Rect& out) {
        // A faded-out node ends the search here, so its children add nothing to the box.
        if (!n->ActiveSelf() || n->WorldColor().a <= 0.02f) return;
        auto* rt = n->Get<RectTransform>();
        Rect r{};
        if (auto* t = n->Get<ui::Text>(); t && rt && !t->GetText().empty() && t->PreferredSize().x > 0)
            r = InkRect(n, *t);
        else if (auto* img = n->Get<ui::Image>(); img && rt && img->GetSprite() && n->Name() != "Glow")
            r = rt->WorldRect();
        // A node with neither letters nor a picture still has the zero rectangle here, which stays
        // empty after clipping and so adds nothing.
        r = Intersect(r, clip);
        if (!Empty(r)) {
            // The first real rectangle replaces the empty one. Joining them would stretch the box
            // to the origin: content from x 100 to 150 would give a box from 0 to 150.
            if (Empty(out)) out = r;
            else {
                const float x0 = std::min(out.x, r.x), y0 = std::min(out.y, r.y);
                const float x1 = std::max(out.x + out.w, r.x + r.w), y1 = std::max(out.y + out.h, r.y + r.h);
                out = {x0, y0, x1 - x0, y1 - y0};
            }
        }
        for (std::size_t i = 0; i < n->ChildCount(); ++i) Extent(n->Child(i), clip, out);
    }

    const Options& o_;
    Scene& out_;
    // It is not reset between canvases, so numbers of widgets on different canvases can be
    // compared too.
    int order_ = 0;
    Rect panel_{};  // the popup panel the walk is inside, if any
};

// The search stops at the first enabled canvas on each branch. A canvas nested below it is walked
// as part of the outer one, so no node is recorded twice.
void FindCanvases(Node* n, std::vector<std::pair<Node*, int>>& out) {
    if (!n->ActiveSelf()) return;
    if (Behaviour* c = n->EnabledCanvas()) {
        out.push_back({n, static_cast<engine::Canvas*>(c)->sortOrder});
        return;
    }
    for (std::size_t i = 0; i < n->ChildCount(); ++i) FindCanvases(n->Child(i), out);
}

Scene Look(const Options& o) {
    std::vector<std::pair<Node*, int>> canvases;
    World& world = Engine::Instance().GetWorld();
    for (std::size_t i = 0; i < world.RootCount(); ++i) FindCanvases(world.Root(i), canvases);
    // Lower sort orders come first and so get lower drawing numbers. The sort must be stable so
    // that canvases with equal orders keep the order in which they were found: 5, 0, 5 becomes 0,
    // the first 5, the second 5.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.second < b.second; });
    Scene scene;
    Walker walker(o, scene);
    for (auto& [canvas, sort] : canvases) walker.Canvas(canvas);
    return scene;
}

// What a finger finds at points spread over a widget.
struct Reach {
    int own = 0;    // the widget (or a part of it) takes the touch
    int bar = 0;    // a bar over it does
    int other = 0;  // something else does (a backdrop, a dimming, another widget)
};

// Tries nine points, at 20, 50 and 80 percent of the visible part each way. Points off the screen
// or hitting nothing are not counted, so the three counts may add up to less than nine.
Reach Probe(const Seen& w, const std::vector<Seen>& bars) {
    Reach r;
    const float fx[3] = {0.2f, 0.5f, 0.8f};
    for (float ax : fx)
        for (float ay : fx) {
            const Vec2 p{w.visible.x + w.visible.w * ax, w.visible.y + w.visible.h * ay};
            // Widget rectangles count from the screen centre, the hit test from a corner. On a
            // design width of 1000, x -500 becomes 0 and x 500 becomes 1000.
            const Vec2 screen{p.x + Screen::DesignWidth() / 2, p.y + Screen::DesignHeight() / 2};
            if (screen.x < 0 || screen.y < 0 || screen.x > Screen::DesignWidth() || screen.y > Screen::DesignHeight())
                continue;
            Node* hit = Engine::Instance().HitTestScreenSpace(screen);
            if (!hit) continue;
            // This is asked before the bars, so a button that sits on a bar is counted as reached
            // itself and not as hidden by that bar.
            if (hit == w.node || hit->IsDescendantOf(w.node)) ++r.own;
            else if (std::any_of(bars.begin(), bars.end(), [hit](const Seen& b) { return Related(hit, b.node); }))
                ++r.bar;
            else ++r.other;
        }
    return r;
}


}  // namespace

// Names run from the root down, joined by slashes, with "?" for an unnamed node, as in
// "Canvas/?/Play". A null node gives an empty string.
std::string PathOf(const Node* node) {
    std::vector<const Node*> chain;
    for (const Node* n = node; n; n = n->Parent()) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->Name().empty() ? std::string("?") : (*it)->Name();
    }
    return out;
}

// One of the nine points is enough, so a partly covered button is still listed. The pointers
// belong to the world and are good only as long as its nodes are.
std::vector<const Node*> ReachableTouchables(const Options& options) {
    std::vector<const Node*> out;
    const Scene s = Look(options);
    for (const Seen& w : s.touchables)
        if (Probe(w, s.bars).own > 0) out.push_back(w.node);
    return out;
}

// The checks are independent, so one widget can appear in several faults. An empty result means
// that none of them found anything.
std::vector<Fault> Check(const Options& o) {
    const Scene s = Look(o);
    std::vector<Fault> faults;
    const float tol = o.tolerance;
    const Rect screen{-Screen::DesignWidth() / 2, -Screen::DesignHeight() / 2, Screen::DesignWidth(),
                      Screen::DesignHeight()};
    // An edge may stick out by up to the tolerance on each side before it counts.
    auto offScreen = [&](const Rect& r) {
        return r.x < screen.x - tol || r.y < screen.y - tol || r.x + r.w > screen.x + screen.w + tol ||
               r.y + r.h > screen.y + screen.h + tol;
    };

    for (const auto& [bubble, what] : s.emptyBubbles) faults.push_back({PathOf(bubble.node), what});

    // Texts: inside their boxes (as last laid out) and on the screen.
    for (const Seen& t : s.texts) {
        const auto* text = t.node->Get<ui::Text>();
        const Vec2 laid = text->PreferredSize();
        const Rect box = t.node->Get<RectTransform>()->LocalRect();
        // A text without a measured width has no size to compare, so the box check passes over it,
        // as the check of text pairs does below.
        if (laid.x > 0) {
            // The text is laid out at a whole pixel size, so its measure in design units may
            // be off by half a pixel of that size; and a line's box is a little taller than
            // its letters: a quarter of the size is room.
            const float px = std::max(
                1.0f, text->Size() * Screen::Scale() * std::sqrt(std::fabs(t.node->WorldTransform().Det())));
            const float rounding = 0.5f / px;
            const float roomX = tol + laid.x * rounding;
            const float roomY = std::max(tol, text->Size() * 0.25f) + laid.y * rounding;
            if (laid.x > box.w + roomX || laid.y > box.h + roomY) {
                std::ostringstream m;
                m << "the text \"" << text->GetText() << "\" takes " << std::lround(laid.x) << "x"
                  << std::lround(laid.y) << " in a box of " << std::lround(box.w) << "x" << std::lround(box.h);
                faults.push_back({PathOf(t.node), m.str()});
            }
        }
        // Turned more than a quarter round, a text reads upside down.
        if (t.node->WorldTransform().d < -0.02f)
            faults.push_back({PathOf(t.node), "the text \"" + text->GetText() + "\" reads upside down"});
        if (offScreen(t.visible))
            faults.push_back({PathOf(t.node), "the text \"" + text->GetText() + "\" leaves the screen at " +
                                                  Describe(t.visible)});
    }

    // Texts of one popup (or screen) apart: two that share letters' room read as one
    // ("24" beside "1" reads "24 1").
    for (std::size_t i = 0; i < s.texts.size(); ++i)
        for (std::size_t j = i + 1; j < s.texts.size(); ++j) {
            const Seen& a = s.texts[i];
            const Seen& b = s.texts[j];
            // Texts on different layers may overlap, since a popup is meant to lie over what is
            // behind it.
            if (a.layer != b.layer || Related(a.node, b.node)) continue;
            if (Scrolls(a.node, o.scrolls) != Scrolls(b.node, o.scrolls)) continue;  // hidden under the bars
            const auto* ta = a.node->Get<ui::Text>();
            const auto* tb = b.node->Get<ui::Text>();
            if (ta->PreferredSize().x <= 0 || tb->PreferredSize().x <= 0) continue;
            // The letters are compared, not the boxes, so two wide boxes may overlap as long as
            // their letters do not. Letters cut off by a mask do not count either.
            const Rect ia = Intersect(InkRect(a.node, *ta), a.visible), ib = Intersect(InkRect(b.node, *tb), b.visible);
            if (Crosses(ia, ib, tol))
                faults.push_back({PathOf(a.node), "the text \"" + ta->GetText() + "\" " + Describe(ia) +
                                                      " runs into the text \"" + tb->GetText() + "\" of " +
                                                      PathOf(b.node) + " " + Describe(ib)});
        }

    // Groups that stay apart.
    for (std::size_t i = 0; i < s.groups.size(); ++i)
        for (std::size_t j = i + 1; j < s.groups.size(); ++j) {
            const Seen& a = s.groups[i];
            const Seen& b = s.groups[j];
            // The same exceptions as for texts: other layers, a group inside another, and
            // scrolling content against fixed content.
            if (a.layer != b.layer || Related(a.node, b.node)) continue;
            if (Scrolls(a.node, o.scrolls) != Scrolls(b.node, o.scrolls)) continue;  // hidden under the bars
            if (Crosses(a.rect, b.rect, tol))
                faults.push_back({PathOf(a.node), "what it shows " + Describe(a.rect) + " runs into what " +
                                                      PathOf(b.node) + " shows " + Describe(b.rect)});
        }

    // A message that points at a widget leaves its neighbours (the rows beside a row) in sight.
    for (const Mahjong::TutorialPresenter* overlay : s.overlays) {
        if (!overlay->HandShown() || !overlay->MessageShown()) continue;
        const Vec2 at = overlay->HandTargetPoint();
        const Seen* target = nullptr;
        // There is no break on purpose of the result: the last match wins, and as the list is in
        // drawing order that is the frontmost widget at the point. A button inside a larger one is
        // chosen over the larger one.
        for (const Seen& w : s.allTouchables)
            if (w.visible.Contains(at)) target = &w;
        // Neighbours are the touchables with the same parent, so without a target or a parent
        // there is nothing to compare.
        if (!target || !target->node->Parent()) continue;
        const Rect bubble = overlay->MessageRect();
        for (const Seen& w : s.allTouchables)
            if (w.node != target->node && w.node->Parent() == target->node->Parent() && Crosses(bubble, w.visible, tol))
                faults.push_back({PathOf(overlay->tutorialPopup->GetNode()),
                                  "the message bubble " + Describe(bubble) + " covers " + PathOf(w.node) + " " +
                                      Describe(w.visible) + ", beside " + PathOf(target->node) +
                                      " that the hand points at"});
    }

    // A pointing hand stays on the screen, and leaves the names of the widgets beside the one
    // it points at (the next row of a list) in sight.
    for (const Mahjong::TutorialPresenter* overlay : s.overlays) {
        if (!overlay->HandShown()) continue;
        const Rect hand = overlay->HandRect();
        // A hand with no area covers nothing and has no position worth reporting.
        if (Empty(hand)) continue;
        const std::string path = PathOf(overlay->tutorialHand);
        if (offScreen(hand)) faults.push_back({path, "the hand " + Describe(hand) + " leaves the screen"});
        const Vec2 at = overlay->HandTargetPoint();
        const Seen* target = nullptr;
        for (const Seen& w : s.allTouchables)
            if (w.visible.Contains(at)) target = &w;
        if (!target || !target->node->Parent()) continue;
        for (const Seen& w : s.allTouchables) {
            // Only siblings of the target are looked at. Unlike the message bubble, the hand may
            // lie over a sibling itself, but not over the letters of a text inside it.
            if (w.node == target->node || w.node->Parent() != target->node->Parent()) continue;
            for (const Seen& t : s.texts)
                if (t.node->IsDescendantOf(w.node) &&
                    Crosses(hand, Intersect(InkRect(t.node, *t.node->Get<ui::Text>()), t.visible), tol))
                    faults.push_back({path, "the hand " + Describe(hand) + " covers the text \"" +
                                                t.node->Get<ui::Text>()->GetText() + "\" of " + PathOf(w.node) +
                                                ", beside " + PathOf(target->node) + " that it points at"});
        }
    }

    // A message bubble leaves titles in sight.
    for (const Seen& b : s.bubbles)
        for (const Seen& k : s.keep)
            if (!Related(b.node, k.node) && Crosses(b.rect, k.visible, tol))
                faults.push_back({PathOf(b.node), "the message bubble " + Describe(b.rect) + " covers the text \"" +
                                                      k.node->Get<ui::Text>()->GetText() + "\" of " + PathOf(k.node)});

    // Touchable widgets: those a finger reaches somewhere, or would but for a bar.
    std::vector<const Seen*> live;
    for (const Seen& w : s.touchables) {
        const Reach r = Probe(w, s.bars);
        // With no point of its own and 3 of 9 taken by a bar, the widget is still checked, so that
        // the bar can be reported. With all 9 taken by something else it is dropped from the
        // checks below.
        if (r.own == 0 && r.bar == 0) continue;  // out of reach (a popup or a tutorial over it)
        for (const Seen& bar : s.bars) {
            // A bar with a lower number is drawn behind the widget and cannot hide it. Scrolling
            // content is let off because it passes under the bars as it moves.
            if (bar.order <= w.order || Related(bar.node, w.node) || Scrolls(w.node, o.scrolls)) continue;
            if (Crosses(w.visible, bar.rect, tol)) {
                faults.push_back({PathOf(w.node), "lies under the bar " + PathOf(bar.node) + " " + Describe(bar.rect) +
                                                      " at " + Describe(w.visible)});
                // One bar is enough to report, so a widget under two bars gives a single fault
                // here.
                break;
            }
        }
        // The pointers go into s.touchables, which is const and does not grow, so they stay valid
        // to the end. A widget reported under a bar is kept for the pair check too.
        live.push_back(&w);
        for (const Seen& ribbon : s.ribbons)
            if (ribbon.layer == w.layer && !Related(ribbon.node, w.node) && Crosses(w.visible, ribbon.visible, tol))
                faults.push_back({PathOf(w.node), "lies on the ribbon " + PathOf(ribbon.node) + " " +
                                                      Describe(ribbon.visible) + " at " + Describe(w.visible)});
        for (const auto& [seen, panel] : s.inPanel)
            if (seen.node == w.node && w.visible.y < panel.y + o.panelBorder - tol)
                faults.push_back({PathOf(w.node), "crosses the bottom border of its popup " + Describe(panel) + " at " +
                                                      Describe(w.visible)});
        if (offScreen(w.visible)) faults.push_back({PathOf(w.node), "leaves the screen at " + Describe(w.visible)});
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            const Seen& a = *live[i];
            const Seen& b = *live[j];
            // Layers are not compared here: a widget that a popup covers at all the probed points
            // was already left out of live.
            if (Related(a.node, b.node)) continue;
            // Scrolling content passes under what stays fixed over it.
            if (Scrolls(a.node, o.scrolls) != Scrolls(b.node, o.scrolls)) continue;
            if (Crosses(a.visible, b.visible, tol))
                faults.push_back({PathOf(a.node), "overlaps the touchable " + PathOf(b.node) + ": " +
                                                      Describe(a.visible) + " and " + Describe(b.visible)});
        }
    return faults;
}

// Gives one line per fault, in the order found, and an empty string for an empty list.
std::string Describe(const std::vector<Fault>& faults) {
    std::string out;
    for (const Fault& f : faults) out += f.widget + ": " + f.what + "\n";
    return out;
}

}  // namespace layoutcheck
