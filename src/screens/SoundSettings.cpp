#include "screens/SoundSettings.h"

#include "engine/Settings.h"

using namespace engine;

namespace Mahjong::Screens {

namespace {
// The sound settings as the sound controller stores them (the sound controller reads the
// same keys).
bool StoredMute(const char* key) { return Settings::Instance().GetInt(key, 0) == 1; }
}  // namespace

namespace {
class StoredSoundSettings : public ISoundSettings {
public:
    bool IsMute() const override { return StoredMute("Mute"); }
    bool IsMuteMusic() const override { return StoredMute("MuteMusic"); }
    void SetMuteSound(bool mute) override {
        Settings::Instance().SetInt("Mute", mute ? 1 : 0);
        Settings::Instance().Save();
    }
    void SetMuteMusic(bool mute) override {
        Settings::Instance().SetInt("MuteMusic", mute ? 1 : 0);
        Settings::Instance().Save();
    }
};
StoredSoundSettings g_storedSound;
ISoundSettings* g_sound = nullptr;
}  // namespace

ISoundSettings& SoundSettings() { return g_sound ? *g_sound : g_storedSound; }
void SetSoundSettings(ISoundSettings* settings) { g_sound = settings; }

}  // namespace Mahjong::Screens
