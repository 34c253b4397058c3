/*
 * Builds the editor's widgets from the engine's UI factories and gives them the shared fonts,
 * sizes and colours. Each builder creates its node under the given parent and passes it through
 * Place, so callers work in one top-left, y-down system. Switch and Field wrap their control and a
 * Label in a row node, and return the control rather than the row.
 */
#include "editor/EditorLook.h"

#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"

namespace Mahjong::LevelEditor::Look {

using namespace engine;
using namespace engine::ui;

SpritePtr Widget(const char* name) { return Resources::Instance().Load("UI/Widgets", name); }

// Anchor and pivot both sit at the top-left corner, where UI y grows upward, so y is negated: (10,
// 20) becomes the anchored position (10, -20). Returning the node lets the calls that create one
// be wrapped directly.
Node* Place(Node* node, float x, float y, float w, float h) {
    auto* rt = RectTransform::On(node);
    rt->SetAnchor({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSize({w, h});
    rt->SetAnchoredPosition({x, -y});
    return node;
}

Node* Panel(Node* parent, const char* name, float x, float y, float w, float h) {
    Node* n = Place(CreateNode(name, parent), x, y, w, h);
    AddImage(n, nullptr)->color = PANEL_COLOR;
    return n;
}

Text* Label(Node* parent, const std::string& text, float x, float y, float w, float h, float size,
            Text::HAlign align) {
    Node* n = Place(CreateNode("Text", parent), x, y, w, h);
    Text* t = AddText(n, text, size, TEXT_COLOR);
    t->SetFont(FONT);
    t->hAlign = align;
    t->vAlign = Text::VAlign::Middle;
    return t;
}

Node* Button(Node* parent, const char* sprite, const std::string& label, float x, float y, float w, float h,
             std::function<void()> onClick) {
    Node* n = Place(CreateButton(parent, Widget(sprite), label, std::move(onClick)), x, y, w, h);
    // The caption doubles as the node's name, so buttons with equal captions under one parent
    // share a name.
    n->SetName(label.empty() ? "Button" : label);
    if (Node* l = n->Find("Label"))
        if (auto* t = l->Get<Text>()) {
            t->SetSize(SMALL_TEXT_SIZE + 2);
            t->SetFont(FONT_BOLD);
        }
    return n;
}

Toggle* Switch(Node* parent, const std::string& caption, float x, float y, float w, std::function<void(bool)> changed) {
    // The 40 high track starts at 2, which centres it in the row of 44.
    Node* row = Place(CreateNode(caption, parent), x, y, w, 44);
    Node* t = Place(CreateToggle(row, Widget("toggleTrackOn"), Widget("toggleTrackOff"), false, std::move(changed)), 0,
                    2, 72, 40);
    Node* knob = CreateNode("Knob", t);
    auto* krt = RectTransform::On(knob);
    krt->SetAnchor({0.7f, 0.5f});
    krt->SetSize({34, 34});
    AddImage(knob, Widget("toggleKnob"));
    auto* toggle = t->Get<Toggle>();
    // The knob sits right when on, left when off.
    toggle->onValueChanged.insert(toggle->onValueChanged.begin(), [krt](bool on) {
        // The knob is a child of the toggle's node, so the captured pointer lasts as long as the
        // toggle. The listener goes to the front of the list, ahead of the caller's.
        krt->SetAnchor({on ? 0.72f : 0.28f, 0.5f});
    });
    // The toggle is created off, so the knob's starting place is set by hand to match.
    krt->SetAnchor({0.28f, 0.5f});
    // The caption starts 12 past the 72 wide track, so w must be more than 84.
    Label(row, caption, 84, 0, w - 84, 44, SMALL_TEXT_SIZE);
    return toggle;
}

InputField* Field(Node* parent, const std::string& caption, const std::string& text, float x, float y,
                  float captionWidth, float fieldWidth) {
    Node* row = Place(CreateNode(caption, parent), x, y, captionWidth + fieldWidth, 44);
    Label(row, caption, 0, 0, captionWidth, 44, SMALL_TEXT_SIZE);
    Node* f = Place(CreateInputField(row, Widget("panel"), "0", InputField::ContentType::IntegerNumber), captionWidth,
                    0, fieldWidth, 44);
    auto* field = f->Get<InputField>();
    if (field->textComponent) {
        field->textComponent->SetSize(SMALL_TEXT_SIZE + 2);
        field->textComponent->SetFont(FONT);
        field->textComponent->color = Color::Hex(0x3a2a1a);
    }
    if (field->placeholder) field->placeholder->SetSize(SMALL_TEXT_SIZE);
    for (const char* part : {"Text", "Placeholder"})
        if (Node* p = f->Find(part)) RectTransform::On(p)->Stretch(12, 4, 12, 4);
    // Nine digits reach at most 999999999, which fits a 32-bit int; ten could overflow it.
    field->characterLimit = 9;
    field->SetText(text);
    return field;
}

}  // namespace Mahjong::LevelEditor::Look
