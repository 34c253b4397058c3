#pragma once
// The commands of mahjong-tool. Each command lives in a source file of its own and is
// one line of the table in Commands.cpp; adding a command is a new file plus a line.
//
// Every command writes its result as one line of JSON to `out`. Bad input (a file that
// cannot be read, a damaged level, a wrong argument) gives exit code 2 and one line on
// `err` naming the file or argument and the problem, and nothing on `out`. A result that
// cannot be written to `out` gives exit code 1 and one line on `err`.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace MahjongTool {

// args: the words after the command's name.
using CommandFn = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct Command {
    std::string_view name;
    std::string_view usage;    // arguments, e.g. "FILE [--id ID]"
    std::string_view summary;  // one line
    CommandFn run;
};

const std::vector<Command>& CommandTable();
const Command* FindCommand(std::string_view name);

// Runs the tool on argv without the program name; what main() returns.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
void PrintHelp(std::ostream& out);

// The commands, one per source file.
namespace InfoCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace FreeCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace PairCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace DealCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace ShuffleCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace RoundtripCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace ValidateCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }
namespace SolveCommand { int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err); }

}  // namespace MahjongTool
