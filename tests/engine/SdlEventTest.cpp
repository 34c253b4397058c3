// Real SDL events through the SDL layer: the mouse and the finger are both the pointer
// (a touch is not counted twice), Escape is the back key, typed text arrives, a window
// close quits.
#include <SDL.h>

#include <cstring>

#include "EngineFixture.h"

namespace enginetest {
namespace {

using namespace engine;

class SdlEventTest : public EngineTest {};

// ASSERT_EQ leaves only this helper when it fails; the calling test goes on. SDL_PushEvent returns
// 1 when the event was queued, 0 when a filter dropped it and a negative number on an error.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Fills the button member of the event union, so it suits button down and up events only; the
// remaining fields stay zero.
SDL_Event Mouse(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST_F(SdlEventTest, MouseAndFingerAreThePointerWithoutDoubles) {
    // The window is 270 by 480: a quarter of the design resolution.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 135, 120));
    Push(Mouse(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 27, 48));
    // SDL can send mouse events made from touches, marked by this mouse id. Counting them as well
    // would turn one touch into two presses.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 10, 10));  // a touch's echo
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_MIDDLE, 10, 10));               // not a pointer button
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, not pixels, with y running down from
    // the top.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Push(finger);
    game().Step();
    const auto& events = game().GetInput().PointerEvents();
    // Five events went in; the echo and the middle button are dropped and the rest keep their
    // order.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(events[0].pointerId, 0);
    // Window pixels are scaled by 4 to the 1080 by 1920 design size and y is flipped to run
    // upwards: 135 * 4 = 540 and 1920 - 120 * 4 = 1440.
    EXPECT_NEAR(events[0].position.x, 540, 1);
    EXPECT_NEAR(events[0].position.y, 1440, 1);
    EXPECT_EQ(events[1].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(events[1].button, 1);
    EXPECT_NEAR(events[1].position.x, 108, 1);
    EXPECT_NEAR(events[1].position.y, 1728, 1);
    // The id SDL gave, 77, is replaced by a small number; the mouse has 0.
    EXPECT_EQ(events[2].pointerId, 1);  // the first finger
    EXPECT_NEAR(events[2].position.x, 540, 1);
    EXPECT_NEAR(events[2].position.y, 1440, 1);
}

TEST_F(SdlEventTest, EscapeIsTheBackKeyTextArrivesAndCloseQuits) {
    int backs = 0;
    game().SetBackKeyHandler([&] { ++backs; });
    // Two releases fall in the same frame, yet the handler is called once: back presses are merged
    // per frame.
    for (int i = 0; i < 2; ++i) {
        SDL_Event key{};
        key.type = SDL_KEYUP;
        key.key.keysym.sym = SDLK_ESCAPE;
        Push(key);
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The last two bytes are one accented letter in UTF-8, so this also checks that text passes
    // through as bytes, unchanged.
    std::strcpy(text.text.text, "h\xc3\xa9");
    Push(text);
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    Push(enter);
    game().Step();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(game().GetInput().Text(), "h\xc3\xa9");
    // Escape is missing from this list because it was only ever released here, and the list holds
    // presses.
    ASSERT_EQ(game().GetInput().KeysDown().size(), 1u);
    EXPECT_EQ(game().GetInput().KeysDown()[0], Key::Return);
    EXPECT_FALSE(game().Quitting());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    game().Step();
    EXPECT_TRUE(game().Quitting());
}

TEST_F(SdlEventTest, KeyPressesCarryLettersDigitsAndModifiers) {
    // One key press as SDL sends it, then what the input should report. Named keys have a Key and
    // character 0; letters and digits have Key::Unknown and their character. Left and right
    // modifiers give the same flag.
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Key key;
        char character;
        int modifiers;
    };
    const Case cases[] = {
        {SDLK_z, KMOD_LCTRL, Key::Unknown, 'z', KeyModCtrl},
        {SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, Key::Unknown, 'z', KeyModCtrl | KeyModShift},
        {SDLK_7, KMOD_NONE, Key::Unknown, '7', KeyModNone},
        {SDLK_UP, KMOD_LALT, Key::Up, 0, KeyModAlt},
        {SDLK_RETURN, KMOD_NONE, Key::Return, 0, KeyModNone},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sym;
        e.key.keysym.mod = c.mod;
        Push(e);
    }
    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_F5;  // neither named nor a letter: not delivered
    Push(other);
    game().Step();
    const auto& presses = game().GetInput().KeyPresses();
    // The F5 press is the one left out, so the indexes of both lists match.
    ASSERT_EQ(presses.size(), std::size(cases));
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_EQ(presses[i].key, cases[i].key) << i;
        EXPECT_EQ(presses[i].character, cases[i].character) << i;
        EXPECT_EQ(presses[i].modifiers, cases[i].modifiers) << i;
    }
    // The named keys alone, as before.
    ASSERT_EQ(game().GetInput().KeysDown().size(), 2u);
    EXPECT_EQ(game().GetInput().KeysDown()[0], Key::Up);
    // A frame without events empties the list: presses last for one frame.
    game().Step();
    EXPECT_TRUE(game().GetInput().KeyPresses().empty());
}

}  // namespace
}  // namespace enginetest
