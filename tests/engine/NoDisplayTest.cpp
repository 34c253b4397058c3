// Whether the desktop game may open its window: SDL falls back to a driver without a screen
// when there is no display, and the game then refuses to start instead of running unseen;
// a driver the user named (SDL_VIDEODRIVER=dummy for tests and CI) is respected.

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/SdlPlatform.h"

namespace {

using engine::sdl::InvisibleDisplayReason;
using engine::sdl::MayShowMessageBox;

TEST(NoDisplay, AScreenlessFallbackNobodyAskedForIsRefusedWithItsReason) {
    const struct {
        const char* driver;
        const char* asked;
        bool refused;
    } cases[] = {
        {"offscreen", "", true},  {"dummy", "", true},      {"evdev", "", true},
        {"x11", "", false},       {"wayland", "", false},   {"KMSDRM", "", false},
        {"emscripten", "", false}, {"dummy", "dummy", false}, {"offscreen", "offscreen", false},
        {"x11", "x11", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " asked '" + c.asked + "'");
        const std::string why = InvisibleDisplayReason(c.driver, c.asked);
        EXPECT_EQ(!why.empty(), c.refused) << why;
        if (c.refused) {
            EXPECT_NE(why.find("no display"), std::string::npos) << why;
            EXPECT_NE(why.find(c.driver), std::string::npos) << why;
            EXPECT_NE(why.find("--headless"), std::string::npos) << why;
        }
    }
}

TEST(NoDisplay, AMessageBoxOnlyWhereAPlayerMayBeLooking) {
    EXPECT_TRUE(MayShowMessageBox(false, ""));
    EXPECT_TRUE(MayShowMessageBox(false, "x11"));
    EXPECT_TRUE(MayShowMessageBox(false, "wayland"));
    EXPECT_FALSE(MayShowMessageBox(true, ""));
    EXPECT_FALSE(MayShowMessageBox(true, "x11"));
    EXPECT_FALSE(MayShowMessageBox(false, "dummy"));
    EXPECT_FALSE(MayShowMessageBox(false, "offscreen"));
}

}  // namespace
