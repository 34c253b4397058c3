#pragma once
// Input of one frame: pointer presses, releases and moves in screen points, the back key
// (at most once per frame), keys and text typed, and a quit request.
//
// Screen points are pixels of the design resolution (1080 by 1920 by default) with the
// origin at the bottom-left of the visible area and y up, whatever the window's size.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Platform.h"

namespace engine {

struct PointerEvent {
    enum class Phase { Down, Up, Move };
    Phase phase = Phase::Down;
    int pointerId = 0;
    int button = 0;  // 0 left or touch, 1 right
    Vec2 position{};       // screen point now
    Vec2 pressPosition{};  // screen point of the press
    bool pressed = false;  // a move while held down
    NodeRef hit;           // frontmost node under the pointer (the screen-space one if any)
    NodeRef pressTarget;   // node that took the press
    bool used = false;     // a handler took it
};

// One key press with the modifiers held (shortcuts): a named key, or a letter or digit.
struct KeyPress {
    Key key = Key::Unknown;
    char character = 0;  // 'a'..'z', '0'..'9', '+', '-' (also the mouse wheel), or 0
    int modifiers = KeyModNone;
};

class Input {
public:
    // This frame.
    const std::vector<PointerEvent>& PointerEvents() const { return pointer_events_; }
    bool BackReleased() const { return back_released_; }
    const std::vector<Key>& KeysDown() const { return keys_; }
    // Every key press of the frame, letters and digits included, with its modifiers.
    const std::vector<KeyPress>& KeyPresses() const { return presses_; }
    const std::string& Text() const { return text_; }
    bool QuitRequested() const { return quit_; }
    // Last known pointer position and whether it is held.
    Vec2 PointerPosition() const { return pointer_position_; }
    bool PointerHeld() const { return held_ > 0; }

    // The engine's side.
    void BeginFrame();
    void AddPointer(PointerEvent e) { pointer_events_.push_back(std::move(e)); }
    void SetBack() { back_released_ = true; }
    void AddKey(Key k) { keys_.push_back(k); }
    void AddKeyPress(KeyPress p) { presses_.push_back(p); }
    void AddText(const std::string& t) { text_ += t; }
    void SetQuit() { quit_ = true; }
    void SetPointerPosition(Vec2 p) { pointer_position_ = p; }
    void SetHeld(int held) { held_ = held; }

private:
    std::vector<PointerEvent> pointer_events_;
    bool back_released_ = false;
    std::vector<Key> keys_;
    std::vector<KeyPress> presses_;
    std::string text_;
    bool quit_ = false;
    Vec2 pointer_position_{};
    int held_ = 0;
};

}  // namespace engine
