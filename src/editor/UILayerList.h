#pragma once
// The list of layers beside the board: one entry per layer ("Layer 0" ... "Layer 9"), a
// switch each, grouped so that one entry is on at a time. Turning an entry on tells the
// list which layer was picked.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widgets.h"

namespace Mahjong::LevelEditor {

class UILayerListItem : public engine::Behaviour {
public:
    std::function<void(int)> OnLayerSelected;
    engine::ui::Text* layerName = nullptr;
    engine::ui::Toggle* toggle = nullptr;

    // Makes an entry (switch, label) as the last child of the list node.
    static UILayerListItem* Create(engine::Node* list, engine::ui::ToggleGroup* group, float height);
    // Names the entry's node and its text.
    void SetLayerName(const std::string& name);
    // Turns the switch on (the group turns the others off).
    void Select();
    bool IsSelected() const { return toggle && toggle->IsOn(); }
};

class UILayerList : public engine::Behaviour {
public:
    static constexpr float ENTRY_HEIGHT = 52;
    static constexpr float ENTRY_SPACING = 6;

    std::function<void(int)> OnLayerSelected;

    void Awake() override;
    // An entry for the layer, placed at that position among the list's entries.
    UILayerListItem* AddLayer(int layerIndex);
    void SelectLayer(int layerIndex);
    int Count() const { return static_cast<int>(GetNode()->ChildCount()); }
    UILayerListItem* Item(int index) const;
    // The entry that is on, or -1.
    int SelectedIndex() const;

private:
    engine::ui::ToggleGroup* group_ = nullptr;
};

}  // namespace Mahjong::LevelEditor
