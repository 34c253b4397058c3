// The checks a level must pass before it ships.

#include <gtest/gtest.h>

#include "board/LevelValidation.h"

using namespace Mahjong::Gameplay::Data;

TEST(LevelValidation, Cases) {
    struct Case {
        const char* name;
        std::vector<RawTileRecord> datas;
        std::vector<std::string> errors;
    };
    // Item tiles may equal the normal tiles in number: two beside two pass, three beside two do
    // not. In the overlap case the refused record is left out of the totals; counted, it would
    // make three normal tiles and add an odd-count error. That record touches tiles 406 and 606,
    // but the first one is named.
    const Case cases[] = {
        {"two normal tiles", {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}}, {}},
        {"empty level", {}, {}},
        {"honey with its bag, gold in pairs",
         {{0, 0, 0, 7, 0, 0}, {0, 0, 2, 8, 0, 0}, {0, 8, 0, 6, 0, 0}, {0, 10, 0, 6, 0, 0}},
         {}},
        {"item tiles up to the normal count", {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 9, 0, 0}, {0, 6, 0, 12, 0, 0}}, {}},
        {"more item tiles than normal tiles",
         {{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 0, 0}, {0, 4, 0, 9, 0, 0}, {0, 6, 0, 10, 0, 0}, {0, 8, 0, 11, 0, 0}},
         {"Total Item tiles must be less than total normal tiles (3 item tiles, 2 normal tiles)"}},
        {"odd normal count", {{0, 0, 0, 1, 0, 0}}, {"Total NORMAL tiles amount must be even (1)"}},
        {"odd gold count", {{0, 0, 0, 6, 0, 0}}, {"Total GOLD tiles amount must be even (1)"}},
        {"honey without a bag", {{0, 0, 0, 7, 0, 0}}, {"honey tiles (1) but no honey bag to pack them into"}},
        {"overlap names both", {{0, 4, 6, 1, 0, 0}, {0, 6, 6, 1, 0, 0}, {0, 5, 7, 1, 0, 0}},
         {"record 2 [0,5,7,1,0,0] overlaps tile 406"}},
        {"the same cell on another layer is fine", {{0, 4, 6, 1, 0, 0}, {1, 4, 6, 1, 0, 0}}, {}},
        {"unknown kinds", {{0, 0, 0, 0, 0, 0}, {0, 4, 0, 13, 0, 0}},
         {"record 0 [0,0,0,0,0,0] has an unknown tile type 0", "record 1 [0,4,0,13,0,0] has an unknown tile type 13"}},
    };
    for (const auto& c : cases) {
        LevelData level;
        // The raw list is set by hand without parsing, so the check has to work from the records;
        // the parsed board and the counts are still at their defaults.
        level.rawDataTileList = c.datas;
        // The whole list is compared, so an extra error or a different order fails too.
        EXPECT_EQ(ValidateLevel(level), c.errors) << c.name;
    }
    // A level with no list at all is an error, unlike the empty list above, which passes.
    EXPECT_EQ(ValidateLevel(LevelData{}), (std::vector<std::string>{"no \"datas\" list of tile records"}));
}
