#pragma once
// What the widgets share: making a widget node, and where a screen point falls on one.

#include <string>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// A node with a RectTransform, as the last child of parent.
Node* CreateNode(std::string name, Node* parent);
// The point of a screen point in the space a node's collider is tested in (canvas units
// under a canvas, world units through the main camera otherwise).
Vec2 ScreenToSpace(const Node* node, Vec2 screenPoint);
// Whether a screen point lies on the node's rectangle and inside every clipping mask above it.
bool ScreenPointOnNode(const Node* node, Vec2 screenPoint);
// False under a CanvasGroup that is not interactable.
bool GroupsAllowInteraction(const Node* node);

// For the widgets' own sources.
namespace detail {
// The node's rectangle in its own units (a 100 by 100 square around it without a RectTransform).
Rect NodeRect(const Node* n);
// A touchable widget needs a rectangle and a collider covering it (kept in step by the
// rect transform afterwards); one the template already gave is left alone.
void EnsureRectAndCollider(Node* n);
// The grey of a colour, by its luminance.
Color Desaturate(Color c);
}  // namespace detail

}  // namespace engine::ui
