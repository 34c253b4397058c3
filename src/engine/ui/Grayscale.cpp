/*
 * Greys a subtree by walking it recursively. Images and texts have a greyscale switch of their
 * own, while sprite renderers get a grey copy and their original is kept for the way back.
 */
#include "engine/ui/Grayscale.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
void WalkGrey(Node* n, bool on, std::vector<std::pair<NodeRef, SpritePtr>>& originals) {
    for (auto& b : n->Behaviours()) {
        if (auto* img = dynamic_cast<Image*>(b.get())) img->SetGreyscale(on);
        else if (auto* text = dynamic_cast<Text*>(b.get())) text->SetGreyscale(on);
        else if (auto* sr = dynamic_cast<SpriteRenderer*>(b.get())) {
            if (on && sr->GetSprite()) {
                originals.push_back({n->Ref(), sr->GetSprite()});
                sr->SetSprite(GreySprite(sr->GetSprite()));
            }
        }
    }
    for (std::size_t i = 0; i < n->ChildCount(); ++i) WalkGrey(n->Child(i), on, originals);
}
}  // namespace

void Grayscale::Apply(bool on) {
    // A second walk with on would store the grey copies as originals.
    if (on == on_) return;
    on_ = on;
    if (on) {
        WalkGrey(GetNode(), true, originals_);
        return;
    }
    // This walk only clears the switches, so its list stays empty. Renderers are restored from
    // originals_, passing over nodes destroyed meanwhile.
    std::vector<std::pair<NodeRef, SpritePtr>> none;
    WalkGrey(GetNode(), false, none);
    for (auto& [ref, sprite] : originals_)
        if (Node* n = ref.Get())
            if (auto* sr = n->Get<SpriteRenderer>()) sr->SetSprite(sprite);
    originals_.clear();
}

void Grayscale::Set(Node* node, bool on) {
    auto* g = node->Get<Grayscale>();
    if (!g) {
        if (!on) return;
        g = node->AddBehaviour<Grayscale>();
    }
    g->Apply(on);
}

bool Grayscale::IsOn(const Node* node) {
    auto* g = node->Get<Grayscale>();
    return g && g->on_;
}

}  // namespace engine::ui
