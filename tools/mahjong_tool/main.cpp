// mahjong-tool: the level designers' and CI's command-line tool. The commands and their
// table are in Commands.cpp.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return MahjongTool::RunTool(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // A fault of the tool itself, not of the input: still one line, still no output.
        std::cerr << "mahjong-tool: internal error: " << e.what() << "\n";
        return 3;
    }
}
