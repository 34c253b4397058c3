#pragma once
// The byte layout of the two save files. A save describes itself: a BSON document with a
// header (format name and version) and one record that names its type and lists every
// field by name and type in the record's order, followed by the values in that order.
// Maps, the challenge list, each challenge and the flag arrays are nested records of
// their own; an absent challenge list is a null. Date-times are their 64-bit tick counts.
//
//   { "format": "MahjongSave", "version": 4, "writtenBy": "mahjong 0.1.0", "checksum": ...,
//     "record": { "type": "Profile",
//                 "fields": { "Gold": "Int32", ..., "Inventory": "Map<ItemType,Int32>", ... },
//                 "values": { "Gold": 1000, ..., "Inventory": { "type": "Map<ItemType,Int32>",
//                             "entries": [ { "key": 0, "value": 0 }, ... ] }, ... } } }
//
// Integers are BSON int32, date-times BSON int64, flags BSON booleans. The reader walks the
// bytes in place (player/Bson.h) and takes each field by name: a field the file lacks is
// read as the record's default, a field it does not know is skipped, so a save written by
// an older or a later version still reads. A file of an older version is read and then
// migrated one version at a time; one of a later version gives the fields this one knows.
// Anything else that is not such a document (another record, a known field of another
// type or out of range, a length that overruns, trailing bytes) is refused with the path
// to the first bad element, never half-read. So is a record whose values lie outside the
// ranges the game keeps them in (Profile::OutOfRange, Progress::OutOfRange): no play makes
// such a record, so it is damage or a hand-made change, and believing it would grant
// what was never earned.
//
// Versions: 1 the first; 2 adds to the header "writtenBy", the game that wrote the file,
// and "checksum", a seal of the record's bytes (FNV-1a), so that damage is refused even
// where it would read as a field of another version; 3 keeps the heart countdown's start
// and the end of unlimited hearts in UTC (before, local time), so a trip moves no
// countdown; 4 seals the whole file, header included (the checksum's own eight bytes
// count as zero), so that a damaged version number cannot pass for an older version and
// have its record migrated or read unsealed. A file that says version 1 but carries the
// header of a later one (a writer or a seal) is damaged, not old.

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
inline constexpr std::int32_t FORMAT_VERSION = 4;
// What a save written by this build gives as "writtenBy".
extern const char* const WRITTEN_BY;
// No honest save comes near this; bigger files are refused before they are parsed.
inline constexpr std::size_t MAX_SAVE_BYTES = 8u << 20;  // FileIO::MAX_SAVE_FILE_BYTES

// What the header of a save says about it.
struct SaveInfo {
    std::int32_t version = FORMAT_VERSION;  // the version the file was written in
    std::string writtenBy;                  // the game that wrote it; empty before version 2
};

// The seal of versions 2 and 3: of the record document's bytes.
std::int64_t RecordChecksum(std::string_view recordBytes);
// The seal from version 4 on: of the whole file, the eight bytes at `checksumAt` (the
// checksum's own value) counted as zero.
std::int64_t FileChecksum(std::string_view fileBytes, std::size_t checksumAt);
// The bytes of a save of version 4 or later with the seal made again for what they hold
// now, as the writer makes it, for tests and tools that change a save by hand; nothing
// (and the reason in *error) when the bytes have no such seal to make.
std::optional<std::string> Reseal(std::string_view bytes, std::string* error = nullptr);

std::string Encode(const Profile& profile);
std::string Encode(const Progress& progress);

// Each gives the record (migrated to the current version), or nothing and the reason in
// *error; *info tells what the header said.
std::optional<Profile> DecodeProfile(std::string_view bytes, std::string* error = nullptr, SaveInfo* info = nullptr);
std::optional<Progress> DecodeProgress(std::string_view bytes, std::string* error = nullptr, SaveInfo* info = nullptr);

using AnyRecord = std::variant<Profile, Progress>;
// Reads whichever record the bytes hold.
std::optional<AnyRecord> DecodeAny(std::string_view bytes, std::string* error = nullptr, SaveInfo* info = nullptr);

// A readable view of a record for support staff: {"type":"Profile","fields":{...}} with the
// fields in record order, item and challenge types by name, date-times as ticks.
nlohmann::ordered_json ToInspectJson(const Profile& profile);
nlohmann::ordered_json ToInspectJson(const Progress& progress);

// The generic decode used by FileUtils.
template <typename T>
std::optional<T> Decode(std::string_view bytes, std::string* error = nullptr, SaveInfo* info = nullptr);
template <>
inline std::optional<Profile> Decode<Profile>(std::string_view bytes, std::string* error, SaveInfo* info) {
    return DecodeProfile(bytes, error, info);
}
template <>
inline std::optional<Progress> Decode<Progress>(std::string_view bytes, std::string* error, SaveInfo* info) {
    return DecodeProgress(bytes, error, info);
}

}  // namespace Mahjong::SaveFormat
