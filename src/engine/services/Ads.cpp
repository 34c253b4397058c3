/*
 * Keeps the reward of a rewarded video until it is earned, and draws the house adverts as canvases
 * over the game. ShowRewardedVideo stores the reward, then Present builds the overlay whose
 * countdown, on reaching zero, calls CountdownDone; that hands the reward to the dispatcher, from
 * a separate thread where threads exist. The close button leads to Closed, which waits for that
 * thread before raising the closed event. The pending reward is shared between the threads and is
 * touched only under the mutex. A load merely sets a flag, which showing an interstitial or a
 * video uses up.
 */
#include "engine/services/Ads.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Widgets.h"
#include "utils/Log.h"

namespace engine::services {

std::unique_ptr<AdService> AdService::MakeStandIn() { return std::make_unique<HouseAdService>(); }

bool AdService::ShowRewardedVideo(std::function<void()> reward) {
    if (!IsRewardedVideoLoaded()) return false;
    {
        // The reward is stored before the video is presented, so a report can find it however soon
        // it comes. The lock ends before PresentRewardedVideo, which is a virtual call and may
        // lead back into this class.
        std::lock_guard<std::mutex> lock(mutex_);
        pending_reward_ = std::move(reward);
    }
    PresentRewardedVideo();
    return true;
}

void AdService::ReportRewardEarned() {
    // The reward is moved to a local under the lock and used after it is released, so a callback
    // may call ShowRewardedVideo without deadlocking on the non-recursive mutex.
    std::function<void()> reward;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        reward = std::move(pending_reward_);
        // A moved-from std::function has an unspecified state; setting it to null makes sure a
        // second report finds no reward.
        pending_reward_ = nullptr;
    }
    if (onUserEarnedReward) onUserEarnedReward();
    if (reward) Dispatcher::Instance().Post(std::move(reward));
}

// After a fully watched video ReportRewardEarned has already taken the reward out, so the clearing
// here affects only one that was not earned. The earned report must therefore have finished before
// this is called.
void AdService::ReportRewardedVideoClosed() {
    {
        // A video closed before its end takes its reward with it.
        std::lock_guard<std::mutex> lock(mutex_);
        pending_reward_ = nullptr;
    }
    if (onRewardedVideoClosed) onRewardedVideoClosed();
}

// ---- the house adverts

// Counts the overlay down on real time (the game may be paused behind it).
class HouseAdOverlay : public Behaviour {
public:
    HouseAdOverlay(HouseAdService* service, bool video, float seconds)
        : service_(service), video_(video), left_(seconds) {}
    void Update(float) override {
        // Together with SetWantsUpdate below, this keeps CountdownDone to one call per overlay.
        if (done_) return;
        left_ -= Engine::Instance().UnscaledDeltaTime();
        Show();
        if (left_ <= 0) {
            done_ = true;
            SetWantsUpdate(false);
            service_->CountdownDone(video_);
        }
    }
    void Show() {
        if (label) {
            // Adding 0.999 before the cut to int rounds up: 2.1 seconds left shows 3, exactly 2.0
            // shows 2, and 0 appears only in about the last millisecond.
            const int s = left_ > 0 ? int(left_ + 0.999f) : 0;
            label->SetText(video_ ? (s > 0 ? "Reward in " + std::to_string(s) : "Reward earned!")
                                  : (s > 0 ? "Continue in " + std::to_string(s) : "Tap X to continue"));
        }
    }
    float left() const { return left_ > 0 ? left_ : 0; }
    bool done() const { return done_; }
    // Set by Present after the overlay is built; until then Show does nothing.
    ui::Text* label = nullptr;

private:
    HouseAdService* service_;
    bool video_;
    float left_;
    bool done_ = false;
};

HouseAdService::HouseAdService() : HouseAdService(Config{}) {}
HouseAdService::HouseAdService(Config config) : config_(config) {}

// The thread is joined first because it uses this object, and destroying a std::thread that is
// still joinable ends the program. The nodes are destroyed because the overlay and its close
// button hold a raw pointer to this service. Without an engine the nodes are left alone.
HouseAdService::~HouseAdService() {
    if (reporter_.joinable()) reporter_.join();
    if (Engine::HasInstance()) {
        if (Node* n = overlay_.Get()) n->Destroy();
        if (Node* n = banner_.Get()) n->Destroy();
    }
}

// Asked at each load, so a changed setting takes effect with the next load and leaves an advert
// already loaded as it is.
bool HouseAdService::NoFill() const {
    if (config_.noFill) return true;
    return Engine::HasInstance() && Engine::Instance().GetSettings().GetInt("HouseAdsNoFill", 0) == 1;
}

void HouseAdService::LoadBanner(const std::string& unitId) {
    banner_loaded_ = !NoFill();
    Mahjong::Log::Info("house banner " + unitId + (banner_loaded_ ? " loaded" : ": no fill"));
}

void HouseAdService::LoadInterstitial(const std::string& unitId) {
    interstitial_loaded_ = !NoFill();
    Mahjong::Log::Info("house interstitial " + unitId + (interstitial_loaded_ ? " loaded" : ": no fill"));
}

void HouseAdService::LoadRewardedVideo(const std::string& unitId) {
    video_loaded_ = !NoFill();
    Mahjong::Log::Info("house rewarded video " + unitId + (video_loaded_ ? " loaded" : ": no fill"));
}

namespace {
Node* MakeCanvas(const char* name, int sortOrder) {
    Node* root = Node::Create(name);
    root->AddBehaviour<Canvas>()->sortOrder = sortOrder;
    root->SurviveSceneChanges();
    return root;
}
}  // namespace

void HouseAdService::ShowBanner() {
    // The loaded flag is not used up here, so a hidden banner can be shown again without another
    // load. A call while the banner is up changes nothing.
    if (!banner_loaded_ || banner_.Alive() || !Engine::HasInstance()) return;
    auto& res = Resources::Instance();
    // One below the overlays' order (999 against the default 1000), so a full-screen advert covers
    // the banner.
    Node* root = MakeCanvas("HouseBanner", config_.sortOrder - 1);
    Node* strip = ui::CreateNode("Strip", root);
    auto* rt = ui::RectTransform::On(strip);
    // Anchored to both bottom corners, the strip follows the screen's width, and the 170 in the
    // size delta is its height.
    rt->SetAnchors({0, 0}, {1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, 170});
    rt->SetAnchoredPosition({0, 0});
    ui::AddImage(strip, nullptr)->color = Color::Hex(0x2b1d4a, 0.96f);
    strip->AddBehaviour<ui::TouchBlocker>();
    Node* icon = ui::CreateNode("Icon", strip);
    auto* irt = ui::RectTransform::On(icon);
    irt->SetAnchors({0, 0.5f}, {0, 0.5f});
    irt->SetSize({130, 130});
    irt->SetAnchoredPosition({100, 0});
    ui::AddImage(icon, res.Load("UI/Icons", "giftBox"))->preserveAspect = true;
    Node* text = ui::CreateNode("Text", strip);
    ui::RectTransform::On(text)->Stretch(190, 10, 30, 10);
    auto* t = ui::AddText(text, "New maps every week!\nAd", 46, Color::Hex(0xfff3c4));
    t->hAlign = ui::Text::HAlign::Left;
    banner_ = root->Ref();
}

void HouseAdService::HideBanner() {
    if (Node* n = banner_.Get()) n->Destroy();
    banner_ = NodeRef();
}

bool HouseAdService::BannerShown() const { return banner_.Alive(); }

void HouseAdService::ShowInterstitial() {
    if (!interstitial_loaded_ || overlay_.Alive()) return;
    // One load pays for one showing; the next needs a new LoadInterstitial.
    interstitial_loaded_ = false;
    Present(false);
}

void HouseAdService::PresentRewardedVideo() {
    if (overlay_.Alive()) return;
    video_loaded_ = false;
    Present(true);
}

float HouseAdService::SecondsLeft() const {
    Node* n = overlay_.Get();
    if (!n) return 0;
    auto* o = n->Get<HouseAdOverlay>();
    return o ? o->left() : 0;
}

// Builds the overlay shared by both kinds of advert; video picks the texts, the picture, the
// countdown's length and what happens on closing.
void HouseAdService::Present(bool video) {
    if (!Engine::HasInstance()) return;
    auto& res = Resources::Instance();
    Node* root = MakeCanvas(video ? "HouseVideoAd" : "HouseInterstitialAd", config_.sortOrder);
    Node* back = ui::CreateNode("Backdrop", root);
    ui::RectTransform::On(back)->Stretch();
    ui::AddImage(back, nullptr)->color = Color::Hex(0x140c24, 0.94f);
    back->AddBehaviour<ui::TouchBlocker>();
    Node* panel = ui::CreateNode("Panel", root);
    ui::RectTransform::On(panel)->SetSize({900, 1100});
    ui::AddImage(panel, res.Load("UI/Widgets", "popupFrame"), ui::Image::Type::Sliced);
    Node* title = ui::CreateNode("Title", panel);
    auto* trt = ui::RectTransform::On(title);
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    // The title is anchored across the panel, so the delta of -120 makes it 900 - 120 = 780 wide.
    trt->SetSizeDelta({-120, 140});
    trt->SetAnchoredPosition({0, -70});
    auto* tt = ui::AddText(title, video ? "Watch and win!" : "Mahjong Solitaire", 72, Color::Hex(0x6b3d12));
    tt->outlineWidth = 0;
    Node* art = ui::CreateNode("Art", panel);
    ui::RectTransform::On(art)->SetSize({420, 420});
    ui::RectTransform::On(art)->SetAnchoredPosition({0, 60});
    ui::AddImage(art, res.Load("UI/Icons", video ? "videoIcon" : "giftBox"))->preserveAspect = true;
    Node* count = ui::CreateNode("Countdown", panel);
    auto* crt = ui::RectTransform::On(count);
    crt->SetAnchors({0, 0}, {1, 0});
    crt->SetPivot({0.5f, 0});
    crt->SetSizeDelta({-120, 120});
    crt->SetAnchoredPosition({0, 110});
    auto* ct = ui::AddText(count, "", 60, Color::Hex(0x3a2a1a));
    Node* close = ui::CreateButton(root, res.Load("UI/Widgets", "btnClose"), "", nullptr);
    auto* clrt = ui::RectTransform::On(close);
    clrt->SetAnchoredPosition({400, 500});
    auto* overlay = root->AddBehaviour<HouseAdOverlay>(this, video,
                                                       video ? config_.videoSeconds : config_.interstitialSeconds);
    overlay->label = ct;
    // Fills the label at once, so that it is not blank until the first Update.
    overlay->Show();
    HouseAdService* self = this;
    NodeRef rootRef = root->Ref();
    close->Get<ui::Button>()->AddListener([self, rootRef, overlay, video] {
        // The overlay pointer is valid only while the root lives, so a further tap after the root
        // is gone must stop here.
        if (!rootRef) return;
        // Read before Destroy, since the overlay belongs to the root. The button works during the
        // countdown too, and then watched is false.
        const bool watched = overlay->done();
        rootRef->Destroy();
        self->Closed(video, watched);
    });
    overlay_ = root->Ref();
    close_ = close->Ref();
    // The game's music waits while the advert plays, as it does behind an SDK's.
    auto& music = Audio::Instance().Music();
    // Remembers whether the music was playing, so that Closed does not start music that was
    // already silent before the advert.
    paused_music_ = music.IsPlaying();
    if (paused_music_) music.Pause();
}

void HouseAdService::FinishReporting() {
    // A thread can be joined only once, so this returns at once when nothing was reported or
    // Closed has already waited.
    if (reporter_.joinable()) reporter_.join();
}

void HouseAdService::CountdownDone(bool video) {
    if (!video) return;
    // An SDK reports the reward on its own thread; so does the house advert, so the game's
    // way to the main thread is the one it takes on phones.
    if (reporter_.joinable()) reporter_.join();
    if constexpr (!kHasThreads) {
        ReportRewardEarned();  // a browser build without threads reports in place
    } else {
        reporter_ = std::thread([this] { ReportRewardEarned(); });
    }
}

void HouseAdService::Closed(bool video, bool watched) {
    // The references and the music flag are reset before the closed events are raised, so a
    // listener can show the next advert straight away: ShowInterstitial refuses while overlay_ is
    // alive, and Present sets the flag anew.
    overlay_ = NodeRef();
    close_ = NodeRef();
    if (paused_music_) Audio::Instance().Music().UnPause();
    paused_music_ = false;
    // Without this wait ReportRewardedVideoClosed could clear the pending reward before the thread
    // had taken it, and a watched video would pay nothing.
    if (reporter_.joinable()) reporter_.join();  // the reward is posted before the close is
    if (video) {
        Mahjong::Log::Info(watched ? "house video watched to the end" : "house video closed early: no reward");
        ReportRewardedVideoClosed();
    } else if (onInterstitialClosed) {
        onInterstitialClosed();
    }
}

}  // namespace engine::services
