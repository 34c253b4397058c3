#pragma once
// The rate popup's feedback mail: the address and the mail link.

#include <string>

namespace Mahjong::Screens {

struct MailUtils {
    // The feedback address of the rate popup's mail (the setting "FeedbackEmail" when set).
    static std::string FeedbackAddress();
    // "mailto:" + email + "?subject=" + the escaped subject; opened as a link.
    static std::string MailLink(const std::string& email, const std::string& subject);
    static void SendEmail(const std::string& email, const std::string& subject);
    // Form-encodes the text (a space becomes "+"), then writes every "+" as "%20".
    static std::string MyEscapeURL(const std::string& url);
};

}  // namespace Mahjong::Screens
