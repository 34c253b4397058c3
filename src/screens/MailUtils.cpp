/*
 * Builds a mailto link with an escaped subject and opens it through LinkOpener, so a hook set
 * there sees mails too.
 */
#include "screens/MailUtils.h"

#include <cctype>
#include <cstdio>

#include "engine/Settings.h"
#include "screens/LinkOpener.h"

using namespace engine;

namespace Mahjong::Screens {

std::string MailUtils::FeedbackAddress() {
    return Settings::Instance().GetString("FeedbackEmail", "feedback@tarnwick.games");
}

std::string MailUtils::MyEscapeURL(const std::string& url) {
    // Form encoding: letters, digits and "-_.*" stay, a space is "+", the rest %XX.
    std::string form;
    // Unsigned, because std::isalnum is undefined for negative values, which bytes of UTF-8 text
    // can give as plain char.
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            // Holds the percent sign, two hex digits and the terminator.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            form += buf;
        }
    }
    std::string out;
    // A plus typed in the text is already %2B here, so a remaining one stands for a space: "a+b c"
    // becomes "a%2Bb+c", then "a%2Bb%20c".
    for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string MailUtils::MailLink(const std::string& email, const std::string& subject) {
    return "mailto:" + email + "?subject=" + MyEscapeURL(subject);
}

void MailUtils::SendEmail(const std::string& email, const std::string& subject) {
    LinkOpener::Open(MailLink(email, subject));
}

}  // namespace Mahjong::Screens
