/*
 * Keeps a column of switches, one per layer, where an entry's position among the node's children
 * is its layer index. A switch that turns on reports its position to its item's callback, which
 * passes it to the list's callback and so to whoever set that.
 */
#include "editor/UILayerList.h"

#include "editor/EditorLook.h"
#include "engine/ui/RectTransform.h"

namespace Mahjong::LevelEditor {

using namespace engine;
using namespace engine::ui;

UILayerListItem* UILayerListItem::Create(Node* list, ToggleGroup* group, float height) {
    Node* n = CreateToggle(list, Look::Widget("buttonGreen"), Look::Widget("buttonGrey"), false);
    auto* rt = RectTransform::On(n);
    // Anchored across the list's top edge, so with a width delta of 0 the entry is as wide as the
    // list.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, height});
    auto* item = n->AddBehaviour<UILayerListItem>();
    item->toggle = n->Get<Toggle>();
    item->toggle->SetGroup(group);
    Node* label = CreateNode("Label", n);
    RectTransform::On(label)->Stretch(16, 0, 16, 0);
    item->layerName = AddText(label, "", Look::TEXT_SIZE, Color::White());
    item->layerName->SetFont(Look::FONT);
    item->toggle->onValueChanged.push_back([item](bool on) {
        // Only turning on is reported, not the entry that goes off. The index is read at that
        // moment, so it stays right after later insertions move the entry.
        if (on && item->OnLayerSelected) item->OnLayerSelected(static_cast<int>(item->GetNode()->SiblingIndex()));
    });
    return item;
}

void UILayerListItem::SetLayerName(const std::string& name) {
    GetNode()->SetName(name);
    if (layerName) layerName->SetText(name);
}

void UILayerListItem::Select() {
    if (toggle) toggle->SetIsOn(true);
}

void UILayerList::Awake() {
    // The group has to exist before AddLayer, which hands it to each new entry.
    group_ = GetNode()->AddBehaviour<ToggleGroup>();
    group_->allowSwitchOff = false;
}

UILayerListItem* UILayerList::AddLayer(int layerIndex) {
    Node* list = GetNode();
    UILayerListItem* item = UILayerListItem::Create(list, group_, ENTRY_HEIGHT);
    Node* n = item->GetNode();
    n->SetActive(true);
    const std::size_t at = layerIndex < 0 ? 0 : static_cast<std::size_t>(layerIndex);
    // The new entry is already the last child and is counted here. With three older entries, index
    // 7 is limited to 4 - 1 = 3, while a negative index became 0 above.
    n->SetSiblingIndex(at < list->ChildCount() ? at : list->ChildCount() - 1);
    item->SetLayerName("Layer " + std::to_string(layerIndex));
    // The list's callback is looked up when the event comes, so it may be set after entries are
    // added.
    item->OnLayerSelected = [this](int index) {
        if (OnLayerSelected) OnLayerSelected(index);
    };
    // Entries go down from the top; the list grows by an entry's height.
    for (std::size_t i = 0; i < list->ChildCount(); ++i) {
        // Every entry is placed again because an insertion shifts those below it. The step is 52 +
        // 6 = 58, so entry 2 sits at -116.
        RectTransform::On(list->Child(i))->SetAnchoredPosition({0, -float(i) * (ENTRY_HEIGHT + ENTRY_SPACING)});
    }
    auto* rt = RectTransform::On(list);
    rt->SetSizeDelta({rt->SizeDelta().x, float(list->ChildCount()) * (ENTRY_HEIGHT + ENTRY_SPACING)});
    return item;
}

void UILayerList::SelectLayer(int layerIndex) {
    // An index without an entry is ignored.
    if (UILayerListItem* item = Item(layerIndex)) item->Select();
}

UILayerListItem* UILayerList::Item(int index) const {
    Node* list = GetNode();
    if (index < 0 || static_cast<std::size_t>(index) >= list->ChildCount()) return nullptr;
    return list->Child(static_cast<std::size_t>(index))->Get<UILayerListItem>();
}

int UILayerList::SelectedIndex() const {
    // New entries start switched off, so a filled list can also end in -1 until one is selected.
    for (int i = 0; i < Count(); ++i)
        if (Item(i) && Item(i)->IsSelected()) return i;
    return -1;
}

}  // namespace Mahjong::LevelEditor
