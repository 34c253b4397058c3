#pragma once
// The phone's back key (Escape on the desktop) goes to the back-key stack, whose front
// handler (the newest popup, or the screen) acts on it. The start path installs this once
// for the whole run, whatever scene comes first; no scene installs a key handler of its
// own. A scene with a use of its own for the key (the level editor closing its message
// box) registers an IBackHandler on the stack, as every screen and popup does.

namespace Mahjong {

void InstallBackKey();
// Takes the key off the engine again (the start path's end; nothing when no engine is left).
void UninstallBackKey();

}  // namespace Mahjong
