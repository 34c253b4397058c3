/*
 * Holds the logic of several popups along with the settings, link and timer helpers they use. Each
 * Show creates its popup from a template by name and then stores the caller's callbacks in it; the
 * click handlers check IsClosing first, so a second tap does nothing. Most handlers pass a copy of
 * the callback to Close, while the pause popup runs its callback before closing. Delayed and ad
 * callbacks check a NodeRef before they touch the popup, because its node may be gone by then.
 * Stored options go through Settings, and the sound options through a replaceable ISoundSettings.
 */
#include <cctype>
#include <cstdio>

#include "board_view/ResourcesController.h"
#include "engine/Settings.h"
#include "engine/services/Platform.h"
#include "gameplay/GameplaySeams.h"
#include "player/Constant.h"
#include "player/PlayerManager.h"
#include "screens/LevelPopups.h"
#include "screens/PopupKit.h"
#include "services/MessageEventSystem.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

using Gameplay::GameplayServices;

namespace {
PlayerManager& Player() { return PlayerManager::Instance(); }
}  // namespace

// ---- settings and links -----------------------------------------------------------------

bool AutoZoomConfig::AutoZoom() { return Settings::Instance().GetInt("AUTOZOOM", 1) == 1; }

// Stored as 1 or 0. AutoZoom reads a missing key as 1, so auto zoom is on until the player turns
// it off.
void AutoZoomConfig::SetAutoZoom(bool on) {
    Settings::Instance().SetInt("AUTOZOOM", on ? 1 : 0);
    Settings::Instance().Save();
}

std::string MailUtils::FeedbackAddress() {
    return Settings::Instance().GetString("FeedbackEmail", "feedback@tarnwick.games");
}

// Works in two passes: form encoding first, then each "+" becomes "%20". For example "a+b c" turns
// into "a%2Bb+c" and then "a%2Bb%20c".
std::string MailUtils::MyEscapeURL(const std::string& url) {
    // Form encoding: letters, digits and "-_.*" stay, a space is "+", the rest %XX.
    std::string form;
    // The bytes must be unsigned: isalnum is undefined for negative values, and %02X would print a
    // sign-extended number. A multi-byte UTF-8 character comes out as one %XX per byte.
    for (unsigned char c : url) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            // Exactly enough for "%", two hex digits and the closing zero.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            form += buf;
        }
    }
    std::string out;
    // Safe to replace blindly, since a plus sign in the input is already "%2B" and each "+" left
    // stands for a space.
    for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string MailUtils::MailLink(const std::string& email, const std::string& subject) {
    // Only the subject is escaped; the address goes into the link as given.
    return "mailto:" + email + "?subject=" + MyEscapeURL(subject);
}

void MailUtils::SendEmail(const std::string& email, const std::string& subject) {
    LinkOpener::Open(MailLink(email, subject));
}

void LinkOpener::Open(const std::string& url) {
    // A handler set in open takes the link in place of the platform call.
    if (open) {
        open(url);
        return;
    }
    engine::services::OpenURL(url);
}

// ---- LosePopup --------------------------------------------------------------------------

LosePopup* LosePopup::Show(Node* parent, std::function<void()> retry, std::function<void()> close) {
    auto* p = ShowPopup<LosePopup>("LosePopup", parent);
    if (!p) return nullptr;
    p->onRetry = std::move(retry);
    p->onClose = std::move(close);
    return p;
}

void LosePopup::Init() {
    if (!heartImg) return;
    // The heart starts full, stays so for half a second and then drains to empty in another half.
    heartImg->SetFillAmount(1);
    Image* heart = heartImg;
    // The popup can be closed during the delay, so the ref is tested before the raw heart pointer
    // is used. The fill is also tied to the node through SetTarget.
    NodeRef ref = heart->GetNode()->Ref();
    After(0.5f, [heart, ref] {
        if (ref) heart->FillTo(0, 0.5f)->SetTarget(ref.Get());
    });
}

void LosePopup::OnRetryBtnClick() {
    if (IsClosing()) return;
    // The callback is copied into the lambda, so running it doesn't depend on the popup's own
    // fields still being there.
    Close([retry = onRetry] {
        if (retry) retry();
    });
    // These calls stand outside the callback given to Close, so the ads are requested even if no
    // retry callback was passed.
    GameplayServices::Ads().ShowBanner(false);
    GameplayServices::Ads().ShowInterstitialAds();
}

void LosePopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    Close([close = onClose] {
        if (close) close();
    });
    GameplayServices::Ads().ShowBanner(false);
    GameplayServices::Ads().ShowInterstitialAds();
}

// ---- OutOfHeartPopup --------------------------------------------------------------------

OutOfHeartPopup* OutOfHeartPopup::Show(Node* parent, std::function<void()> onBuyHeartSuccess,
                                       std::function<void()> close) {
    auto* p = ShowPopup<OutOfHeartPopup>("OutOfHeartPopup", parent);
    if (!p) return nullptr;
    p->onAddHeartSuccess = std::move(onBuyHeartSuccess);
    p->onClose = std::move(close);
    return p;
}

// Negative seconds count as 0, and the modulo keeps the minutes at two digits. 125 seconds give
// 125 / 60 = 2 and 125 % 60 = 5, shown as "02:05".
std::string OutOfHeartPopup::NextHeartText(int seconds) {
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", (seconds / 60) % 100, seconds % 60);
    return std::string("Next heart in\n") + buf;
}

void OutOfHeartPopup::Init() {
    Text* t = timeText;
    // The lambdas hold raw label pointers, so the subscriptions are kept in _disposables and must
    // end before the labels go; OnDestroy clears them.
    _disposables.push_back(Player().GetHeartSystem().RemainedSeconds.Subscribe([t](int s) {
        if (t) t->SetText(NextHeartText(s));
    }));
    Text* hearts = heartsText;
    _disposables.push_back(Player().GetHeartSystem().ReactiveHeart.Subscribe([hearts](int h) {
        if (hearts) hearts->SetText(std::to_string(h));
    }));
    if (hearts) hearts->SetText(std::to_string(Player().GetCurrentHeart()));
    if (buttonText) buttonText->SetText("Refill " + std::to_string(REFILL_PRICE) + Kit::GoldTag());
    if (refillBtn) refillBtn->AddListener([this] { OnRefill(); });
    if (watchVideoBtn) watchVideoBtn->AddListener([this] { OnWatchVideo(); });
    if (closeBtn) closeBtn->AddListener([this] { OnCloseBtnClick(); });
    Profile& profile = Player().GetProfile();
    if (!profile.tutorialFreeHeartVideoAdsDone) {
        // The one-time lesson: the question, then (with the tutorial overlay) a hand on
        // the video button on "askWatchAdsYes".
        profile.tutorialFreeHeartVideoAdsDone = true;
        // The flag is saved before the question appears, so the lesson counts as done even if the
        // popup is closed within the half second below.
        Player().SavePlayerInfo();
        NodeRef self = GetNode()->Ref();
        After(0.5f, [this, self] {
            if (!self || IsClosing()) return;
            MessageConfirmPopup::Show(
                GetNode(), "", "Do you want to watch a video to get a heart for FREE?",
                [] { MessageEventSystem::Broadcast("askWatchAdsYes"); }, nullptr, true, false);
        });
    }
}

void OutOfHeartPopup::OnDestroy() {
    // Subscriptions go first, so no heart update can reach a label while the base class tears the
    // popup down.
    _disposables.clear();
    BasicPopup::OnDestroy();
}

void OutOfHeartPopup::OnRefill() {
    if (IsClosing()) return;
    // With too little gold the popup stays open and nothing is spent, which leaves the player free
    // to choose the video.
    if (Player().GetCurrentGold() < REFILL_PRICE) {
        GameplayServices::Toaster().ShowToast("Not enough gold!");
        return;
    }
    Player().SpendGold(REFILL_PRICE);
    Player().RefillHeart();
    Close([done = onAddHeartSuccess] {
        if (done) done();
    });
}

void OutOfHeartPopup::OnWatchVideo() {
    if (IsClosing()) return;
    NodeRef self = GetNode()->Ref();
    GameplayServices::Ads().ShowVideoAds([this, self] {
        // The video may finish after the popup is gone. self has to be tested first, because
        // IsClosing already reads the popup.
        if (!self || IsClosing()) return;
        // Hearts may have refilled during the video; then none is added, but the popup still
        // closes through the success callback.
        if (!Player().isFullHeart()) Player().AddHeart(1);
        Close([done = onAddHeartSuccess] {
            if (done) done();
        });
    });
}

void OutOfHeartPopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    Close([close = onClose] {
        if (close) close();
    });
}

// ---- PausePopup -------------------------------------------------------------------------

PausePopup* PausePopup::Show(Node* parent, std::function<void()> onGiveUp, std::function<void()> onResume) {
    auto* p = ShowPopup<PausePopup>("PausePopup", parent);
    if (!p) return nullptr;
    p->_onGiveUpButtonPress = std::move(onGiveUp);
    p->_onResumeButtonPress = std::move(onResume);
    return p;
}

namespace {
// The sound settings as the sound controller stores them (the sound controller reads the
// same keys).
bool StoredMute(const char* key) { return Settings::Instance().GetInt(key, 0) == 1; }
}  // namespace

// The sound and music toggles show the mute state, so "on" means silent. Each start value is set
// before its listener is added, so opening the popup doesn't write the settings back. The
// listeners ask SoundSettings() again at each change and so reach whichever implementation is set
// at that moment.
void PausePopup::Init() {
    ISoundSettings& sound = SoundSettings();
    if (toggleSound) {
        toggleSound->SetIsOn(sound.IsMute(), false);
        toggleSound->onValueChanged.push_back([](bool on) { SoundSettings().SetMuteSound(on); });
    }
    if (toggleMusic) {
        toggleMusic->SetIsOn(sound.IsMuteMusic(), false);
        toggleMusic->onValueChanged.push_back([](bool on) { SoundSettings().SetMuteMusic(on); });
    }
    if (toggleAutoZoom) {
        toggleAutoZoom->SetIsOn(AutoZoomConfig::AutoZoom(), false);
        toggleAutoZoom->onValueChanged.push_back([](bool on) { AutoZoomConfig::SetAutoZoom(on); });
    }
}

void PausePopup::OnResumeButtonPress() {
    if (IsClosing()) return;
    // The callback runs while the popup is still open; Close follows it.
    if (_onResumeButtonPress) _onResumeButtonPress();
    Close();
}

void PausePopup::OnGiveUpButtonPress() {
    if (IsClosing()) return;
    if (_onGiveUpButtonPress) _onGiveUpButtonPress();
    Close();
}

void PausePopup::OnHelpButtonPress() {
    if (IsClosing()) return;
    // The guide opens on this popup's node, and the pause popup stays open beneath it.
    GuidePopup::Show(GetNode(), false);
}

// ---- the sound settings seam --------------------------------------------------------------

namespace {
// The fallback used when no other implementation is set. Each change is saved at once, and a
// missing key reads as not muted.
class StoredSoundSettings : public ISoundSettings {
public:
    bool IsMute() const override { return StoredMute("Mute"); }
    bool IsMuteMusic() const override { return StoredMute("MuteMusic"); }
    void SetMuteSound(bool mute) override {
        Settings::Instance().SetInt("Mute", mute ? 1 : 0);
        Settings::Instance().Save();
    }
    void SetMuteMusic(bool mute) override {
        Settings::Instance().SetInt("MuteMusic", mute ? 1 : 0);
        Settings::Instance().Save();
    }
};
StoredSoundSettings g_storedSound;
ISoundSettings* g_sound = nullptr;
}  // namespace

ISoundSettings& SoundSettings() { return g_sound ? *g_sound : g_storedSound; }
// Only the pointer is kept, so the caller owns the object and must keep it alive until another is
// set. Null brings back the stored settings.
void SetSoundSettings(ISoundSettings* settings) { g_sound = settings; }

// ---- ImageTimer -------------------------------------------------------------------------

void ImageTimer::SetTime(float seconds) {
    // Negative times become 0. Setting the time doesn't start the countdown; StartTimer does that.
    total_ = left_ = std::max(seconds, 0.0f);
    Show();
}

void ImageTimer::StartTimer() {
    running_ = true;
    SetWantsUpdate(true);
}

void ImageTimer::Update(float dt) {
    if (!running_) return;
    left_ -= dt;
    if (left_ <= 0) {
        left_ = 0;
        // The timer is stopped and redrawn before onTimeUp runs, so the callback sees a finished
        // timer and may set and start it again.
        running_ = false;
        Show();
        if (onTimeUp) onTimeUp();
        return;
    }
    Show();
}

void ImageTimer::Show() {
    // A total of 0 shows an empty fill and avoids dividing by zero.
    if (fill) fill->SetFillAmount(total_ > 0 ? left_ / total_ : 0);
    // Rounded up, so 4.2 seconds left reads "5" and "0" appears only when the time is up.
    if (secondsText) secondsText->SetText(std::to_string(static_cast<int>(std::ceil(left_))));
}

// ---- ShuffleMoreTimePopup ----------------------------------------------------------------

ShuffleMoreTimePopup* ShuffleMoreTimePopup::Show(Node* parent, ItemType type, int boughTimes,
                                                 std::function<bool(bool)> onUseItem, std::function<void()> onClose,
                                                 bool isFree) {
    auto* p = ShowPopup<ShuffleMoreTimePopup>("ShuffleMoreTimePopup", parent);
    if (!p) return nullptr;
    // Must come before SetType, which reads _isFree to choose between the free label, the owned
    // amount and the price.
    p->_isFree = isFree;
    p->SetType(type, boughTimes);
    p->onClose = std::move(onClose);
    p->onUseItem = std::move(onUseItem);
    return p;
}

void ShuffleMoreTimePopup::SetType(ItemType t, int boughtTimes) {
    type = t;
    // The item's picture (shuffle, time or bomb) and the question.
    const char* text = "No more move. Use Shuffle Item?";
    if (t == ItemType::Bomb) {
        text = "Remove tiles with bomb and keep playing!";
    } else if (t == ItemType::Time) {
        text = "Time's up. Use More Time item?";
    }
    if (ItemImage) ItemImage->SetSprite(ResourcesController::Instance().GetItemSprite(t));
    if (DescriptionText) DescriptionText->SetText(text);
    if (timeText) timeText->SetActive(t == ItemType::Time);
    // A free use shows neither amount nor price, whatever the player owns; the hand points the
    // way.
    if (_isFree) {
        if (groupAmount) groupAmount->SetActive(false);
        if (groupPrice) groupPrice->SetActive(false);
        if (freeLabel) freeLabel->SetActive(true);
        if (hand) hand->SetActive(true);
        return;
    }
    if (freeLabel) freeLabel->SetActive(false);
    if (hand) hand->SetActive(false);
    // With 2 owned the popup shows the amount "2"; with none it shows the price, which is looked
    // up by item type and earlier purchases.
    const int owned = Player().GetCurrentItemAmount(t);
    if (owned > 0) {
        if (groupAmount) groupAmount->SetActive(true);
        if (groupPrice) groupPrice->SetActive(false);
        if (ItemAmountText) ItemAmountText->SetText(std::to_string(owned));
    } else {
        if (groupAmount) groupAmount->SetActive(false);
        if (groupPrice) groupPrice->SetActive(true);
        if (ItemPrice) ItemPrice->SetText(std::to_string(Constant::GetIngameItemPrice(t, boughtTimes)));
    }
}

void ShuffleMoreTimePopup::Init() {
    if (!Timer) return;
    // Running out of time is the same as pressing close, so onClose runs in both cases.
    Timer->onTimeUp = [this] { OnCloseBtnClick(); };
    if (!_isFree) {
        Timer->SetTime(COUNTDOWN_SECONDS);
        Timer->StartTimer();
    } else {
        // A free offer has no time limit: the timer shows its full time, dimmed where it has a
        // CanvasGroup, and is never started here.
        Timer->SetTime(COUNTDOWN_SECONDS);
        if (auto* group = Timer->GetNode()->Get<CanvasGroup>()) group->SetAlpha(0.5f);
    }
}

void ShuffleMoreTimePopup::OnUseItem() {
    if (IsClosing()) return;
    // onUseItem reports whether the item was used. On false the popup stays open and a running
    // countdown goes on.
    if (onUseItem && onUseItem(_isFree)) {
        if (Timer) Timer->StopTimer();
        Close();
    }
}

void ShuffleMoreTimePopup::OnCloseBtnClick() {
    if (IsClosing()) return;
    // Stopped so that the countdown can't run out while the popup is closing.
    if (Timer) Timer->StopTimer();
    if (hand) hand->SetActive(false);
    Close([close = onClose] {
        if (close) close();
    });
}

// ---- RatePopup --------------------------------------------------------------------------

std::string RatePopup::StoreLink() { return "market://details?id=com.tarnwick.mahjong"; }

RatePopup* RatePopup::Show(Node* parent) { return ShowPopup<RatePopup>("RatePopup", parent); }

void RatePopup::OnYesClick() {
    if (IsClosing()) return;
    Close([] { LinkOpener::Open(StoreLink()); });
}

void RatePopup::OnNoClick() {
    if (IsClosing()) return;
    // The follow-up question is shown from the Close callback, so it hangs on the parent rather
    // than on this popup's own node. If the parent is gone by then, no question is shown.
    Node* parent = GetNode()->Parent();
    NodeRef parentRef = parent ? parent->Ref() : NodeRef{};
    Close([parent, parentRef] {
        if (!parentRef) return;
        MessageConfirmPopup::Show(
            parent, "Help us improve!", "Would you let us know what we need to improve?",
            [] { MailUtils::SendEmail(MailUtils::FeedbackAddress(), "My Subject"); }, nullptr, true, false);
    });
}

}  // namespace Mahjong::Screens
