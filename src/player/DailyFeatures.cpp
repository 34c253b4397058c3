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

// A calendar day of the save is trusted up to one day ahead of the clock (a trip west
// moves the local date back by as much); one further ahead was written while the clock
// was set wrong, and is taken as today, so a clock put right again costs no day.
constexpr std::int64_t TRUSTED_DAYS_AHEAD = 1;

bool beyondTrust(DateTime stored, DateTime day) {
    return !stored.IsNever() && (stored.Date() - day.Date()).Days() > TRUSTED_DAYS_AHEAD;
}

// The streak as it stands on a calendar day.
std::int64_t rewardIndexOn(const Profile& p, DateTime day) {
    if (p.dailyRewardStartDay.IsNever()) return INT64_MAX;
    return (day.Date() - p.dailyRewardStartDay.Date()).Days();
}

bool consecutiveOn(const Profile& p, DateTime day) {
    const std::int64_t d = rewardIndexOn(p, day);
    if (d == 0) return true;
    return d >= 1 && d < Profile::DAILY_REWARD_DAYS && p.claimedRewardArray[static_cast<std::size_t>(d - 1)];
}

bool shouldResetOn(const Profile& p, DateTime day) {
    const std::int64_t d = rewardIndexOn(p, day);
    if (d < 0) return false;
    return d >= Profile::DAILY_REWARD_DAYS || !consecutiveOn(p, day);
}

bool showOn(const Profile& p, DateTime day) {
    const std::int64_t d = rewardIndexOn(p, day);
    return d >= 0 && d < Profile::DAILY_REWARD_DAYS && !p.claimedRewardArray[static_cast<std::size_t>(d)];
}

// The days of the save too far ahead of the clock become today: the challenges' and the
// spin's days keep their list and flags as today's, and the streak moves back whole, so
// that its last claimed day is today and tomorrow goes on with the next day. Tells whether
// anything changed.
bool bringDaysBack(Profile& p, DateTime day) {
    bool changed = false;
    if (beyondTrust(p.lastTimeChallenge, day)) {
        p.lastTimeChallenge = day;
        changed = true;
    }
    if (beyondTrust(p.lastTimeSpin, day)) {
        p.lastTimeSpin = day;
        changed = true;
    }
    if (p.dailyRewardStartDay.IsNever()) return changed;
    std::int64_t last = 0;
    for (std::size_t i = 0; i < p.claimedRewardArray.size(); ++i)
        if (p.claimedRewardArray[i]) last = static_cast<std::int64_t>(i);
    const DateTime lastDay = p.dailyRewardStartDay.Date() + TimeSpan::FromDays(last);
    if (beyondTrust(lastDay, day)) {
        p.dailyRewardStartDay = day - TimeSpan::FromDays(last);
        changed = true;
    }
    return changed;
}

}  // namespace

// ---- The reward streak on the profile.

std::int64_t Profile::DailyRewardIndex() const { return rewardIndexOn(*this, today()); }

bool Profile::currentDateIsConsecutiveDay() const { return consecutiveOn(*this, today()); }

bool Profile::shouldResetDailyReward() const { return shouldResetOn(*this, today()); }

// Start day and flags must change together, because a flag's position counts from the start day.
// Afterwards today is index 0 and unclaimed.
void Profile::resetDailyReward() {
    dailyRewardStartDay = today();
    claimedRewardArray.fill(false);
}

bool Profile::CheckShowDailyReward() const { return showOn(*this, today()); }

// Marks today as claimed and returns its index, or -1 outside the streak. A day that is already
// claimed is not noticed here, so the caller checks CheckShowDailyReward first.
std::int32_t Profile::ClaimDailyReward() {
    const std::int64_t d = DailyRewardIndex();
    if (d < 0 || d >= DAILY_REWARD_DAYS) return -1;
    claimedRewardArray[static_cast<std::size_t>(d)] = true;
    return static_cast<std::int32_t>(d);
}

// ---- The days of the save and the clock.

void PlayerManager::takeBackDaysAhead(DateTime day) {
    // Saved at once: a day put right in memory only would be read wrong again at the next
    // start, and the day lost after all.
    if (bringDaysBack(profile_, day) && !folder_.empty()) SavePlayerInfo();
}

// ---- Challenges.

void PlayerManager::CheckAndGenerateNewChallenge() {
    const DateTime day = today();
    takeBackDaysAhead(day);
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
    const DateTime day = today();
    takeBackDaysAhead(day);
    if (shouldResetOn(profile_, day)) profile_.resetDailyReward();
    return showOn(profile_, day);
}

std::int64_t PlayerManager::GetDailyRewardIndexOn(DateTime day) const { return rewardIndexOn(profile_, day); }

ItemBundle PlayerManager::ClaimDailyReward(bool watchedAds) { return ClaimDailyReward(watchedAds, today()); }

ItemBundle PlayerManager::ClaimDailyReward(bool watchedAds, DateTime forDay) {
    return ClaimDailyReward(watchedAds, forDay, DataManager::Instance().DailyRewards.rewardsList);
}

ItemBundle PlayerManager::ClaimDailyReward(bool watchedAds, const std::vector<ItemBundle>& rewardsList) {
    return ClaimDailyReward(watchedAds, today(), rewardsList);
}

ItemBundle PlayerManager::ClaimDailyReward(bool watchedAds, DateTime forDay,
                                           const std::vector<ItemBundle>& rewardsList) {
    const DateTime now = today();
    takeBackDaysAhead(now);
    // The day the offer was made for, even when midnight has passed since; never a day
    // the clock cannot vouch for.
    const DateTime day = forDay.IsNever() || beyondTrust(forDay, now) ? now : forDay.Date();
    if (shouldResetOn(profile_, day)) {
        profile_.dailyRewardStartDay = day;
        profile_.claimedRewardArray.fill(false);
    }
    if (!showOn(profile_, day)) return {};
    const auto d = static_cast<std::int32_t>(rewardIndexOn(profile_, day));
    if (d >= static_cast<std::int32_t>(rewardsList.size())) {
        Log::Error("No daily reward for streak day " + std::to_string(d + 1));
        return {};
    }
    profile_.claimedRewardArray[static_cast<std::size_t>(d)] = true;
    ItemBundle reward = rewardsList[static_cast<std::size_t>(d)];
    if (watchedAds) {
        ItemBundle doubled;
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
        // Drawn now, so that the spin used and its prize reach the disk together.
        profile_.pendingSpinPrize = DailySpin::PrizeAt(DailySpin::DrawPrizePosition());
        return SpinPress::Spin;
    }
    return profile_.claimSpin ? SpinPress::ComeBackTomorrow : SpinPress::CollectAStar;
}

void PlayerManager::GrantSpinPrize(const ItemBundle& prize) {
    AddItemsToProfile(prize);
    profile_.pendingSpinPrize.Clear();
    SavePlayerInfo();
}

int PlayerManager::PendingSpinPosition() const { return DailySpin::PositionOf(profile_.pendingSpinPrize); }

void PlayerManager::grantPendingSpinPrize() {
    if (profile_.pendingSpinPrize.Empty()) return;
    Log::Info("the daily spin's prize left pending is granted");
    const ItemBundle prize = profile_.pendingSpinPrize;
    AddItemsToProfile(prize);
    profile_.pendingSpinPrize.Clear();
    if (!folder_.empty()) SavePlayerInfo();
}

// ---- The spin.

void PlayerManager::checkCurrentSpin() {
    const DateTime day = today();
    takeBackDaysAhead(day);
    if (profile_.lastTimeSpin.Date() < day) {
        profile_.lastTimeSpin = day;
        profile_.unlockSpin = false;
        profile_.claimSpin = false;
    }
}

}  // namespace Mahjong
