/*
 * Builds the nodes from which popups are put together, with Box and Place giving most of them a
 * size and a position measured from the parent's centre. The builders stack on one another: Ribbon
 * uses Title, Title uses Label, and Label uses Box. MakeFrame lays out root, overlay and panel,
 * which AttachPopup then hands to a popup behaviour.
 */
#include "screens/PopupKit.h"

#include "screens/BasicPopup.h"
#include "screens/ButtonSound.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens::Kit {

SpritePtr Widget(const char* name) { return Resources::Instance().Load("UI/Widgets", name); }
SpritePtr Icon(const char* name) { return Resources::Instance().Load("UI/Icons", name); }
std::string GoldTag() { return "<sprite name=GoldSprite>"; }

Node* Place(Node* n, Vec2 size, Vec2 at) {
    auto* rt = RectTransform::On(n);
    rt->SetAnchor({0.5f, 0.5f});
    rt->SetSize(size);
    rt->SetAnchoredPosition(at);
    return n;
}

Node* Box(const char* name, Node* parent, Vec2 size, Vec2 at) { return Place(CreateNode(name, parent), size, at); }

Image* Picture(const char* name, Node* parent, SpritePtr sprite, Vec2 size, Vec2 at, bool sliced) {
    Node* n = Box(name, parent, size, at);
    Image* img = AddImage(n, std::move(sprite), sliced ? Image::Type::Sliced : Image::Type::Simple);
    // A sliced picture may fill a box of other proportions; a simple one would be distorted there,
    // so it keeps its own.
    if (!sliced) img->preserveAspect = true;
    return img;
}

Text* Label(const char* name, Node* parent, const std::string& text, float size, Vec2 boxSize, Vec2 at,
            std::uint32_t color) {
    Node* n = Box(name, parent, boxSize, at);
    return AddText(n, text, size, Color::Hex(color));
}

Text* Title(Node* parent, const std::string& text, Vec2 boxSize, Vec2 at, float size) {
    Text* t = Label("Title", parent, text, size, boxSize, at, kTitleText);
    t->outlineWidth = 5;
    t->outlineColor = Color::Hex(kTitleOutline);
    t->wrap = false;
    return t;
}

Button* MakeButton(const char* name, Node* parent, SpritePtr sprite, const std::string& label, Vec2 size, Vec2 at,
                   float labelSize) {
    Node* n = CreateButton(parent, std::move(sprite), label, nullptr);
    n->SetName(name);
    Place(n, size, at);
    // A button without a label node is left as it is, so the size and outline are set only where
    // there is text.
    if (Text* t = ButtonLabel(n)) {
        t->SetSize(labelSize);
        t->outlineWidth = 4;
        t->outlineColor = Color{0.2f, 0.12f, 0.05f, 0.6f};
    }
    n->AddBehaviour<ButtonSound>();
    return n->Get<Button>();
}

// Finds the text by the child name "Label". A null button, a missing child or a child without a
// text gives null, so callers test the result.
Text* ButtonLabel(Node* button) {
    Node* l = button ? button->Find("Label") : nullptr;
    return l ? l->Get<Text>() : nullptr;
}

Frame MakeFrame(const char* name, Node* parent, Vec2 panelSize, Vec2 at, float overlayAlpha, const char* faceSprite) {
    Frame f;
    f.root = CreateNode(name, parent);
    RectTransform::On(f.root)->Stretch();
    f.overlay = CreateNode("PopupBackOverlay", f.root);
    // Reaches well past the design area, so a taller or wider screen is dimmed too.
    RectTransform::On(f.overlay)->Stretch(-300, -300, -300, -300);
    AddImage(f.overlay, nullptr)->color = Color{0.02f, 0.03f, 0.08f, 1};
    // The dark tint is on the image at full alpha; the strength of the dimming is set on the
    // node's colour.
    f.overlay->SetColor(Color{1, 1, 1, overlayAlpha});
    f.overlay->AddBehaviour<TouchBlocker>();
    f.panel = Box("PopupRect", f.root, panelSize, at);
    // The group sits on the panel, not on the face, so its opacity covers the content added to the
    // panel later as well.
    f.panel->AddBehaviour<CanvasGroup>();
    Node* face = CreateNode("PopupPanel", f.panel);
    RectTransform::On(face)->Stretch();
    f.face = AddImage(face, Widget(faceSprite), Image::Type::Sliced);
    return f;
}

Text* Ribbon(Node* panel, const std::string& text, float width) {
    // The height is read once, so the panel must have its size before this call. For a panel 1000
    // high the ribbon is centred at 490 and, being 150 high, reaches 65 above the top edge.
    const float h = RectTransform::On(panel)->Size().y;
    Node* ribbon = Box("TitleRibbon", panel, {width, 150}, {0, h / 2 - 10});
    AddImage(ribbon, Widget("titleRibbon"), Image::Type::Sliced);
    Text* t = Title(ribbon, text, {width - 140, 100}, {0, 14}, 68);
    return t;
}

}  // namespace Mahjong::Screens::Kit
