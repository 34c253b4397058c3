/*
 * Keeps typed settings in a map in memory and moves them to and from one JSON file. Construction
 * goes through Reload, which reads the file and hands its text to ReadText to fill the map. The
 * getters and setters then touch just the map, and the setters raise dirty_ until Save writes the
 * whole map and lowers it again. Problems with the file end up in the log, and the getters answer
 * with the caller's fallback for what could not be read.
 */
#include "engine/Settings.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "utils/FileIO.h"
#include "utils/JsonInt.h"
#include "utils/Log.h"

namespace engine {

// The file keeps each value's type beside it, so 1 and 1.0 stay an int and a float:
//   {"Mute": {"int": 1}, "MusicVolume": {"float": 0.8}, "Name": {"string": "Ann"}}
Settings::Settings(std::filesystem::path folder) : file_(std::move(folder) / "settings.json") {
    Reload();
}

// Does not save: changes made since the last Save are lost with the object.
Settings::~Settings() = default;

// The map is emptied first, so each early return leaves no settings and nothing to save. A missing
// file is normal and not logged; the error_code form of exists reports a failed check as false
// instead of throwing.
void Settings::Reload() {
    values_.clear();
    dirty_ = false;
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::string error;
    auto text = Mahjong::FileIO::ReadFile(file_, Mahjong::FileIO::MAX_SETTINGS_FILE_BYTES, &error);
    if (!text) {
        Mahjong::Log::Error("settings " + file_.string() + ": " + error);
        return;
    }
    std::string problems;
    if (!ReadText(*text, &problems))
        Mahjong::Log::Error("settings " + file_.string() + ": " + problems + "; starting from the defaults");
    else if (!problems.empty())
        Mahjong::Log::Error("settings " + file_.string() + ": " + problems);
}

// Parsing runs with exceptions off, so malformed text comes back as a discarded value. One bad
// entry does not spoil the rest: its problem is added to a list parted by "; ", and the result is
// still true. On success *error is overwritten too, and is empty when each entry was read.
bool Settings::ReadText(std::string_view text, std::string* error) {
    values_.clear();
    dirty_ = false;
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    std::string problems;
    for (auto& [key, entry] : j.items()) {
        if (!entry.is_object() || entry.size() != 1) {
            problems += (problems.empty() ? "" : "; ") + ("\"" + key + "\" is not a typed value; ignored");
            continue;
        }
        const std::string type = entry.begin().key();
        const nlohmann::json& v = entry.begin().value();
        // The test is whether the optional holds a value, so a stored 0 counts as read. A "float"
        // may be written as a whole number, such as {"float": 1}, but 1e39 is refused because it
        // is beyond the range of float.
        if (const auto whole = type == "int" ? Mahjong::JsonIntOf<int>(v) : std::nullopt)
            values_[key] = *whole;
        else if (type == "float" && v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
            values_[key] = static_cast<float>(v.get<double>());
        else if (type == "string" && v.is_string())
            values_[key] = v.get<std::string>();
        else
            problems += (problems.empty() ? "" : "; ") + ("\"" + key + "\" has a bad value; ignored");
    }
    if (error) *error = problems;
    return true;
}

// The type must match exactly, with no conversion: a key last set with SetFloat gives the fallback
// here, although HasKey says it exists.
int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}
float Settings::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}
std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}
// Replaces the old value along with its type, and marks the settings dirty even when the value is
// the same as before.
void Settings::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void Settings::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}
void Settings::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}
bool Settings::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
// Removing a key that is not there changes nothing and leaves dirty_ alone.
void Settings::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}
void Settings::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

// The map is sorted and ordered_json keeps insertion order, so keys are written in sorted order. A
// failed create_directories is not checked by itself, as the write after it reports the failure.
// On failure dirty_ is left as it was, so a later Save can try again.
bool Settings::Save() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& [key, v] : values_) {
        if (auto* i = std::get_if<int>(&v)) j[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&v)) j[key] = {{"float", *f}};
        else j[key] = {{"string", std::get<std::string>(v)}};
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    auto result = Mahjong::FileIO::WriteFileAtomic(file_, j.dump(2) + "\n");
    if (!result) {
        Mahjong::Log::Error("settings " + file_.string() + ": cannot save: " + result.error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
