// mahjong-tool info FILE [--level N]: what the game derives from a level file, with the
// scores its stars need as level N (level 1 has a three-star score of its own); without
// --level, as the game plays a level file given alone.

#include "Commands.h"
#include "ToolSupport.h"
#include "rules/LevelAttempt.h"

namespace MahjongTool::InfoCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("info", args, {"level"}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("info", *parsed, 1, err)) return EXIT_BAD_INPUT;
    int levelNumber = Mahjong::Gameplay::DEFAULT_LEVEL_NUMBER;  // as the game plays a level file
    if (const auto levelText = parsed->Option("level")) {
        const auto n = ParseLevelNumber("info", *levelText, err);
        if (!n) return EXIT_BAD_INPUT;
        levelNumber = *n;
    }
    const auto level = ReadLevelArgument("info", parsed->positional[0], LevelChecks::Playable, err);
    if (!level) return EXIT_BAD_INPUT;

    Json goals = Json::array();
    for (const auto& [condition, target] : level->gameConditions) {
        goals.push_back(Json::array({std::string(Mahjong::Gameplay::GameConditionName(condition)), target}));
    }
    Json info;
    info["tiles"] = level->parsedBoardData.TileCount();
    info["countNormal"] = level->countNormal;
    info["countBears"] = level->countBears;
    info["countGold"] = level->countGold;
    info["countCloth"] = level->countCloth;
    info["countLuggage"] = level->countLuggage;
    info["isHardLevel"] = level->isHardLevel;
    info["timeLimit"] = level->timeCondition;
    info["gameConditions"] = std::move(goals);
    const float maxScore = Mahjong::Gameplay::MaxScoreOf(*level, levelNumber);
    info["maxScore"] = static_cast<int>(maxScore);
    const auto thresholds = Mahjong::Gameplay::StarThresholds(maxScore);
    info["starScores"] = Json::array({thresholds[0], thresholds[1], thresholds[2]});
    out << info.dump() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::InfoCommand
