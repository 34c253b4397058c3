/*
 * Builds a question popup in two sizes and shows it with the caller's texts and callbacks.
 * RegisterTemplates ties two names to one builder, and Show picks between those names, so the
 * strings must match in both places. Show fills the popup after ShowPopup has returned it, while
 * Init reads showYesOnly, so Init has to run after Show has set its fields.
 */
#include "screens/MessageConfirmPopup.h"

#include <utility>

#include "screens/PopupKit.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

MessageConfirmPopup* MessageConfirmPopup::Show(Node* parent, const std::string& title, const std::string& message,
                                               std::function<void()> OnYes, std::function<void()> OnNo,
                                               bool smallPopup, bool yesOnly) {
    auto* p = ShowPopup<MessageConfirmPopup>(smallPopup ? "MessageConfirmPopupSmall" : "MessageConfirmPopup", parent);
    if (!p) return nullptr;
    // The small template has no title, so a title passed with smallPopup is dropped here.
    if (p->TitleText) p->TitleText->SetText(title);
    if (p->MessageText) p->MessageText->SetText(message);
    p->onYes = std::move(OnYes);
    p->onNo = std::move(OnNo);
    p->showYesOnly = yesOnly;
    return p;
}

void MessageConfirmPopup::Init() {
    if (!showYesOnly || !yesBtn) return;
    if (noBtn) noBtn->GetNode()->SetActive(false);
    if (Text* t = Kit::ButtonLabel(yesBtn->GetNode())) t->SetText("OK");
    // The builder puts yes at x = -180 to leave room for no; alone, it moves to x = 0 and keeps
    // its height.
    auto* rt = RectTransform::On(yesBtn->GetNode());
    rt->SetAnchoredPosition({0, rt->AnchoredPosition().y});
}

void MessageConfirmPopup::OnYesClick() { Close(onYes); }
// The back button also lands here, so it counts as no, even when only "OK" is shown.
void MessageConfirmPopup::OnNoClick() { Close(onNo); }

namespace {

Node* BuildMessageConfirm(Node* parent, bool small) {
    const Vec2 size = small ? Vec2{860, 560} : Vec2{920, 760};
    Kit::Frame f = Kit::MakeFrame(small ? "MessageConfirmPopupSmall" : "MessageConfirmPopup", parent, size);
    auto* p = Kit::AttachPopup<MessageConfirmPopup>(f);
    if (!small) p->TitleText = Kit::Ribbon(f.panel, "", 760);
    const float top = small ? 60 : 40;
    p->MessageText = Kit::Label("MessageText", f.panel, "", small ? 50 : 54, {size.x - 140, size.y - 320},
                                {0, top + 20});
    // Measured up from the panel's lower edge: the small panel gives -560 / 2 + 120 = -160, the
    // normal one -760 / 2 + 120 = -260.
    const float y = -size.y / 2 + 120;
    p->yesBtn = Kit::MakeButton("YesBtn", f.panel, Kit::Widget("buttonGreen"), "Yes", {320, 130}, {-180, y});
    p->noBtn = Kit::MakeButton("NoBtn", f.panel, Kit::Widget("buttonRed"), "No", {320, 130}, {180, y});
    p->yesBtn->AddListener([p] { p->OnYesClick(); });
    p->noBtn->AddListener([p] { p->OnNoClick(); });
    return f.root;
}

}  // namespace

void MessageConfirmPopup::RegisterTemplates(Templates& t) {
    const std::string base(popupPath);
    t.Register(base + "MessageConfirmPopup", [](Node* parent) { return BuildMessageConfirm(parent, false); });
    t.Register(base + "MessageConfirmPopupSmall", [](Node* parent) { return BuildMessageConfirm(parent, true); });
}

}  // namespace Mahjong::Screens
