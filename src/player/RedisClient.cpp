/*
 * Keeps strings, counters and hashes as text files, one per key, behind methods named after Redis
 * commands. Each call turns its key into a path with fileOf, which throws until the store has a
 * folder. A change reads the whole file, works on the value in memory and writes the whole file
 * back, so a RedisError thrown before the write leaves the old file as it was. Counters are plain
 * decimal text; hashes are lines of "field,value" that ParseHash reads and FormatHash writes.
 */
#include "player/RedisClient.h"

#include <limits>
#include <optional>

#include "player/TimeUtils.h"
#include "utils/FileIO.h"

namespace Brask::Utility {
namespace {

std::int64_t checkedAdd(std::int64_t a, std::int64_t b, std::string_view key) {
    std::int64_t sum = 0;
    // The builtin returns true when the sum does not fit; a plain signed addition would be
    // undefined behaviour there.
    if (__builtin_add_overflow(a, b, &sum)) throw RedisError("value of \"" + std::string(key) + "\" would overflow");
    return sum;
}

std::int64_t readLong(const std::string& text, std::string_view key) {
    try {
        // A failed conversion is rethrown as RedisError, so callers handle one error type and the
        // message names the key.
        return ConvertUtils::toLong(AnyValue{text});
    } catch (const std::exception&) {
        throw RedisError("value of \"" + std::string(key) + "\" is not a number: \"" + text + "\"");
    }
}

// The files the game keeps in the persistent data folder beside the store's, and the
// names its saves derive from them (".bak", ".tmp...", ".unreadable-..."): no key may
// name them, or a counter could overwrite the player's profile.
bool namesAGameFile(const std::string& name) {
    for (const std::string_view own : {"playerInfo", "playerProgress", "settings.json", "notifications.json",
                                       "mahjong.lock", "levelInPlay"}) {
        // Matches the name itself or the name followed by a dot: "playerInfo" and "playerInfo.bak"
        // are caught, "playerInfo2" is not.
        if (name.rfind(own, 0) == 0 && (name.size() == own.size() || name[own.size()] == '.')) return true;
    }
    return false;
}

void checkHashText(const std::string& text, std::string_view what) {
    // The hash format has no escapes: a value "a,b" would be read back as "a", and a line break
    // would split the entry in two.
    if (text.find_first_of(",\r\n") != std::string::npos)
        throw RedisError(std::string(what) + " \"" + text + "\" holds a comma or a line break");
}

}  // namespace

RedisClient& RedisClient::getInstance() {
    static RedisClient client;
    return client;
}

std::string RedisClient::encodeKey(std::string_view key) {
    std::string name(key);
    for (char& c : name) {
        // Keys that differ only in ':' and '_' share one file: "user:1" and "user_1" both give
        // "user_1".
        if (c == ':') c = '_';
    }
    return name;
}

std::filesystem::path RedisClient::fileOf(std::string_view key) const {
    if (rootPath_.empty()) throw RedisError("the store has no folder yet (initDB was not called)");
    const std::string name = encodeKey(key);
    // The explicit length 3 makes the NUL one of the characters searched for; as a plain C string
    // the set would end before it.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
        throw RedisError("refused key \"" + std::string(key) + "\": it would name a file outside the store");
    // Raising either constant until the longest name and its suffix pass 255 together stops the
    // build instead of failing a write later.
    static_assert(MAX_KEY_FILE_NAME + Mahjong::FileIO::TEMPORARY_SUFFIX_MAX <= 255);
    if (name.size() > MAX_KEY_FILE_NAME)
        throw RedisError("refused key of " + std::to_string(name.size()) +
                         " bytes: its file name, with the suffix of a safe write, would pass the file-name limit (" +
                         std::to_string(MAX_KEY_FILE_NAME) + " bytes at most)");
    // Tested on the encoded name, because that is the one used on disk.
    if (namesAGameFile(name))
        throw RedisError("refused key \"" + std::string(key) + "\": it names one of the game's own files");
    return rootPath_ / name;
}

std::optional<std::string> RedisClient::readFile(const std::filesystem::path& file) const {
    std::error_code ec;
    // A missing file is no error: callers take it as an empty value or an empty hash. A file that
    // is found but cannot be read throws below, so a change never starts from a false blank.
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    auto text = Mahjong::FileIO::ReadFile(file, Mahjong::FileIO::MAX_DATA_FILE_BYTES, &error);
    if (!text) throw RedisError(error);
    return text;
}

void RedisClient::writeFile(const std::filesystem::path& file, std::string_view text) const {
    if (const auto r = Mahjong::FileIO::WriteFileAtomic(file, text); !r) throw RedisError(r.error);
}

// A missing key and a key holding empty text both come back as an empty string.
std::string RedisClient::get(std::string_view key) const { return readFile(fileOf(key)).value_or(std::string()); }

void RedisClient::set(std::string_view key, std::string_view value) { writeFile(fileOf(key), value); }

std::int64_t RedisClient::incr(std::string_view key) { return incrBy(key, 1); }

std::int64_t RedisClient::incrBy(std::string_view key, std::int32_t step) {
    const auto file = fileOf(key);
    const std::string text = readFile(file).value_or(std::string());
    // A missing or empty file counts as 0, so the first incr stores 1; "41" with step 1 becomes
    // "42". Text that is not a number throws before anything is written.
    const std::int64_t value = text.empty() ? step : checkedAdd(readLong(text, key), step, key);
    writeFile(file, std::to_string(value));
    return value;
}

Hash RedisClient::ParseHash(std::string_view text) {
    Hash hash;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto eol = text.find('\n', pos);
        // The last line may lack its line break; it then runs to the end of the text.
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        // A file edited where lines end in CR LF reads as the same hash.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A blank line has no comma either, so it throws too.
        const auto comma = line.find(',');
        if (comma == std::string_view::npos)
            throw RedisError("hash line without a comma: \"" + std::string(line.substr(0, 80)) + "\"");
        // Only the second column is the value: "a,1,x" gives field "a" the value "1", and the rest
        // of the line is dropped.
        const auto next = line.find(',', comma + 1);
        const std::string_view value =
            line.substr(comma + 1, next == std::string_view::npos ? std::string_view::npos : next - comma - 1);
        hash.Set(std::string(line.substr(0, comma)), std::string(value));
        pos = eol + 1;
    }
    return hash;
}

std::string RedisClient::FormatHash(const Hash& hash) {
    std::string text;
    for (const auto& [field, value] : hash) {
        // Both texts are checked before they are added; hmset formats before it writes, so a bad
        // entry leaves the file untouched.
        checkHashText(field, "field");
        checkHashText(value, "value");
        text += field;
        text += ',';
        text += value;
        text += '\n';
    }
    return text;
}

Hash RedisClient::hgetAll(std::string_view key) const {
    const auto text = readFile(fileOf(key));
    return text ? ParseHash(*text) : Hash{};
}

IntHash RedisClient::hgetAllInt(std::string_view key) const {
    IntHash out;
    for (const auto& [field, value] : hgetAll(key)) {
        try {
            // Field and value must both be numbers; one bad entry fails the whole read rather than
            // being skipped.
            out.Set(ConvertUtils::toInt(AnyValue{field}), ConvertUtils::toInt(AnyValue{value}));
        } catch (const std::exception&) {
            throw RedisError("hash \"" + std::string(key) + "\" holds a non-number: \"" + field + "," + value + "\"");
        }
    }
    return out;
}

Hash RedisClient::hset(std::string_view key, const std::string& field, const std::string& value) {
    return hmset(key, Hash{{field, value}});
}

Hash RedisClient::hmset(std::string_view key, const Hash& entries) {
    const auto file = fileOf(key);
    Hash hash = hgetAll(key);
    // Merges into the stored hash: fields not named in entries stay, and the caller gets the full
    // result back, not just the changes.
    for (const auto& [field, value] : entries) hash.Set(field, value);
    writeFile(file, FormatHash(hash));
    return hash;
}

Hash RedisClient::hmset(std::string_view key, const IntHash& entries) {
    Hash text;
    for (const auto& [field, value] : entries)
        text.Set(ConvertUtils::tostring(AnyValue{field}), ConvertUtils::tostring(AnyValue{value}));
    return hmset(key, text);
}

std::int64_t RedisClient::hincrBy(std::string_view key, const std::string& field, std::int64_t step) {
    const auto file = fileOf(key);
    Hash hash = hgetAll(key);
    const std::string* old = hash.Find(field);
    // A missing field starts at the step, as if it had been 0, whereas hmincrBy skips missing
    // fields.
    const std::int64_t value = old ? checkedAdd(readLong(*old, key), step, key) : step;
    hash.Set(field, std::to_string(value));
    writeFile(file, FormatHash(hash));
    return value;
}

IntHash RedisClient::hmincrBy(std::string_view key, const IntHash& steps) {
    const auto file = fileOf(key);
    Hash hash = hgetAll(key);
    IntHash changed;
    for (const auto& [field, step] : steps) {
        const std::string name = std::to_string(field);
        std::string* old = hash.Find(name);
        // Only fields already in the hash are raised. With "1,10" stored, steps of 5 for field 1
        // and 1 for field 9 store 15 for field 1, add no field 9 and return just field 1.
        if (!old) continue;
        std::int32_t current = 0;
        try {
            current = ConvertUtils::toInt(AnyValue{*old});
        } catch (const std::exception&) {
            throw RedisError("field " + name + " of \"" + std::string(key) + "\" is not a number: \"" + *old + "\"");
        }
        std::int32_t sum = 0;
        // The sum must fit 32 bits, unlike the 64-bit hincrBy. A throw here also drops the steps
        // already applied, since they exist only in memory until the write after the loop.
        if (__builtin_add_overflow(current, step, &sum))
            throw RedisError("field " + name + " of \"" + std::string(key) + "\" would overflow");
        *old = std::to_string(sum);
        changed.Set(field, sum);
    }
    // Written even when no field matched.
    writeFile(file, FormatHash(hash));
    return changed;
}

IntHash RedisClient::hmresetBy(std::string_view key, const IntHash& fields) {
    const auto file = fileOf(key);
    Hash hash = hgetAll(key);
    IntHash changed;
    for (const auto& [field, unused] : fields) {
        (void)unused;
        // The old value is not parsed, so a field holding text that is not a number can be reset
        // too; missing fields are skipped, not created.
        std::string* old = hash.Find(std::to_string(field));
        if (!old) continue;
        *old = "0";
        changed.Set(field, 0);
    }
    writeFile(file, FormatHash(hash));
    return changed;
}

}  // namespace Brask::Utility
