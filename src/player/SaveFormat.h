#pragma once
// The byte layout of the two save files. A save describes itself: a BSON document with a
// header (format name and version) and one record that names its type and lists every
// field by name and type in the record's order, followed by the values in that order.
// Maps, the challenge list, each challenge and the flag arrays are nested records of
// their own; an absent challenge list is a null. Date-times are their 64-bit tick counts.
//
//   { "format": "MahjongSave", "version": 2,
//     "record": { "type": "Profile",
//                 "fields": { "Gold": "Int32", ..., "Inventory": "Map<ItemType,Int32>", ... },
//                 "values": { "Gold": 1000, ..., "Inventory": { "type": "Map<ItemType,Int32>",
//                             "entries": [ { "key": 0, "value": 0 }, ... ] }, ... } } }
//
// Integers are BSON int32, date-times BSON int64, flags BSON booleans. Reading is strict and
// walks the bytes in place (player/Bson.h): any byte string that is not exactly such a
// document for the expected record (wrong record, missing or extra field, a value of another
// kind or out of range, a length that overruns, trailing bytes) is refused with the path to
// the first bad element, never half-read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "player/Profile.h"
#include "player/Progress.h"

namespace Mahjong::SaveFormat {

inline constexpr std::string_view FORMAT_NAME = "MahjongSave";
// Version 2 keeps the heart times in UTC; a version 1 file is read and migrated.
inline constexpr std::int32_t FORMAT_VERSION = 2;
// No honest save comes near this; bigger files are refused before they are parsed.
inline constexpr std::size_t MAX_SAVE_BYTES = 8u << 20;

std::string Encode(const Profile& profile);
std::string Encode(const Progress& progress);

// Each gives the record, or nothing and the reason in *error.
std::optional<Profile> DecodeProfile(std::string_view bytes, std::string* error = nullptr);
std::optional<Progress> DecodeProgress(std::string_view bytes, std::string* error = nullptr);

using AnyRecord = std::variant<Profile, Progress>;
// Reads whichever record the bytes hold.
std::optional<AnyRecord> DecodeAny(std::string_view bytes, std::string* error = nullptr);

// A readable view of a record for support staff: {"type":"Profile","fields":{...}} with the
// fields in record order, item and challenge types by name, date-times as ticks.
nlohmann::ordered_json ToInspectJson(const Profile& profile);
nlohmann::ordered_json ToInspectJson(const Progress& progress);

// The generic decode used by FileUtils.
template <typename T>
std::optional<T> Decode(std::string_view bytes, std::string* error = nullptr);
template <>
inline std::optional<Profile> Decode<Profile>(std::string_view bytes, std::string* error) {
    return DecodeProfile(bytes, error);
}
template <>
inline std::optional<Progress> Decode<Progress>(std::string_view bytes, std::string* error) {
    return DecodeProgress(bytes, error);
}

}  // namespace Mahjong::SaveFormat
