#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetSupport.h"

namespace engine::ui {

// Text entry: a tap focuses it (the platform's text input starts), typed text and
// Backspace edit it, Return or a tap elsewhere ends the edit. The integer content type
// takes digits and a leading minus sign only, and never more than an int holds.
class InputField : public Behaviour {
public:
    enum class ContentType { Standard, IntegerNumber };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: none
    std::vector<std::function<void(const std::string&)>> onValueChanged, onEndEdit;
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;

    const std::string& GetText() const { return text_; }
    // Replaces the text (filtered by the content type); the change listeners are told.
    void SetText(std::string t);
    // The integer typed, or fallback when there is none.
    int IntValue(int fallback = 0) const;
    bool Focused() const { return focused_; }
    void Focus();
    void EndEdit();
    // Adds typed text at the caret as if from the keyboard (filtered); over a selection,
    // replaces it.
    void Type(std::string_view utf8);
    // Takes away the selection, or the character before (Backspace) or after (Delete) the caret.
    void Backspace();
    void Delete();
    // Selects the whole text while focused: the next typing or backspace replaces it.
    void SelectAll();
    bool AllSelected() const {
        return focused_ && !text_.empty() && SelectionStart() == 0 && SelectionEnd() == text_.size();
    }
    // The caret and the selection, as byte offsets into the text: the selection runs from
    // its start to its end (equal: nothing selected), the caret at one of its ends. Left,
    // Right, Home and End move the caret; with Shift they stretch the selection.
    std::size_t Caret() const { return caret_; }
    std::size_t SelectionStart() const { return std::min(caret_, anchor_); }
    std::size_t SelectionEnd() const { return std::max(caret_, anchor_); }
    // Moves the caret by characters (negative: to the left), to the start or to the end;
    // `extend` keeps the other end of the selection where it was.
    void MoveCaret(int characters, bool extend);
    void MoveCaretHome(bool extend);
    void MoveCaretEnd(bool extend);
    bool interactable = true;

    void Awake() override;
    void Update(float dt) override;
    bool OnPointerDown(PointerEvent&) override;
    bool OnPointerUp(PointerEvent&) override { return true; }
    void OnDestroy() override;

private:
    bool Accepts(const std::string& candidate) const;
    // What of `t` the field takes (filtered; an integer without leading zeros), and where
    // the byte at `mark` of `t` lands in it.
    std::string Filter(const std::string& t, std::size_t& mark) const;
    // The text `t` with the caret at its byte `caret` (filtered), the listeners told.
    void Replace(std::string t, std::size_t caret);
    void Show();
    std::string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    float blink_ = 0;
    bool focused_this_frame_ = false;
};

}  // namespace engine::ui
