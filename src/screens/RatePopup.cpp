/*
 * Leads a yes to the store page and a no to a message that offers a feedback mail. Both answers
 * close the popup first and act from the close callback, and both are ignored once closing has
 * begun.
 */
#include "screens/RatePopup.h"

#include "screens/BasicPopup.h"
#include "screens/LinkOpener.h"
#include "screens/MailUtils.h"
#include "screens/MessageConfirmPopup.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

std::string RatePopup::StoreLink() { return "market://details?id=com.tarnwick.mahjong"; }

RatePopup* RatePopup::Show(Node* parent) { return ShowPopup<RatePopup>("RatePopup", parent); }

void RatePopup::OnYesClick() {
    if (IsClosing()) return;
    Close([] { LinkOpener::Open(StoreLink()); });
}

void RatePopup::OnNoClick() {
    if (IsClosing()) return;
    Node* parent = GetNode()->Parent();
    // Taken before closing, so the callback can tell whether the parent still lives before it
    // shows the message there.
    NodeRef parentRef = parent ? parent->Ref() : NodeRef{};
    Close([parent, parentRef] {
        if (!parentRef) return;
        MessageConfirmPopup::Show(
            parent, "Help us improve!", "Would you let us know what we need to improve?",
            [] { MailUtils::SendEmail(MailUtils::FeedbackAddress(), "My Subject"); }, nullptr, true, false);
    });
}

}  // namespace Mahjong::Screens
