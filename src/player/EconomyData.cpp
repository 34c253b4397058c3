/*
 * Reads the shipped JSON into shop packs, daily reward bundles and the map list, and refuses a
 * whole file at its first problem. The manager's constructor asks for each resource by path; the
 * path is joined to the data root, the text is read, and small readers check each value before it
 * is stored. Those readers carry the file's name and the position inside it down the calls, so an
 * error points at the exact entry. A failed read or check is logged and leaves the constructor as
 * a DataError. The data root is shared state and has to be set before the manager is made.
 */
#include "player/EconomyData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "utils/FileIO.h"
#include "utils/JsonInt.h"
#include "utils/Log.h"

namespace Mahjong {
namespace {

using ojson = nlohmann::ordered_json;

// 4 * 1,048,576 = 4,194,304 bytes; a text of exactly this size still passes.
constexpr std::size_t kMaxDataBytes = 4u << 20;

// Never returns, so callers use the checked value right after the call without an else branch.
[[noreturn]] void fail(std::string_view source, const std::string& problem) {
    throw DataError(std::string(source) + ": " + problem);
}

// The first parse reports failure as a discarded value instead of throwing; only then is the text
// parsed a second time.
ojson parseObject(std::string_view text, std::string_view source) {
    if (text.size() > kMaxDataBytes) fail(source, "file too large");
    ojson doc = ojson::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        // Parse again for the library's message, which names the line and column.
        try {
            const ojson again = ojson::parse(text.begin(), text.end());
            (void)again;
        } catch (const std::exception& e) {
            fail(source, std::string("not valid JSON: ") + e.what());
        }
        // Keeps a discarded document from going further should the second parse not throw.
        fail(source, "not valid JSON");
    }
    if (!doc.is_object()) fail(source, "expected a JSON object at the top");
    return doc;
}

// Negative counts pass here; a caller that cannot take them checks for itself, as the price does.
// 2147483648 is one past the upper bound and is refused, not wrapped.
std::int32_t readCount(const ojson& j, std::string_view source, const std::string& where) {
    const JsonInt n = ReadJsonInt(j, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
    if (n.fault == JsonIntFault::NotWhole) fail(source, where + " must be a whole number");
    if (!n) fail(source, where + " is out of range");
    return static_cast<std::int32_t>(n.value);
}

// An unknown item name fails the file instead of being skipped. An empty object gives an empty
// bundle, which a daily reward may be but a pack may not.
ItemBundle readBundle(const ojson& j, std::string_view source, const std::string& where) {
    if (!j.is_object()) fail(source, where + " must be an object of item names and counts");
    ItemBundle bundle;
    // The ordered JSON type walks the keys as the file lists them; a plain nlohmann::json would
    // sort them and could change which entry comes first.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto type = ParseItemType(it.key());
        if (!type) fail(source, where + ": unknown item type \"" + it.key() + "\"");
        bundle.Set(*type, readCount(it.value(), source, where + "." + it.key()));
    }
    return bundle;
}

// The reference points into obj, so the parsed document must outlive it; callers hold the document
// in a local.
const ojson& member(const ojson& obj, const char* key, std::string_view source, const std::string& where) {
    const auto it = obj.find(key);
    if (it == obj.end()) fail(source, where + " has no \"" + key + "\"");
    return *it;
}

std::string readText(const ojson& j, std::string_view source, const std::string& where) {
    if (!j.is_string()) fail(source, where + " must be a text");
    return j.get<std::string>();
}

// All five members are required: the defaults of ItemsPack never stand in for a missing one.
ItemsPack readPack(const ojson& j, std::string_view source, const std::string& where) {
    if (!j.is_object()) fail(source, where + " must be an object");
    ItemsPack pack;
    pack.Price = readCount(member(j, "Price", source, where), source, where + ".Price");
    if (pack.Price < 0) fail(source, where + ".Price must not be negative");
    const ojson& video = member(j, "IsVideoReward", source, where);
    if (!video.is_boolean()) fail(source, where + ".IsVideoReward must be true or false");
    pack.IsVideoReward = video.get<bool>();
    pack.Contents = readBundle(member(j, "Contents", source, where), source, where + ".Contents");
    // IsPackOf takes the kind from the first entry, so a pack without entries would match no kind.
    if (pack.Contents.Empty()) fail(source, where + ".Contents is empty");
    pack.Name = readText(member(j, "Name", source, where), source, where + ".Name");
    pack.LongName = readText(member(j, "LongName", source, where), source, where + ".LongName");
    return pack;
}

// The key also starts the position text: a bad price in the second pack is reported at
// "shopItems[1].Price". An empty list is accepted.
std::vector<ItemsPack> readPacks(const ojson& doc, const char* key, std::string_view source) {
    const ojson& list = member(doc, key, source, "the file");
    if (!list.is_array()) fail(source, std::string("\"") + key + "\" must be a list of packs");
    std::vector<ItemsPack> packs;
    for (std::size_t i = 0; i < list.size(); ++i)
        packs.push_back(readPack(list[i], source, std::string(key) + "[" + std::to_string(i) + "]"));
    return packs;
}

// Built at the first call, so the root can be set or read even while other static objects are
// still being constructed.
std::filesystem::path& dataRoot() {
    static std::filesystem::path root = "data";
    return root;
}

}  // namespace

template <typename T>
T DataText<T>::ParseData(std::string_view resourcePath) {
    const auto file = DataManager::ResourceFile(resourcePath);
    try {
        std::string error;
        const auto text = FileIO::ReadFile(file, FileIO::MAX_DATA_FILE_BYTES, &error);
        // Thrown inside the try on purpose: an unreadable file and bad contents share the one log
        // line below.
        if (!text) throw DataError(file.string() + ": " + error);
        return T::FromJsonText(*text, file.string());
    } catch (const DataError& e) {
        Log::Error(std::string("data file does not read: ") + e.what());
        throw;
    }
}

// The template's body is visible only in this source file, so each data type needs its
// instantiation here or its ParseData does not link.
template struct DataText<ShopData>;
template struct DataText<DailyRewardData>;

ShopData ShopData::FromJsonText(std::string_view text, std::string_view source) {
    const ojson doc = parseObject(text, source);
    ShopData data;
    data.shopItems = readPacks(doc, "shopItems", source);
    data.shopHeart = readPacks(doc, "shopHeart", source);
    return data;
}

DailyRewardData DailyRewardData::FromJsonText(std::string_view text, std::string_view source) {
    const ojson doc = parseObject(text, source);
    const ojson& list = member(doc, "rewardsList", source, "the file");
    if (!list.is_array()) fail(source, "\"rewardsList\" must be a list of bundles");
    // The streak's day picks the reward by position, 0 for day 1, so a shorter list would leave a
    // day without one.
    if (list.size() != DAYS)
        fail(source, "\"rewardsList\" must hold " + std::to_string(DAYS) + " daily rewards, found " +
                         std::to_string(list.size()));
    DailyRewardData data;
    for (std::size_t i = 0; i < list.size(); ++i)
        data.rewardsList.push_back(readBundle(list[i], source, "rewardsList[" + std::to_string(i) + "]"));
    return data;
}

// Changes only later lookups; a manager already made keeps the data it read.
void DataManager::SetDataRoot(std::filesystem::path root) { dataRoot() = std::move(root); }
const std::filesystem::path& DataManager::DataRoot() { return dataRoot(); }

std::filesystem::path DataManager::ResourceFile(std::string_view resourcePath) {
    return dataRoot() / (std::string(resourcePath) + ".json");
}

namespace {
// MapInfos::ParseJson hands back its error as a value, so each failure is logged and turned into a
// DataError here instead of by ParseData.
Gameplay::Data::MapInfos readMapInfos() {
    const auto file = DataManager::ResourceFile(DataManager::MAP_INFOS_PATH);
    std::string error;
    const auto text = FileIO::ReadFile(file, FileIO::MAX_DATA_FILE_BYTES, &error);
    if (!text) {
        Log::Error("data file does not read: " + file.string() + ": " + error);
        throw DataError(file.string() + ": " + error);
    }
    auto infos = Gameplay::Data::MapInfos::ParseJson(*text, file.string());
    if (!infos) {
        Log::Error("data file does not read: " + infos.error().Message());
        throw DataError(infos.error().Message());
    }
    if (infos->infos.empty()) {
        Log::Error("data file does not read: " + file.string() + ": the map list is empty");
        throw DataError(file.string() + ": the map list is empty");
    }
    // Moves the list out of the result wrapper; returning *infos alone would copy it.
    return std::move(*infos);
}
}  // namespace

std::vector<std::int32_t> DataManager::MapUnlockLevels() const {
    std::vector<std::int32_t> levels;
    levels.reserve(mapInfos.infos.size());
    for (const auto& info : mapInfos.infos) levels.push_back(info.levelUnlock);
    return levels;
}

// Members are read in the order the class declares them, and the first failure throws before the
// later files are opened.
DataManager::DataManager()
    : Shop(ShopData::ParseData(SHOP_PATH)),
      DailyRewards(DailyRewardData::ParseData(DAILY_REWARD_PATH)),
      mapInfos(readMapInfos()) {}

}  // namespace Mahjong
