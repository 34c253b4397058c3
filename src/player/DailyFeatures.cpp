// The daily features of the player: the challenges' day change and claims, the reward
// streak and the spin's flags. Calendar days are the player's local dates.
#include <algorithm>

#include "player/DailyChallenge.h"
#include "player/EconomyData.h"
#include "player/PlayerManager.h"
#include "utils/Log.h"

namespace Mahjong {
namespace {

DateTime today() { return Clock::Now().Date(); }

}  // namespace

// ---- The reward streak on the profile.

std::int64_t Profile::DailyRewardIndex() const {
    // A streak that never started counts as endlessly old, so shouldResetDailyReward starts it
    // through the same test as an expired one.
    if (dailyRewardStartDay.IsNever()) return INT64_MAX;
    return (today() - dailyRewardStartDay.Date()).Days();
}

bool Profile::currentDateIsConsecutiveDay() const {
    const std::int64_t d = DailyRewardIndex();
    if (d == 0) return true;
    // Only the day before is looked at: on index 3 the flag at 2 decides. The range tests must
    // come first, since they keep d - 1 inside the array.
    return d >= 1 && d < DAILY_REWARD_DAYS && claimedRewardArray[static_cast<std::size_t>(d - 1)];
}

bool Profile::shouldResetDailyReward() const {
    const std::int64_t d = DailyRewardIndex();
    // The start day lies in the future when the clock was set back. The streak is then kept, and
    // CheckShowDailyReward offers nothing until the date catches up.
    if (d < 0) return false;
    return d >= DAILY_REWARD_DAYS || !currentDateIsConsecutiveDay();
}

// Start day and flags must change together, because a flag's position counts from the start day.
// Afterwards today is index 0 and unclaimed.
void Profile::resetDailyReward() {
    dailyRewardStartDay = today();
    claimedRewardArray.fill(false);
}

bool Profile::CheckShowDailyReward() const {
    const std::int64_t d = DailyRewardIndex();
    return d >= 0 && d < DAILY_REWARD_DAYS && !claimedRewardArray[static_cast<std::size_t>(d)];
}

// Marks today as claimed and returns its index, or -1 outside the streak. A day that is already
// claimed is not noticed here, so the caller checks CheckShowDailyReward first.
std::int32_t Profile::ClaimDailyReward() {
    const std::int64_t d = DailyRewardIndex();
    if (d < 0 || d >= DAILY_REWARD_DAYS) return -1;
    claimedRewardArray[static_cast<std::size_t>(d)] = true;
    return static_cast<std::int32_t>(d);
}

// ---- Challenges.

void PlayerManager::CheckAndGenerateNewChallenge() {
    const DateTime day = today();
    // Only a later date brings a new list, so a clock set back keeps the current one. Challenges
    // still unclaimed at the day change are replaced.
    if (!profile_.currentChallenges || profile_.lastTimeChallenge.Date() < day) {
        profile_.lastTimeChallenge = day;
        profile_.currentChallenges = DailyChallenge::GenerateChallenges(progress_.TotalUnlockedLevels());
    }
    checkCurrentSpin();
}

const std::vector<DailyChallengeItem>& PlayerManager::GetCurrentChallenges() {
    CheckAndGenerateNewChallenge();
    // The call above has filled the list, so it can be dereferenced. The reference leads into the
    // profile, where the next day change replaces the contents.
    return *profile_.currentChallenges;
}

std::int32_t PlayerManager::CountClaimableChallenges() {
    const auto& list = GetCurrentChallenges();
    return static_cast<std::int32_t>(std::count_if(list.begin(), list.end(), [](const DailyChallengeItem& c) {
        return !c.claimed && c.current >= c.target;
    }));
}

ItemBundle PlayerManager::ClaimChallengeReward(std::int32_t position) {
    if (!profile_.currentChallenges || position < 0 ||
        position >= static_cast<std::int32_t>(profile_.currentChallenges->size()))
        return {};
    DailyChallengeItem& challenge = (*profile_.currentChallenges)[static_cast<std::size_t>(position)];
    if (challenge.claimed) return {};
    // Set before the save below, so that the same write records the claim.
    challenge.claimed = true;
    const ItemBundle reward = DailyChallenge::GenerateRewards(challenge.tier);
    AddItemsToProfile(reward);
    SavePlayerInfo();
    return reward;
}

// ---- The reward streak.

bool PlayerManager::CheckShowDailyReward() {
    // The reset has to come first: an expired streak would otherwise never offer a reward again.
    // This means that asking can change the profile.
    if (profile_.shouldResetDailyReward()) profile_.resetDailyReward();
    return profile_.CheckShowDailyReward();
}

ItemBundle PlayerManager::ClaimDailyReward(bool watchedAds) {
    return ClaimDailyReward(watchedAds, DataManager::Instance().DailyRewards.rewardsList);
}

ItemBundle PlayerManager::ClaimDailyReward(bool watchedAds, const std::vector<ItemBundle>& rewardsList) {
    // This also resets a broken streak, so the index taken next belongs to the current one.
    if (!CheckShowDailyReward()) return {};
    const std::int32_t d = profile_.ClaimDailyReward();
    if (d < 0 || d >= static_cast<std::int32_t>(rewardsList.size())) {
        Log::Error("No daily reward for streak day " + std::to_string(d + 1));
        return {};
    }
    ItemBundle reward = rewardsList[static_cast<std::size_t>(d)];
    if (watchedAds) {
        ItemBundle doubled;
        // Doubling a count above 1073741823 would overflow, so such a count is capped at
        // INT32_MAX.
        for (const auto& [type, n] : reward) doubled.Set(type, n > INT32_MAX / 2 ? INT32_MAX : 2 * n);
        reward = std::move(doubled);
    }
    AddItemsToProfile(reward);
    SavePlayerInfo();  // the claimed day and what it gave go to disk together
    return reward;
}

// ---- The challenges page.

PlayerManager::ChallengesPage PlayerManager::GetChallengesPage() {
    ChallengesPage page;
    page.completeChallenges = CountClaimableChallenges();  // also runs the day change
    // Read after the count above, because the day change clears the spin's flags.
    page.spinPending = checkCanSpin();
    const std::int32_t unlocked = progress_.GetUnlockedLevelsOfMap(0);
    if (unlocked < LEVEL_UNLOCK_CHALLENGES) {
        page.showChallenges = false;
        page.lockText = "Daily challenges unlocks at level 12.";
        page.completeChallenges = 0;
    }
    // When both features are locked, this text replaces the one for the challenges.
    if (unlocked < LEVEL_UNLOCK_SPIN) {
        page.showSpin = false;
        page.lockText = "Daily Spin unlocks at level 6.";
        page.spinPending = false;
    }
    return page;
}

PlayerManager::SpinPress PlayerManager::PressDailySpin() {
    if (checkCanSpin()) {
        claimSpin();
        return SpinPress::Spin;
    }
    // The flag is cleared at each day change, so if it is set, today's spin has been used.
    return profile_.claimSpin ? SpinPress::ComeBackTomorrow : SpinPress::CollectAStar;
}

// PressDailySpin only uses up the spin; the prize reaches the profile through this separate call.
void PlayerManager::GrantSpinPrize(const ItemBundle& prize) {
    AddItemsToProfile(prize);
    SavePlayerInfo();
}

// ---- The spin.

void PlayerManager::checkCurrentSpin() {
    // The spin has its own date, apart from that of the challenges. A spin unlocked but not used
    // is lost when the day changes.
    const DateTime day = today();
    if (profile_.lastTimeSpin.Date() < day) {
        profile_.lastTimeSpin = day;
        profile_.unlockSpin = false;
        profile_.claimSpin = false;
    }
}

}  // namespace Mahjong
