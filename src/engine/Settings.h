#pragma once
// Stored settings: small typed values (int, float, string) by key, kept in
// "settings.json" in the persistent data folder. Values change in memory; Save writes
// them at once, atomically. A damaged file is logged and read as empty, and is only
// replaced by the next Save.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "utils/SingleInstance.h"

namespace engine {

class Settings : public Mahjong::SingleInstance<Settings> {
public:
    explicit Settings(std::filesystem::path folder);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // A value stored under another type reads as the default.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value now; false (and a log line) when the file cannot be written.
    bool Save();
    bool Dirty() const { return dirty_; }
    // Reads the file again, dropping unsaved changes.
    void Reload();
    // Replaces every value with those of a settings file's text; false (values cleared,
    // the reason in *error) when it is not one. Bad entries are skipped and reported.
    bool ReadText(std::string_view text, std::string* error);
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace engine
