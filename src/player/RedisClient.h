#pragma once
// A local key-value store with the command set of a Redis client, kept as plain text files
// in one folder: one file per key. A plain value is the file's whole text; a hash is one
// "field,value" line per entry, in the hash's order. Writes replace a file atomically.
//
// Failures are thrown to the caller as RedisError, and a failed operation leaves its file
// as it was: a value that is not a number, a hash line without a comma, a field or value
// that would break the line format, a key that would name a file outside the store's
// folder (empty, ".", "..", or holding "/", "\" or a NUL), a key whose file name could not
// take the temporary suffix of an atomic write within the file-name limit, a key that would
// name one of the game's own files in the same folder ("playerInfo", "playerProgress",
// "settings.json", ...), or a store not yet given a folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "utils/InsertionOrderedMap.h"

namespace Brask::Utility {

struct RedisError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A hash keeps its fields in the order they were added.
using Hash = Mahjong::InsertionOrderedMap<std::string, std::string>;
using IntHash = Mahjong::InsertionOrderedMap<std::int32_t, std::int32_t>;

class RedisClient {
public:
    static RedisClient& getInstance();

    // Connection calls: the store is local, so only initDB does anything.
    void initDB(std::filesystem::path rootPath) { rootPath_ = std::move(rootPath); }
    RedisClient& borrowClient() { return *this; }
    void returnClient(RedisClient&) {}
    void invalidClient(RedisClient&) {}
    void sync() {}
    const std::filesystem::path& rootPath() const { return rootPath_; }

    // Plain values.
    std::string get(std::string_view key) const;
    void set(std::string_view key, std::string_view value);
    std::int64_t incr(std::string_view key);
    std::int64_t incrBy(std::string_view key, std::int32_t step);

    // Hashes.
    Hash hgetAll(std::string_view key) const;
    IntHash hgetAllInt(std::string_view key) const;
    Hash hset(std::string_view key, const std::string& field, const std::string& value);
    Hash hmset(std::string_view key, const Hash& entries);
    Hash hmset(std::string_view key, const IntHash& entries);
    std::int64_t hincrBy(std::string_view key, const std::string& field, std::int64_t step);
    IntHash hmincrBy(std::string_view key, const IntHash& steps);
    IntHash hmresetBy(std::string_view key, const IntHash& fields);

    // The file name of a key: every ":" becomes "_".
    static std::string encodeKey(std::string_view key);
    // The longest file name of a key: the file-name limit less the temporary suffix.
    static constexpr std::size_t MAX_KEY_FILE_NAME = 255 - 25;
    // The file of a key; throws RedisError for a key that would leave the store's folder,
    // name one of the game's own files or be too long to be written atomically.
    std::filesystem::path fileOf(std::string_view key) const;

    // The hash file format, for the store and its tests.
    static Hash ParseHash(std::string_view text);
    static std::string FormatHash(const Hash& hash);

private:
    std::optional<std::string> readFile(const std::filesystem::path& file) const;
    void writeFile(const std::filesystem::path& file, std::string_view text) const;

    std::filesystem::path rootPath_;
};

}  // namespace Brask::Utility
