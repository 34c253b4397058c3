#include "engine/ui/InputField.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/Engine.h"

namespace engine::ui {

using detail::EnsureRectAndCollider;

void InputField::Awake() {
    EnsureRectAndCollider(GetNode());
    SetWantsUpdate(false);
}

bool InputField::Accepts(const std::string& s) const {
    if (characterLimit > 0) {
        // Characters, not bytes.
        int count = 0;
        for (unsigned char ch : s)
            if ((ch & 0xc0) != 0x80) ++count;
        if (count > characterLimit) return false;
    }
    if (contentType == ContentType::IntegerNumber) {
        if (s.empty() || s == "-") return true;
        std::size_t i = s[0] == '-' ? 1 : 0;
        long long v = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            v = v * 10 + (s[i] - '0');
            if (v > static_cast<long long>(INT_MAX) + (s[0] == '-' ? 1 : 0)) return false;
        }
    } else {
        for (unsigned char ch : s)
            if (ch < 0x20) return false;
    }
    return true;
}

void InputField::SetText(std::string t) {
    std::string accepted;
    // Kept character by character, so pasted text keeps what fits.
    for (std::size_t i = 0; i < t.size();) {
        std::size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(t[i]);
        if (c >= 0xf0) len = 4;
        else if (c >= 0xe0) len = 3;
        else if (c >= 0xc0) len = 2;
        const std::string next = accepted + t.substr(i, len);
        if (Accepts(next)) accepted = next;
        i += len;
    }
    if (accepted == text_) {
        Show();
        return;
    }
    text_ = std::move(accepted);
    Show();
    auto copy = onValueChanged;
    for (auto& fn : copy)
        if (fn) fn(text_);
}

void InputField::Type(std::string_view utf8) {
    const bool replace = selected_;
    selected_ = false;
    SetText((replace ? std::string() : text_) + std::string(utf8));
}

void InputField::SelectAll() {
    if (focused_) selected_ = true;
}

void InputField::Backspace() {
    if (selected_) {
        selected_ = false;
        SetText("");
        return;
    }
    if (text_.empty()) return;
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xc0) == 0x80) --i;
    SetText(text_.substr(0, i));
}

int InputField::IntValue(int fallback) const {
    if (text_.empty() || text_ == "-") return fallback;
    try {
        std::size_t used = 0;
        const long long v = std::stoll(text_, &used);
        if (used != text_.size() || v < INT_MIN || v > INT_MAX) return fallback;
        return static_cast<int>(v);
    } catch (...) {
        return fallback;
    }
}

void InputField::Focus() {
    if (focused_ || !interactable) return;
    focused_ = true;
    focused_this_frame_ = true;
    blink_ = 0;
    SetWantsUpdate(true);
    if (Engine::HasInstance()) Engine::Instance().GetPlatform().StartTextInput();
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    focused_ = false;
    selected_ = false;
    SetWantsUpdate(false);
    if (Engine::HasInstance()) Engine::Instance().GetPlatform().StopTextInput();
    if (contentType == ContentType::IntegerNumber && text_ == "-") text_.clear();
    Show();
    auto copy = onEndEdit;
    for (auto& fn : copy)
        if (fn) fn(text_);
}

bool InputField::OnPointerDown(PointerEvent&) {
    if (interactable && GroupsAllowInteraction(GetNode())) Focus();
    return true;
}

void InputField::Update(float dt) {
    if (!focused_) return;
    Input& in = Engine::Instance().GetInput();
    if (!in.Text().empty()) Type(in.Text());
    for (Key k : in.KeysDown()) {
        if (k == Key::Backspace) Backspace();
        if (k == Key::Return) {
            EndEdit();
            return;
        }
    }
    // A press anywhere else ends the edit.
    if (!focused_this_frame_)
        for (const PointerEvent& e : in.PointerEvents())
            if (e.phase == PointerEvent::Phase::Down && e.hit.Get() != GetNode()) {
                EndEdit();
                return;
            }
    focused_this_frame_ = false;
    const bool before = std::fmod(blink_, 1.f) < 0.5f;
    blink_ += dt;
    if ((std::fmod(blink_, 1.f) < 0.5f) != before) Show();
}

void InputField::Show() {
    if (textComponent) {
        const bool caret = focused_ && std::fmod(blink_, 1.f) < 0.5f;
        textComponent->SetText(text_ + (caret ? "|" : (focused_ ? " " : "")));
    }
    if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnDestroy() {
    if (focused_ && Engine::HasInstance()) Engine::Instance().GetPlatform().StopTextInput();
    focused_ = false;
}

}  // namespace engine::ui
