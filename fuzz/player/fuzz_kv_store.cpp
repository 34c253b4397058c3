// Any text in a key-value store file: the readers give a value, a hash or a RedisError,
// never a crash; a hash that was read and can be written reads back the same.

#include <cstdint>
#include <cstdlib>

#include "FuzzDir.h"
#include "player/RedisClient.h"

using namespace Brask::Utility;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const Hash hash = RedisClient::ParseHash(text);
        try {
            if (!(RedisClient::ParseHash(RedisClient::FormatHash(hash)) == hash)) std::abort();
        } catch (const RedisError&) {
            // A field or value that cannot be written (a "\r") is refused, not mangled.
        }
    } catch (const RedisError&) {
    }

    static const auto file = Mahjong::Fuzz::ScratchFile("kv");
    static RedisClient store = [] {
        RedisClient s;
        s.initDB(file.parent_path());
        return s;
    }();
    const std::string key = file.filename().string();
    Mahjong::Fuzz::PutFile(store.fileOf(key), data, size);
    (void)store.get(key);
    try {
        (void)store.hgetAll(key);
    } catch (const RedisError&) {
    }
    try {
        (void)store.hgetAllInt(key);
    } catch (const RedisError&) {
    }
    Mahjong::Fuzz::RemoveFile(file);
    // The input as a key: refused or kept inside the store's folder.
    try {
        const auto file = store.fileOf(text);
        if (file.parent_path() != store.rootPath()) std::abort();
    } catch (const RedisError&) {
    }
    return 0;
}
