/*
 * Builds the touch-taking rectangle: the node is stretched over its parent before the behaviour
 * joins it.
 */
#include "engine/ui/TouchBlocker.h"

#include "engine/Engine.h"

namespace engine::ui {

using detail::EnsureRectAndCollider;

TouchBlocker* TouchBlocker::Create(Node* parent) {
    Node* n = CreateNode("TouchBlocker", parent);
    RectTransform::On(n)->Stretch();
    return n->AddBehaviour<TouchBlocker>();
}

void TouchBlocker::Awake() {
    EnsureRectAndCollider(GetNode());
}

}  // namespace engine::ui
