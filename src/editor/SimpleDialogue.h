#pragma once
// The editor's message box: a title, a message and a close button over a cover that keeps
// the rest of the editor from reacting while it shows. A question adds a second button
// that runs an action (a save that the designer confirms).

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::LevelEditor {

class SimpleDialogue : public engine::Behaviour {
public:
    engine::ui::Text* title = nullptr;
    engine::ui::Text* content = nullptr;

    // Builds the hidden dialogue stretched over a canvas node.
    static SimpleDialogue* Create(engine::Node* canvas);

    void Show(const std::string& titleText, const std::string& contentText);
    // The message with a confirm button labelled confirmLabel beside "Cancel".
    void ShowQuestion(const std::string& titleText, const std::string& contentText, const std::string& confirmLabel,
                      std::function<void()> onConfirm);
    void Hide();
    bool IsShown() const { return GetNode()->ActiveSelf(); }
    // The confirm button of a question (tests press it), or null.
    engine::ui::Button* ConfirmButton() const;
    engine::ui::Button* CloseButton() const;

private:
    engine::Node* confirm_ = nullptr;
    engine::Node* close_ = nullptr;
    std::function<void()> onConfirm_;
};

}  // namespace Mahjong::LevelEditor
