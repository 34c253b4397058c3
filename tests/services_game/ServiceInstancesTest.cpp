// The game's single-instance services as the mechanism builds them, before any engine or
// start path exists: those an owner installs stop the game with their name when used
// first, the platform's intended stand-ins serve (no sound device, no advert provider, the
// desktop's dialogs and links), the keepers are made on first use, and the one reset
// leaves none of them behind.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/services/Ads.h"
#include "engine/services/Platform.h"
#include "engine/ui/Templates.h"
#include "services/BackManager.h"
#include "services/MessageEventSystem.h"
#include "services/game/AdsManager.h"
#include "services/game/SoundController.h"
#include "utils/SingleInstance.h"

namespace Mahjong {
namespace {

class ServiceInstancesTest : public ::testing::Test {
protected:
    void SetUp() override { SingleInstances::ResetAll(); }
    void TearDown() override { SingleInstances::ResetAll(); }
};

struct Installed {
    const char* name;
    std::function<void()> use;
};

TEST_F(ServiceInstancesTest, AServiceUsedBeforeTheEngineOrTheStartPathInstalledItStopsNamingIt) {
    const Installed cases[] = {
        {"engine::Engine", [] { engine::Engine::Instance(); }},
        {"engine::Resources", [] { engine::Resources::Instance(); }},
        {"engine::Settings", [] { engine::Settings::Instance(); }},
        {"engine::TweenManager", [] { engine::TweenManager::Instance(); }},
        {"engine::Dispatcher", [] { engine::Dispatcher::Instance(); }},
        {"Mahjong::SoundController", [] { SoundController::PlayClick(); }},
        {"Mahjong::AdsManager", [] { AdsManager::Instance(); }},
    };
    for (const Installed& c : cases) {
        EXPECT_DEATH(c.use(), std::string(c.name) + "::Instance\\(\\) was used before the game made one") << c.name;
    }
    EXPECT_FALSE(engine::Engine::HasInstance());
    EXPECT_FALSE(SoundController::HasInstance());
}

TEST_F(ServiceInstancesTest, WithoutASoundDeviceOrAnAdvertProviderTheIntendedStandInsServe) {
    // No sound device: the silent one, which still keeps the music's state.
    engine::Audio& silent = engine::Audio::Instance();
    EXPECT_FALSE(silent.Device().Audible());
    EXPECT_NE(dynamic_cast<engine::SilentAudioDevice*>(&silent.Device()), nullptr);
    // No advert provider: the game's own house adverts; the desktop's dialogs and links.
    EXPECT_NE(dynamic_cast<engine::services::HouseAdService*>(&engine::services::AdService::Instance()), nullptr);
    EXPECT_NE(dynamic_cast<engine::services::DesktopFileDialog*>(&engine::services::FileDialog::Instance()), nullptr);
    EXPECT_NE(dynamic_cast<engine::services::XdgLinkOpener*>(&engine::services::LinkOpener::Instance()), nullptr);
    // A real device installed takes over, and when it goes the stand-in serves again.
    {
        engine::Audio real(std::make_unique<engine::SilentAudioDevice>());
        EXPECT_EQ(&engine::Audio::Instance(), &real);
    }
    EXPECT_EQ(&engine::Audio::Instance(), &silent);
}

TEST_F(ServiceInstancesTest, TheOneResetLeavesNoServiceBehind) {
    engine::Audio::Instance();
    engine::services::AdService::Instance();
    BackManager::Instance();
    EXPECT_EQ(MessageEventSystem::HandlerCount(), 0u);
    engine::ui::Templates::Instance().Register("Popups/Probe", [](engine::Node* parent) { return parent; });
    ASSERT_TRUE(engine::ui::Templates::Instance().Has("Popups/Probe"));
    ASSERT_FALSE(SingleInstances::Live().empty());
    SingleInstances::ResetAll();
    EXPECT_EQ(SingleInstances::Live(), std::vector<std::string>{});
    EXPECT_FALSE(engine::Audio::HasInstance());
    EXPECT_FALSE(BackManager::HasInstance());
    EXPECT_FALSE(engine::ui::Templates::HasInstance());
    // What is made afterwards is fresh: no template of the case before.
    EXPECT_FALSE(engine::ui::Templates::Instance().Has("Popups/Probe"));
}

}  // namespace
}  // namespace Mahjong
