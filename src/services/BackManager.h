#pragma once
// The phone's back key (Escape on desktop) always acts on the topmost thing on screen: the
// newest popup, or the screen when no popup is open. Screens and popups register here; the
// front of the list receives the key.

#include <memory>
#include <vector>

#include "utils/SingleInstance.h"

namespace Mahjong {

class IBackHandler {
public:
    virtual ~IBackHandler() = default;
    virtual void OnBackBtn() = 0;
};

// Made on first use: it needs nothing installed, and a screen may register before the
// start path has installed the back key.
class BackManager : public SingleInstance<BackManager, WhenMissing::MakeOnFirstUse> {
public:
    // Puts the handler at the front (a handler registered twice is in the list twice).
    void Register(IBackHandler* handler);
    // Removes the first occurrence; nothing when absent.
    void UnRegister(IBackHandler* handler);
    // Gives the key to the front handler, if any.
    void processBack();
    // Called by the engine once per frame with whether the back key was released during
    // that frame.
    void CheckBackKey(bool releasedThisFrame) {
        if (releasedThisFrame) processBack();
    }

    const std::vector<IBackHandler*>& Handlers() const { return list; }

private:
    friend class SingleInstance<BackManager, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<BackManager> MakeInstance() { return std::make_unique<BackManager>(); }
    std::vector<IBackHandler*> list;
};

}  // namespace Mahjong
