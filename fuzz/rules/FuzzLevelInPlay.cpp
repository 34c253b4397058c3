// The level in play from the save folder: reading must refuse or accept without crashing;
// what is accepted writes back to the same record, and restoring it on a level either
// refuses or gives an attempt whose capture is the state itself.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "board/LevelData.h"
#include "rules/LevelAttempt.h"
#include "rules/LevelInPlay.h"

using namespace Mahjong::Gameplay;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Data::LevelData level = *Data::LevelData::ParseJson(
        R"({"datas":[[0,0,0,1,5,0],[0,2,0,1,5,0],[0,4,0,1,47,2],[0,6,0,1,47,1],[1,1,0,6,0,0],[1,3,0,6,0,0],[0,0,4,2,0,0]]})");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto state = LevelInPlay::FromJson(text, "fuzz");
    if (!state) {
        if (state.error().problem.empty()) std::abort();
        return 0;
    }
    const auto again = LevelInPlay::FromJson(state->ToJson(), "fuzz");
    if (!again || !(*again == *state)) std::abort();
    if (const auto attempt = LevelAttempt::Restore(level, state->attempt)) {
        if (!(attempt->Capture() == state->attempt)) std::abort();
        (void)attempt->AvailableMoves();
    }
    return 0;
}
