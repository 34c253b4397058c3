#pragma once

#include <utility>
#include <vector>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Shows a subtree in grey: its images and texts, and its sprite renderers (their
// pictures swapped for grey copies while it is on).
class Grayscale : public Behaviour {
public:
    static void Set(Node* node, bool on);
    static bool IsOn(const Node* node);
    void Apply(bool on);
    void OnDestroy() override { Apply(false); }

private:
    bool on_ = false;
    std::vector<std::pair<NodeRef, SpritePtr>> originals_;
};

}  // namespace engine::ui
