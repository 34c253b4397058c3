/*
 * Makes widget nodes and answers whether a touch may reach one. A screen point is first turned
 * into canvas or world units, then tested against the masks from the node upwards, and last
 * against the node's collider or, without one, its rectangle. The walks up the tree start at the
 * node itself, so its own canvas, mask or group counts too.
 */
#include "engine/ui/WidgetSupport.h"

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

namespace {
bool UnderCanvas(const Node* n) {
    for (const Node* p = n; p; p = p->Parent())
        if (p->EnabledCanvas()) return true;
    return false;
}
}  // namespace

namespace detail {

Rect NodeRect(const Node* n) {
    if (auto* rt = n->Get<RectTransform>()) return rt->LocalRect();
    return {-50, -50, 100, 100};
}

// A touchable widget needs a rectangle and a collider covering it (kept in step by the
// rect transform afterwards); one the template already gave is left alone.
void EnsureRectAndCollider(Node* n) {
    RectTransform::On(n);
    if (!n->Get<BoxCollider>()) {
        auto* box = n->AddBehaviour<BoxCollider>();
        const Rect r = NodeRect(n);
        box->SetSize({r.w, r.h});
        // The offset matters when the rectangle is not centred on the node's origin.
        box->SetOffset(r.Center());
    }
}

Color Desaturate(Color c) {
    // The weights add up to 1, so white stays white and black stays black.
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

}  // namespace detail

using detail::NodeRect;

Node* CreateNode(std::string name, Node* parent) {
    Node* n = Node::Create(std::move(name), parent);
    RectTransform::On(n);
    return n;
}

Vec2 ScreenToSpace(const Node* node, Vec2 s) {
    // Moves the origin to the middle: on a design width of 1000, x 500 becomes 0. Without a main
    // camera every node is treated this way.
    if (UnderCanvas(node) || !Camera::Main())
        return {s.x - Screen::DesignWidth() / 2, s.y - Screen::DesignHeight() / 2};
    return Camera::Main()->ScreenToWorldPoint(s).xy();
}

bool ScreenPointOnNode(const Node* node, Vec2 screenPoint) {
    const Vec2 p = ScreenToSpace(node, screenPoint);
    for (const Node* n = node; n; n = n->Parent())
        for (auto& b : n->Behaviours())
            if (b->IsSubtreeHook() && b->Enabled() && dynamic_cast<const RectMask*>(b.get()) && !b->SubtreeHittable(p))
                return false;
    if (auto* box = node->Get<BoxCollider>()) return box->Contains(p);
    Affine inv;
    // A transform with no inverse (a scale of 0) leaves nothing to hit.
    if (!node->WorldTransform().Invert(inv)) return false;
    return NodeRect(node).Contains(inv.Apply(p));
}

bool GroupsAllowInteraction(const Node* node) {
    for (const Node* n = node; n; n = n->Parent())
        if (auto* g = n->Get<CanvasGroup>())
            if (!g->interactable) return false;
    return true;
}

}  // namespace engine::ui
