#pragma once

#include "engine/Engine.h"
#include "services/BackManager.h"

namespace Mahjong::Screens {

// the back key does nothing unless the screen overrides OnBackBtn.
class BaseController : public engine::Behaviour, public IBackHandler {
public:
    void Start() override;
    void OnDestroy() override;
    void OnBackBtn() override {}

private:
    bool registered_ = false;
};

}  // namespace Mahjong::Screens
