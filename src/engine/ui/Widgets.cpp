/*
 * Puts together ready-made widgets from nodes, images, texts and behaviours. Each Create function
 * makes the root node, sizes it, adds the pictures and child nodes, and returns the root, so the
 * caller can resize it or fetch the behaviour from it. Sprites and strings are taken by value and
 * moved into place, so whatever is read from them must be read before the move. Starting values
 * are set without telling listeners.
 */
#include "engine/ui/Widgets.h"

namespace engine::ui {

Image* AddImage(Node* node, SpritePtr sprite, Image::Type type) {
    auto* img = node->AddBehaviour<Image>(std::move(sprite));
    img->SetType(type);
    return img;
}

Text* AddText(Node* node, std::string text, float size, Color color) {
    auto* t = node->AddBehaviour<Text>(std::move(text), size);
    t->color = color;
    return t;
}

Node* CreateButton(Node* parent, SpritePtr background, std::string label, std::function<void()> onClick) {
    Node* n = CreateNode("Button", parent);
    auto* rt = RectTransform::On(n);
    // Without a background the rectangle keeps the size it came with.
    if (background) rt->SetSize({background->rect.w, background->rect.h});
    // Worked out before the next line moves the sprite away.
    const bool sliced = background && background->HasBorder();
    AddImage(n, std::move(background), sliced ? Image::Type::Sliced : Image::Type::Simple);
    auto* b = n->AddBehaviour<Button>();
    // An empty function is left out, since calling one would throw.
    if (onClick) b->AddListener(std::move(onClick));
    if (!label.empty()) {
        Node* ln = CreateNode("Label", n);
        RectTransform::On(ln)->Stretch(16, 8, 16, 8);
        auto* t = AddText(ln, std::move(label), 52);
        t->outlineWidth = 3;
        t->outlineColor = Color{0, 0, 0, 0.55f};
    }
    return n;
}

Node* CreateToggle(Node* parent, SpritePtr onSprite, SpritePtr offSprite, bool on, std::function<void(bool)> changed) {
    Node* n = CreateNode("Toggle", parent);
    if (onSprite) RectTransform::On(n)->SetSize({onSprite->rect.w, onSprite->rect.h});
    // The sprites are copied here, not moved, because the toggle takes them below.
    AddImage(n, on ? onSprite : offSprite,
             onSprite && onSprite->HasBorder() ? Image::Type::Sliced : Image::Type::Simple);
    auto* t = n->AddBehaviour<Toggle>();
    t->onSprite = std::move(onSprite);
    t->offSprite = std::move(offSprite);
    // Set before the listener is added and with notify off, so making a toggle that starts on does
    // not report a change.
    t->SetIsOn(on, false);
    if (changed) t->onValueChanged.push_back(std::move(changed));
    return n;
}

Node* CreateInputField(Node* parent, SpritePtr background, std::string placeholderText, InputField::ContentType type) {
    Node* n = CreateNode("InputField", parent);
    RectTransform::On(n)->SetSize({600, 110});
    AddImage(n, std::move(background), Image::Type::Sliced);
    auto* f = n->AddBehaviour<InputField>();
    f->contentType = type;
    // The placeholder and the typed text get the same insets, size and left alignment, so one
    // takes the other's place without a jump. Neither wraps, as the field is a single line.
    Node* ph = CreateNode("Placeholder", n);
    RectTransform::On(ph)->Stretch(30, 10, 30, 10);
    f->placeholder = AddText(ph, std::move(placeholderText), 48, Color{0.45f, 0.4f, 0.35f, 0.8f});
    f->placeholder->hAlign = Text::HAlign::Left;
    f->placeholder->wrap = false;
    Node* tn = CreateNode("Text", n);
    RectTransform::On(tn)->Stretch(30, 10, 30, 10);
    f->textComponent = AddText(tn, "", 48, Color::Hex(0x3a2a1a));
    f->textComponent->hAlign = Text::HAlign::Left;
    f->textComponent->wrap = false;
    return n;
}

Node* CreateSlider(Node* parent, SpritePtr track, SpritePtr fillSprite, SpritePtr knob, float value) {
    Node* n = CreateNode("Slider", parent);
    RectTransform::On(n)->SetSize({600, 60});
    // The collider is given the root's own 600 by 60, so a press anywhere along the slider counts,
    // not just one on the handle.
    auto* box = n->AddBehaviour<BoxCollider>();
    box->SetSize({600, 60});
    Node* bg = CreateNode("Track", n);
    RectTransform::On(bg)->Stretch(0, 8, 0, 8);
    AddImage(bg, std::move(track), Image::Type::Sliced);
    Node* fillNode = CreateNode("Fill", n);
    RectTransform::On(fillNode)->Stretch(6, 14, 6, 14);
    auto* fill = AddImage(fillNode, std::move(fillSprite), Image::Type::Sliced);
    Node* h = CreateNode("Handle", n);
    auto* hrt = RectTransform::On(h);
    // The width is read while the knob is still held here; it moves into the image below. Without
    // a knob the handle is 60 wide.
    if (knob) hrt->SetSizeDelta({knob->rect.w, 0});
    else hrt->SetSizeDelta({60, 0});
    auto* knobImg = AddImage(h, std::move(knob));
    knobImg->preserveAspect = true;
    auto* s = n->AddBehaviour<Slider>();
    // The fill and the handle are hooked up before the value is set, so that they can follow it.
    // The range is still the default 0 to 1 at this point; for another range, set the limits and
    // then the value on the returned node's Slider.
    s->fill = fill;
    s->handle = h->Ref();
    s->SetValue(value, false);
    return n;
}

}  // namespace engine::ui
