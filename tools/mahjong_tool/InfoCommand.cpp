// mahjong-tool info FILE: what the game derives from a level file.

#include "Commands.h"
#include "ToolSupport.h"

namespace MahjongTool::InfoCommand {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto parsed = ParseArguments("info", args, {}, err);
    if (!parsed) return EXIT_BAD_INPUT;
    if (!ExpectPositional("info", *parsed, 1, err)) return EXIT_BAD_INPUT;
    const auto level = ReadLevelFile(parsed->positional[0]);
    if (!level) return FileError(level.error().Message(), err);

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
    out << info.dump() << "\n";
    return EXIT_OK;
}

}  // namespace MahjongTool::InfoCommand
