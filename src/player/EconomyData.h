#pragma once
// The shipped data files read once at start by the data manager: the shop's packs
// ("Data/shop_data"), the seven daily rewards ("Data/daily_reward_data") and the list of
// maps ("Data/MapData/infos", with the level that unlocks each map).
//
// The shop file:          {"shopItems":[PACK...], "shopHeart":[PACK...]}
// A pack:                 {"Price":300, "IsVideoReward":false, "Contents":{"AddHeart":3},
//                          "Name":"+3 Hearts", "LongName":"3 extra hearts"}
// The daily reward file:  {"rewardsList":[BUNDLE x 7]}, day 1 first
// A bundle:               {"Gold":50, "Hint":1}: item type names to counts, granted in file order
//
// A shipped file that is missing or does not read is an error of the game: it is logged
// with the file's name and the problem, and thrown as a DataError.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "board/MapData.h"
#include "utils/ItemBundle.h"
#include "utils/SingleInstance.h"

namespace Mahjong {

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ItemsPack {
    std::int32_t Price = 0;
    bool IsVideoReward = false;
    ItemBundle Contents;
    std::string Name;
    std::string LongName;

    // A pack is of the kind of its first entry (a refill pack, an extra-hearts pack ...).
    bool IsPackOf(ItemType kind) const { return !Contents.Empty() && Contents.Entries().front().first == kind; }
    bool operator==(const ItemsPack&) const = default;
};

// Loads a shipped text resource by path ("Data/shop_data" is "<data root>/Data/shop_data.json")
// and reads it into T with T::FromJsonText.
template <typename T>
struct DataText {
    static T ParseData(std::string_view resourcePath);
};

struct ShopData : DataText<ShopData> {
    std::vector<ItemsPack> shopItems;
    std::vector<ItemsPack> shopHeart;

    // `source` names the file in the error.
    static ShopData FromJsonText(std::string_view text, std::string_view source);
};

struct DailyRewardData : DataText<DailyRewardData> {
    static constexpr std::size_t DAYS = 7;
    std::vector<ItemBundle> rewardsList;

    static DailyRewardData FromJsonText(std::string_view text, std::string_view source);
};

class DataManager : public SingleInstance<DataManager, WhenMissing::MakeOnFirstUse> {
public:
    static constexpr std::string_view SHOP_PATH = "Data/shop_data";
    static constexpr std::string_view DAILY_REWARD_PATH = "Data/daily_reward_data";
    static constexpr std::string_view MAP_INFOS_PATH = "Data/MapData/infos";

    // The folder that holds the shipped resources ("data" of the game).
    static void SetDataRoot(std::filesystem::path root);
    static const std::filesystem::path& DataRoot();
    static std::filesystem::path ResourceFile(std::string_view resourcePath);
    // Instance(): made on first use, reading the data files; throws DataError (and no
    // manager is kept) when one of them does not read.

    DataManager();

    ShopData Shop;
    DailyRewardData DailyRewards;
    Gameplay::Data::MapInfos mapInfos;

    // The unlock threshold of every map of the list, in list order (the position is the
    // map id, whatever the entry's own id says).
    std::vector<std::int32_t> MapUnlockLevels() const;

private:
    friend class SingleInstance<DataManager, WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<DataManager> MakeInstance() { return std::make_unique<DataManager>(); }
};

}  // namespace Mahjong
