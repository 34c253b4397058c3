#pragma once
// "mahjong-tool save FILE": prints the record held in a save file as one line of JSON,
// {"type":"Profile","fields":{...}}, for support staff and designers reading a player's save.

#include <iosfwd>
#include <string>
#include <vector>

namespace Mahjong {

// `args` are the words after "save". Exit code 0 with the JSON on `out`; 2 with
// "Load Error: FILE: reason" (or the usage) on `err`.
int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Mahjong
