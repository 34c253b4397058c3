/*
 * Builds the message box once, hidden, and reuses it: Show and ShowQuestion refill the same
 * labels, buttons and pending action. ShowQuestion runs Show first and then adds the second
 * button. Both buttons end in Hide, which switches off the root node and with it the cover and the
 * frame.
 */
#include "editor/SimpleDialogue.h"

#include "editor/EditorLook.h"
#include "engine/ui/RectTransform.h"

namespace Mahjong::LevelEditor {

using namespace engine;
using namespace engine::ui;

namespace {
constexpr float kWidth = 760, kHeight = 460;
}

SimpleDialogue* SimpleDialogue::Create(Node* canvas) {
    Node* root = CreateNode("SimpleDialogue", canvas);
    RectTransform::On(root)->Stretch();
    AddImage(root, nullptr)->color = Color{0, 0, 0, 0.55f};
    TouchBlocker::Create(root);
    Node* frame = CreateNode("Frame", root);
    RectTransform::On(frame)->SetSize({kWidth, kHeight});
    AddImage(frame, Look::Widget("popupFrame"), Image::Type::Sliced);
    auto* d = root->AddBehaviour<SimpleDialogue>();
    d->title = Look::Label(frame, "", 40, 34, kWidth - 80, 60, 38, Text::HAlign::Center);
    d->title->SetFont(Look::FONT_BOLD);
    d->title->color = Color::Hex(0x7a2e10);
    d->content = Look::Label(frame, "", 50, 100, kWidth - 100, kHeight - 230, Look::TEXT_SIZE + 2,
                             Text::HAlign::Center);
    d->content->color = Color::Hex(0x3a2a1a);
    d->close_ = Look::Button(frame, "buttonOrange", "Close", (kWidth - 220) / 2, kHeight - 110, 220, 72,
                             [d] { d->Hide(); });
    d->confirm_ = Look::Button(frame, "buttonGreen", "OK", kWidth / 2 + 20, kHeight - 110, 240, 72, [d] {
        // The action is taken out and the box hidden before it runs, so an action that opens the
        // next message or question does not have it wiped or hidden afterwards.
        auto action = std::move(d->onConfirm_);
        d->onConfirm_ = nullptr;
        d->Hide();
        if (action) action();
    });
    d->confirm_->SetActive(false);
    root->SetActive(false);
    return d;
}

void SimpleDialogue::Show(const std::string& titleText, const std::string& contentText) {
    GetNode()->SetActive(true);
    GetNode()->SetAsLastSibling();
    if (title) title->SetText(titleText);
    if (content) content->SetText(contentText);
    // Drops an earlier question's action; ShowQuestion must therefore store its own after calling
    // Show.
    onConfirm_ = nullptr;
    confirm_->SetActive(false);
    if (auto* t = close_->Find("Label")) t->Get<Text>()->SetText("Close");
    RectTransform::On(close_)->SetAnchoredPosition({(kWidth - 220) / 2, -(kHeight - 110)});
}

void SimpleDialogue::ShowQuestion(const std::string& titleText, const std::string& contentText,
                                  const std::string& confirmLabel, std::function<void()> onConfirm) {
    Show(titleText, contentText);
    onConfirm_ = std::move(onConfirm);
    confirm_->SetActive(true);
    if (auto* t = confirm_->Find("Label")) t->Get<Text>()->SetText(confirmLabel);
    if (auto* t = close_->Find("Label")) t->Get<Text>()->SetText("Cancel");
    // Makes room for the confirm button: this one moves from x = 270 to 140 and ends at 360, 40
    // units before the other starts at 400.
    RectTransform::On(close_)->SetAnchoredPosition({kWidth / 2 - 240, -(kHeight - 110)});
}

void SimpleDialogue::Hide() { GetNode()->SetActive(false); }

// Tests the button's own switch, which Hide leaves alone, so a question's button is still returned
// after hiding, until the next Show.
Button* SimpleDialogue::ConfirmButton() const {
    return confirm_ && confirm_->ActiveSelf() ? confirm_->Get<Button>() : nullptr;
}
Button* SimpleDialogue::CloseButton() const { return close_ ? close_->Get<Button>() : nullptr; }

}  // namespace Mahjong::LevelEditor
