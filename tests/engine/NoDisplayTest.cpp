// Whether the desktop game may open its window: SDL falls back to a driver without a screen
// when there is no display, and the game then refuses to start instead of running unseen;
// a driver the user named (SDL_VIDEODRIVER=dummy for tests and CI) is respected.

#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/SdlPlatform.h"

namespace {

using engine::sdl::DrawsInSoftware;
using engine::sdl::InvisibleDisplayReason;
using engine::sdl::MayShowMessageBox;
using engine::sdl::NamesSoftwareRenderer;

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

// Naming the software renderer takes the same path as the game's own choice of it on a
// display that draws OpenGL on the CPU: a window with no OpenGL behind it at all.
TEST(NoDisplay, TheSoftwareRendererNamedIsTheOneTheGameChoosesOnACpuDisplay) {
    const struct {
        bool headless, softwareRenderer, openglOnCpu;
        const char* named;
        bool glOnCpu, software;
    } cases[] = {
        {false, false, false, "", true, true},           // the game's own choice
        {false, false, false, "software", true, true},   // named: the same
        {false, false, false, "software", false, true},  // named on a graphics chip: software still
        {false, false, false, "SOFTWARE", false, true},
        {false, false, true, "software", true, true},    // named beats keeping OpenGL to measure it
        {false, false, false, "", false, false},         // a graphics chip draws OpenGL
        {false, false, false, "opengl", true, false},    // another renderer named is respected
        {false, false, false, "opengles2", true, false},
        {false, false, false, "softwares", true, false},
        {false, false, true, "", true, false},           // OpenGL kept on the CPU to measure it
        {true, false, false, "opengl", false, true},     // headless always draws in software
        {false, true, false, "opengl", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("named '") + c.named + "' headless " + std::to_string(c.headless) + " software " +
                     std::to_string(c.softwareRenderer) + " openglOnCpu " + std::to_string(c.openglOnCpu) +
                     " glOnCpu " + std::to_string(c.glOnCpu));
        EXPECT_EQ(DrawsInSoftware(c.headless, c.softwareRenderer, c.openglOnCpu, c.named, c.glOnCpu), c.software);
    }
    EXPECT_TRUE(NamesSoftwareRenderer("software"));
    EXPECT_TRUE(NamesSoftwareRenderer("Software"));
    EXPECT_FALSE(NamesSoftwareRenderer(""));
    EXPECT_FALSE(NamesSoftwareRenderer("soft"));
    EXPECT_FALSE(NamesSoftwareRenderer("opengl"));
}

}  // namespace
