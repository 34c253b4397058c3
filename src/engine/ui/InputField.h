#pragma once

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
    // Adds typed text as if from the keyboard (filtered); over a selection, replaces it.
    void Type(std::string_view utf8);
    void Backspace();
    // Selects the whole text while focused: the next typing or backspace replaces it.
    void SelectAll();
    bool AllSelected() const { return selected_; }
    bool interactable = true;

    void Awake() override;
    void Update(float dt) override;
    bool OnPointerDown(PointerEvent&) override;
    bool OnPointerUp(PointerEvent&) override { return true; }
    void OnDestroy() override;

private:
    bool Accepts(const std::string& candidate) const;
    void Show();
    std::string text_;
    bool focused_ = false;
    bool selected_ = false;
    float blink_ = 0;
    bool focused_this_frame_ = false;
};

}  // namespace engine::ui
