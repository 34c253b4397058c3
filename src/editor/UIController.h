#pragma once
// Wires the layer list to the editor: picking an entry selects the layer in the editor.

#include "engine/Node.h"

namespace Mahjong::LevelEditor {

class LevelToolController;
class UILayerList;

class UIController : public engine::Behaviour {
public:
    LevelToolController* levelToolController = nullptr;
    UILayerList* layerList = nullptr;

    // Connects the list's choice to the editor (the scene builder calls it once both exist).
    void Connect();
    // Adds an entry for the layer and selects it.
    void AddLayer(int index);
    // Turns the entry on and tells the editor itself (selecting is idempotent).
    void SelectLayer(int layerIndex);
};

}  // namespace Mahjong::LevelEditor
