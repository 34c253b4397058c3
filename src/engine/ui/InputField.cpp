/*
 * Edits UTF-8 text and keeps it within the content type and character limit. Typing, deleting and
 * SetText each build a whole candidate text for Replace, which filters it, places the caret,
 * redraws and tells the listeners of a change. caret_ and anchor_ are byte offsets into text_ with
 * the selection between them. Focus starts the platform's text input and the updates that feed in
 * keys and blink the caret; EndEdit stops both.
 */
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

// Judges a whole candidate, not one added character. In integer mode an empty text and a lone
// minus pass, so that a number can be cleared or begun.
bool InputField::Accepts(const std::string& s) const {
    if (characterLimit > 0) {
        // Characters, not bytes.
        int count = 0;
        // Continuation bytes have 10 as their top bits, so a two-byte letter followed by a digit
        // counts as 2.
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
            // Tested after each digit, so v cannot overflow however long the text is. A negative
            // number may go one further than INT_MAX.
            if (v > static_cast<long long>(INT_MAX) + (s[0] == '-' ? 1 : 0)) return false;
        }
    } else {
        for (unsigned char ch : s)
            if (ch < 0x20) return false;
    }
    return true;
}

namespace {
// The length of the UTF-8 character that starts with byte c.
std::size_t CharLength(unsigned char c) {
    if (c >= 0xf0) return 4;
    if (c >= 0xe0) return 3;
    if (c >= 0xc0) return 2;
    return 1;
}
}  // namespace

// Each character stays only if the text kept so far plus it passes Accepts. In an integer field
// "12a3" with mark 3 gives "123" and mark 2, as the dropped letter lay before the mark.
std::string InputField::Filter(const std::string& t, std::size_t& mark) const {
    std::string accepted;
    std::size_t landed = std::string::npos;
    // Kept character by character, so pasted text keeps what fits.
    for (std::size_t i = 0; i < t.size();) {
        if (i >= mark && landed == std::string::npos) landed = accepted.size();
        const std::size_t len = std::min(CharLength(static_cast<unsigned char>(t[i])), t.size() - i);
        const std::string next = accepted + t.substr(i, len);
        if (Accepts(next)) accepted = next;
        i += len;
    }
    if (landed == std::string::npos) landed = accepted.size();
    if (contentType == ContentType::IntegerNumber) {
        // A number is shown as a number: "0180" is 180, "-05" is -5, a lone 0 stays.
        const std::size_t sign = !accepted.empty() && accepted[0] == '-' ? 1 : 0;
        std::size_t zeros = 0;
        while (sign + zeros + 1 < accepted.size() && accepted[sign + zeros] == '0') ++zeros;
        if (zeros > 0) {
            accepted.erase(sign, zeros);
            // The caret moves left by the zeros erased before it: at the end of "0180" it goes
            // from 4 to 3. The cap stops it at the sign.
            if (landed > sign) landed = landed - std::min(zeros, landed - sign);
        }
    }
    mark = std::min(landed, accepted.size());
    return accepted;
}

void InputField::SetText(std::string t) {
    const std::size_t end = t.size();
    Replace(std::move(t), end);
}

// The caret is set and the selection dropped even when the filter refuses the edit. Listeners hear
// only of a real change, so setting the same text again is silent.
void InputField::Replace(std::string t, std::size_t caret) {
    std::size_t mark = caret;
    std::string accepted = Filter(t, mark);
    caret_ = anchor_ = mark;
    if (accepted == text_) {
        Show();
        return;
    }
    text_ = std::move(accepted);
    Show();
    // A listener may add or remove listeners, which would upset a loop over the vector itself.
    auto copy = onValueChanged;
    for (auto& fn : copy)
        if (fn) fn(text_);
}

void InputField::Type(std::string_view utf8) {
    const std::size_t from = SelectionStart(), to = SelectionEnd();
    Replace(text_.substr(0, from) + std::string(utf8) + text_.substr(to), from + utf8.size());
}

void InputField::SelectAll() {
    if (!focused_) return;
    anchor_ = 0;
    caret_ = text_.size();
    Show();
}

// A selection goes by typing nothing over it. Otherwise i steps back over continuation bytes, so
// that a multi-byte character is removed whole.
void InputField::Backspace() {
    if (SelectionStart() != SelectionEnd()) {
        Type("");
        return;
    }
    if (caret_ == 0) return;
    std::size_t i = caret_ - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xc0) == 0x80) --i;
    Replace(text_.substr(0, i) + text_.substr(caret_), i);
}

void InputField::Delete() {
    if (SelectionStart() != SelectionEnd()) {
        Type("");
        return;
    }
    if (caret_ >= text_.size()) return;
    const std::size_t len = std::min(CharLength(static_cast<unsigned char>(text_[caret_])), text_.size() - caret_);
    Replace(text_.substr(0, caret_) + text_.substr(caret_ + len), caret_);
}

// With extend, anchor_ stays behind and the selection changes on the caret's side only. Steps
// beyond either end of the text are dropped.
void InputField::MoveCaret(int characters, bool extend) {
    if (!extend && SelectionStart() != SelectionEnd() && characters != 0) {
        // A selection collapses to its end on that side.
        caret_ = anchor_ = characters < 0 ? SelectionStart() : SelectionEnd();
        Show();
        return;
    }
    for (; characters < 0 && caret_ > 0; ++characters) {
        --caret_;
        while (caret_ > 0 && (static_cast<unsigned char>(text_[caret_]) & 0xc0) == 0x80) --caret_;
    }
    for (; characters > 0 && caret_ < text_.size(); --characters)
        caret_ = std::min(text_.size(), caret_ + CharLength(static_cast<unsigned char>(text_[caret_])));
    if (!extend) anchor_ = caret_;
    Show();
}

void InputField::MoveCaretHome(bool extend) {
    caret_ = 0;
    if (!extend) anchor_ = caret_;
    Show();
}

void InputField::MoveCaretEnd(bool extend) {
    caret_ = text_.size();
    if (!extend) anchor_ = caret_;
    Show();
}

// A Standard field can hold any text: stoll throws on letters or a number too large, and used
// exposes a tail as in "12a".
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
    // The press that led here may have hit another node, such as a button. Without this flag the
    // next Update could take it for a press elsewhere and end the edit.
    focused_this_frame_ = true;
    blink_ = 0;
    // The caret after the text.
    caret_ = anchor_ = text_.size();
    SetWantsUpdate(true);
    if (Engine::HasInstance()) Engine::Instance().GetPlatform().StartTextInput();
    Show();
}

void InputField::EndEdit() {
    if (!focused_) return;
    // Cleared before Show and the listeners run, so the text is drawn without a caret and a
    // listener calling EndEdit again does nothing.
    focused_ = false;
    SetWantsUpdate(false);
    if (Engine::HasInstance()) Engine::Instance().GetPlatform().StopTextInput();
    if (contentType == ContentType::IntegerNumber && text_ == "-") text_.clear();
    caret_ = anchor_ = text_.size();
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
    for (const KeyPress& k : in.KeyPresses()) {
        const bool shift = (k.modifiers & KeyModShift) != 0;
        switch (k.key) {
            case Key::Backspace: Backspace(); break;
            case Key::Delete: Delete(); break;
            case Key::Left: MoveCaret(-1, shift); break;
            case Key::Right: MoveCaret(1, shift); break;
            case Key::Home: MoveCaretHome(shift); break;
            case Key::End: MoveCaretEnd(shift); break;
            case Key::Return: EndEdit(); return;
            default: break;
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
    // The caret is lit for the first half of each unit of blink_. The text is redrawn only when
    // that flips, as from 0.48 to 0.53.
    const bool before = std::fmod(blink_, 1.f) < 0.5f;
    blink_ += dt;
    if ((std::fmod(blink_, 1.f) < 0.5f) != before) Show();
}

void InputField::Show() {
    if (textComponent) {
        if (!focused_) {
            textComponent->SetText(text_);
        } else {
            // The caret blinks where it is; a selection is shown between brackets.
            const bool caret = std::fmod(blink_, 1.f) < 0.5f;
            const std::size_t from = SelectionStart(), to = SelectionEnd();
            std::string shown;
            // Runs one past the last byte so that a caret at the end is drawn too. With "bc" of
            // "abcd" selected it shows a[bc]|d for a caret at 3 and a|[bc]d for one at 1.
            for (std::size_t i = 0; i <= text_.size(); ++i) {
                if (i == caret_ && i == to) shown += from != to ? "]" : "";
                if (i == caret_) shown += caret ? "|" : " ";
                if (from != to && i == from) shown += "[";
                if (from != to && i == to && i != caret_) shown += "]";
                if (i < text_.size()) shown += text_[i];
            }
            textComponent->SetText(shown);
        }
    }
    if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnDestroy() {
    // A field destroyed in mid-edit still has to switch the platform's text input off; the
    // end-edit listeners are not called.
    if (focused_ && Engine::HasInstance()) Engine::Instance().GetPlatform().StopTextInput();
    focused_ = false;
}

}  // namespace engine::ui
