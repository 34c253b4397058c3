// The loop never draws faster than the display refreshes, whatever frame rate the game
// asks for: vsync paces it where the presents really wait, a sleep to the display's rate
// (60 when unknown) does otherwise. Checked on the pacer's own sums and through the real
// loop on a clock that only moves when the loop sleeps or presents.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "EngineFixture.h"
#include "engine/FramePacer.h"

namespace enginetest {
namespace {

using namespace engine;

TEST(FramePacer, SleepsToTheSlowerOfTheAskedRateAndTheDisplay) {
    struct Case {
        const char* what;
        int asked, displayHz;
        bool vsync;
        double rate;  // what the loop's own sleep holds it to
    };
    const Case cases[] = {
        {"200 asked, display unknown: 60", 200, 0, false, 60},
        {"200 asked on a 144 Hz display", 200, 144, false, 144},
        {"30 asked on a 60 Hz display", 30, 60, false, 30},
        {"nothing asked: the display's rate", 0, 75, false, 75},
        {"vsync paces, the sleep keeps to what is asked", 200, 60, true, 200},
        {"vsync and nothing asked: no sleep", 0, 60, true, 0},
        {"vsync and a slower rate asked", 30, 60, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacer pacer;
        pacer.Configure(c.asked, c.displayHz, c.vsync);
        EXPECT_DOUBLE_EQ(pacer.SleepRate(), c.rate);
        // A frame that took 2 ms sleeps the rest of its period.
        const double expected = c.rate > 0 ? 1.0 / c.rate - 0.002 : 0;
        EXPECT_NEAR(pacer.SleepAfter(10.0, 10.002), expected, 1e-9);
        // A frame longer than its period does not sleep.
        EXPECT_EQ(pacer.SleepAfter(20.0, 20.5), 0);
    }
}

// Frames started every `interval` seconds, with vsync claimed on a 60 Hz display.
bool VsyncTrustedAfter(FramePacer& pacer, double interval, int frames, int interruptEvery = 0) {
    pacer.Configure(200, 60, true);
    double t = 0;
    for (int i = 0; i < frames; ++i) {
        if (interruptEvery > 0 && i % interruptEvery == 0) pacer.Interrupted();
        pacer.SleepAfter(t, t + 0.001);
        t += interval;
    }
    return pacer.VsyncPaces();
}

TEST(FramePacer, TakesThePaceOverWhenVsyncDoesNotHoldTheFramesBack) {
    FramePacer ignored;
    EXPECT_FALSE(VsyncTrustedAfter(ignored, 0.005, 40)) << "200 frames a second on a 60 Hz display";
    EXPECT_NEAR(ignored.SleepAfter(5.0, 5.002), 1.0 / 60 - 0.002, 1e-9);

    FramePacer honoured;
    EXPECT_TRUE(VsyncTrustedAfter(honoured, 1.0 / 60, 300)) << "frames at the display's rate";
    EXPECT_NEAR(honoured.SleepAfter(5.0, 5.002), 1.0 / 200 - 0.002, 1e-9);
    FramePacer slightlySlowDisplay;  // 59.94 Hz reported as 60
    EXPECT_TRUE(VsyncTrustedAfter(slightlySlowDisplay, 1.0 / 59.94, 300));

    // Frames separated by sleeps with nothing to animate are not a run.
    FramePacer interrupted;
    EXPECT_TRUE(VsyncTrustedAfter(interrupted, 0.005, 300, 10));

    // Another display (or renderer) is given its own chance.
    ignored.Configure(200, 120, true);
    EXPECT_TRUE(ignored.VsyncPaces());
    EXPECT_EQ(ignored.SleepRate(), 200);
}

// A window on a clock of its own: time moves only when the loop sleeps and, where the
// display's vsync is simulated, when a present waits for the next refresh.
class PacedClock final : public Platform {
public:
    PacedClock(std::unique_ptr<Platform> real, int displayHz, bool vsyncClaimed, bool vsyncWaits)
        : real_(std::move(real)), renderer_(*this), hz_(displayHz), claimed_(vsyncClaimed), waits_(vsyncWaits) {}
    RenderBackend& Renderer() override { return renderer_; }
    double Now() const override { return now_; }
    void PollEvents(std::vector<InputEvent>& out) override { real_->PollEvents(out); }
    void WaitForEvents(double timeout) override { now_ += timeout > 0 ? timeout : 0; }
    void Sleep(double seconds) override { now_ += seconds > 0 ? seconds : 0; }
    void Wake() override {}
    std::filesystem::path PersistentDataPath() const override { return real_->PersistentDataPath(); }
    std::filesystem::path BasePath() const override { return real_->BasePath(); }
    void StartTextInput() override {}
    void StopTextInput() override {}
    bool Headless() const override { return false; }  // a window: paced in real time
    int DisplayRefreshRate() const override { return hz_; }
    bool PresentWaitsForDisplay() const override { return claimed_; }

    int presents = 0;

private:
    // The real renderer, with presents that cost 1 ms and may wait for the next refresh.
    class Presenter final : public RenderBackend {
    public:
        explicit Presenter(PacedClock& clock) : c_(clock) {}
        RenderBackend& R() { return c_.real_->Renderer(); }
        std::string Name() const override { return c_.real_->Renderer().Name(); }
        RectI OutputSize() const override { return c_.real_->Renderer().OutputSize(); }
        std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& f, std::string* e) override {
            return R().LoadTexture(f, e);
        }
        std::shared_ptr<Texture> CreateTexture(int w, int h, const std::vector<std::uint32_t>& px) override {
            return R().CreateTexture(w, h, px);
        }
        std::shared_ptr<Font> LoadFont(const std::filesystem::path& f, int px, std::string* e) override {
            return R().LoadFont(f, px, e);
        }
        std::shared_ptr<Texture> RenderText(Font& f, std::string_view s, int wrap, TextAlign a) override {
            return R().RenderText(f, s, wrap, a);
        }
        void Begin(Color clear) override { R().Begin(clear); }
        void SetClip(const RectI* clip) override { R().SetClip(clip); }
        void FillRect(const Rect& r, Color col) override { R().FillRect(r, col); }
        void Draw(Texture& t, const Rect& s, const Rect& d, float deg, Vec2 ctr, bool fx, bool fy,
                  Color tint) override {
            R().Draw(t, s, d, deg, ctr, fx, fy, tint);
        }
        bool ReadPixels(std::vector<std::uint32_t>& px, int& w, int& h) override { return R().ReadPixels(px, w, h); }
        bool SavePng(const std::filesystem::path& f, std::string* e) override { return R().SavePng(f, e); }
        void Present() override {
            R().Present();
            ++c_.presents;
            c_.now_ += 0.001;
            if (c_.waits_) {
                const double period = 1.0 / c_.hz_;
                c_.now_ = std::ceil(c_.now_ / period - 1e-9) * period;
            }
        }

    private:
        PacedClock& c_;
    };

    std::unique_ptr<Platform> real_;
    Presenter renderer_;
    double now_ = 0;
    int hz_;
    bool claimed_, waits_;
};

// Something moves on every frame, so the loop never sleeps for input.
class Spinner final : public Behaviour {
public:
    void Update(float dt) override { GetNode()->SetLocalPosition({GetNode()->LocalPosition().x + dt, 0, 0}); }
};

class PacedLoopTest : public EngineTest {
protected:
    // Frames presented in `seconds` of the clock, the game asking for 200 a second.
    int PresentsIn(double seconds, int displayHz, bool vsyncClaimed, bool vsyncWaits) {
        PacedClock* clock = nullptr;
        wrapPlatform_ = [&](std::unique_ptr<Platform> p) {
            auto c = std::make_unique<PacedClock>(std::move(p), displayHz, vsyncClaimed, vsyncWaits);
            clock = c.get();
            return std::unique_ptr<Platform>(std::move(c));
        };
        StartEngine(0);  // real time: no fixed step
        Node::Create("cam")->AddBehaviour<Camera>();
        Node::Create("spinner")->AddBehaviour<Spinner>();
        game().SetTargetFrameRate(200);
        RunOptions run;
        run.maxSeconds = seconds;
        EXPECT_EQ(game().Run(run), 0);
        return clock->presents;
    }
};

TEST_F(PacedLoopTest, WithoutVsyncTheLoopKeepsToTheDisplaysRate) {
    EXPECT_NEAR(PresentsIn(2.0, 60, false, false), 120, 3);
    EXPECT_NEAR(PresentsIn(2.0, 0, false, false), 120, 3) << "unknown display: 60 a second";
    EXPECT_NEAR(PresentsIn(2.0, 144, false, false), 288, 4);
}

TEST_F(PacedLoopTest, VsyncThatWaitsPacesTheFrames) {
    EXPECT_NEAR(PresentsIn(2.0, 60, true, true), 120, 3);
    EXPECT_TRUE(game().Pacer().VsyncPaces());
}

TEST_F(PacedLoopTest, VsyncClaimedButNotWaitingIsCaughtAndCapped) {
    // Asked for 200 a second with nothing holding the presents back, the loop would draw
    // 400 frames in 2 s; it notices within its probe (a 200th of a second a frame) and
    // keeps to 60 a second after.
    const int presents = PresentsIn(2.0, 60, true, false);
    EXPECT_LE(presents, 120 + FramePacer::kVsyncProbeFrames);
    EXPECT_GE(presents, 117);
    EXPECT_FALSE(game().Pacer().VsyncPaces());
}

}  // namespace
}  // namespace enginetest
