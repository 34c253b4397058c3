#pragma once
// How often the loop draws in real time. The game asks for a frame rate (the start scene
// asks for 200 a second), but a frame the display cannot show only spends the battery:
// frames never come faster than the display refreshes. Where the renderer waits for the
// display at each present (vsync), that wait paces the frames; otherwise, or when the
// presents turn out not to wait after all (some drivers accept vsync and ignore it), the
// loop sleeps to the display's rate, 60 a second when the display does not say.
//
// Headless and fixed-step runs are not paced: they step as fast as the machine allows.

namespace engine {

class FramePacer {
public:
    static constexpr int kUnknownDisplayRate = 60;
    // Frames in a row watched before deciding that vsync does not hold the frames back.
    static constexpr int kVsyncProbeFrames = 30;

    // asked: frames a second the game asks for (0 or less: as many as the display shows);
    // displayHz: the display's refresh rate (0 or less when unknown); vsync: the renderer
    // says its presents wait for the display. Keeps what it learnt about vsync unless the
    // display or the renderer's claim changed.
    void Configure(int asked, int displayHz, bool vsync);

    // How long the loop sleeps after a frame that started at frameStart when it is now.
    double SleepAfter(double frameStart, double now);
    // The loop slept with nothing to animate: the frames that follow start a new run.
    void Interrupted() { run_ = 0; }

    // The frame rate the loop's own sleep holds it to: the display's where vsync does not
    // pace the frames, the rate asked where it does (0: no sleep).
    double SleepRate() const;
    int DisplayRate() const { return display_; }
    // The renderer's presents wait for the display, as far as the frames seen tell.
    bool VsyncPaces() const { return vsyncClaimed_ && !vsyncIgnored_; }

private:
    int asked_ = 60;
    int display_ = kUnknownDisplayRate;
    bool vsyncClaimed_ = false;
    bool vsyncIgnored_ = false;
    // The current run of frames without a sleep between them, for the vsync probe.
    int run_ = 0;
    double runStart_ = 0;
};

}  // namespace engine
