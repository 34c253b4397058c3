#include "engine/FramePacer.h"

#include <algorithm>
#include <string>

#include "utils/Log.h"

namespace engine {

void FramePacer::Configure(int asked, int displayHz, bool vsync) {
    const int display = displayHz > 0 ? displayHz : kUnknownDisplayRate;
    if (display != display_ || vsync != vsyncClaimed_) {
        vsyncIgnored_ = false;
        run_ = 0;
    }
    asked_ = asked;
    display_ = display;
    vsyncClaimed_ = vsync;
}

double FramePacer::SleepRate() const {
    if (VsyncPaces()) return asked_ > 0 ? asked_ : 0;  // the presents wait for the display
    return asked_ > 0 ? std::min(asked_, display_) : display_;
}

double FramePacer::SleepAfter(double frameStart, double now) {
    if (VsyncPaces()) {
        // Frames that come clearly faster than the display refreshes were not held back by
        // the presents: from here on the loop keeps the pace itself.
        if (run_ == 0) runStart_ = frameStart;
        if (++run_ > kVsyncProbeFrames) {
            const double perFrame = (frameStart - runStart_) / (run_ - 1);
            if (perFrame < 0.9 / display_) {
                vsyncIgnored_ = true;
                Mahjong::Log::Info("the display's vsync does not hold the frames back: " +
                                   std::to_string(static_cast<int>(1.0 / std::max(perFrame, 1e-6))) +
                                   " frames a second; capped at " + std::to_string(display_));
            }
            run_ = 1;
            runStart_ = frameStart;
        }
    }
    const double rate = SleepRate();
    if (rate <= 0) return 0;
    return std::max(0.0, frameStart + 1.0 / rate - now);
}

}  // namespace engine
