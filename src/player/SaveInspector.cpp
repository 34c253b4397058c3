/*
 * Prints a save file as one line of JSON: the bytes are read up to a size limit, decoded as
 * whichever record they hold, then turned into the support view. Bad usage or a failed step
 * returns 2.
 */
#include "player/SaveInspector.h"

#include <ostream>

#include "player/SaveFormat.h"
#include "utils/FileIO.h"

namespace Mahjong {

int RunSaveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1 || args[0].empty()) {
        err << "usage: mahjong-tool save FILE\n";
        return 2;
    }
    const std::string& file = args[0];
    std::string error;
    const auto bytes = FileIO::ReadFile(file, FileIO::MAX_SAVE_FILE_BYTES, &error);
    if (!bytes) {
        err << "Load Error: " << file << ": " << error << "\n";
        return 2;
    }
    const auto record = SaveFormat::DecodeAny(*bytes, &error);
    if (!record) {
        err << "Load Error: " << file << ": " << error << "\n";
        return 2;
    }
    // The lambda gives the same JSON type for both records, as std::visit requires.
    const auto json = std::visit([](const auto& r) { return SaveFormat::ToInspectJson(r); }, *record);
    out << json.dump() << "\n";
    return 0;
}

}  // namespace Mahjong
