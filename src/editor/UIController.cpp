/*
 * Passes layer choices from the list to the level controller, and selections made in code to both.
 */
#include "editor/UIController.h"

#include "editor/LevelToolController.h"
#include "editor/UILayerList.h"

namespace Mahjong::LevelEditor {

void UIController::Connect() {
    if (!layerList) return;
    layerList->OnLayerSelected = [this](int index) {
        if (levelToolController) levelToolController->OnLayerSelect(index);
    };
}

void UIController::AddLayer(int index) {
    if (!layerList) return;
    layerList->AddLayer(index);
    SelectLayer(index);
}

void UIController::SelectLayer(int layerIndex) {
    if (layerList) layerList->SelectLayer(layerIndex);
    // Called directly so that the editor still gets the index when the list has no such entry.
    if (levelToolController) levelToolController->OnLayerSelect(layerIndex);
}

}  // namespace Mahjong::LevelEditor
