#pragma once
// Small helpers shared by the level and map readers: strict reads of JSON members that
// say what is wrong instead of throwing (whole numbers with JsonIntOf). Internal to the
// board library.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "utils/JsonInt.h"

namespace Mahjong::Gameplay::Data::JsonRead {

using Json = nlohmann::ordered_json;  // keeps members in file order

// Parses text into a JSON value; on failure returns nullopt and the reason.
inline std::optional<Json> Parse(std::string_view text, std::string& problem) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without
        // the library's tag.
        std::string what = e.what();
        if (const auto tagEnd = what.find("] ");
            what.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos) {
            what.erase(0, tagEnd + 2);
        }
        problem = "not JSON: " + what;
        return std::nullopt;
    }
}

// The member of an object, or null when it is absent or null (both leave the field as
// constructed).
inline const Json* Member(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

inline std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace Mahjong::Gameplay::Data::JsonRead
