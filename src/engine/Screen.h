#pragma once
// The screen: the portrait design resolution the game is laid out in, and where it sits
// in the window (scaled to fit, letterboxed, centred). The engine keeps it up to date as
// the window is resized.

#include <functional>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace engine {

// How the design area meets a window of another shape: scaled to fit with bars
// (Letterbox), or, for a window taller than the design, grown in height so anchored
// layouts reach the screen's edges (ExpandHeight; the design width stays, windows wider
// than the design are still letterboxed).
enum class ScreenFit { Letterbox, ExpandHeight };

class Screen {
public:
    static float DesignWidth() { return design_w_; }
    static float DesignHeight() { return design_h_; }
    // The letterboxed area in output pixels and output pixels per design pixel.
    static const Rect& Viewport() { return viewport_; }
    static float Scale() { return scale_; }
    static RectI OutputSize() { return output_; }

    // Output pixels (origin top-left, y down) <-> screen points (design pixels, origin
    // bottom-left, y up).
    static Vec2 OutputToScreen(Vec2 out) {
        return {(out.x - viewport_.x) / scale_, design_h_ - (out.y - viewport_.y) / scale_};
    }
    static Vec2 ScreenToOutput(Vec2 s) {
        return {viewport_.x + s.x * scale_, viewport_.y + (design_h_ - s.y) * scale_};
    }

    static void SetDesignResolution(float w, float h) {
        const bool changed = w != design_w_ || h != design_h_;
        design_w_ = w;
        design_h_ = h;
        base_h_ = h;
        Fit(output_);
        if (changed) Notify();
    }
    static ScreenFit GetFit() { return fit_; }
    static void SetFit(ScreenFit fit) {
        const float before = design_h_;
        fit_ = fit;
        if (fit == ScreenFit::Letterbox) design_h_ = base_h_;
        Fit(output_);
        if (fit == ScreenFit::Letterbox && design_h_ != before) Notify();
    }
    // Called when the design area changes size (a window resized in ExpandHeight); screen
    // layouts place themselves again.
    // Returns a number that takes the listener off again (what goes before the screen does).
    static int AddDesignChangedListener(std::function<void()> fn) {
        listeners_.emplace_back(++last_listener_, std::move(fn));
        return last_listener_;
    }
    static std::size_t DesignChangedListeners() { return listeners_.size(); }
    static void RemoveDesignChangedListener(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    static void Fit(RectI output) {
        const float before = design_h_;
        if (fit_ == ScreenFit::ExpandHeight && output.w > 0 && output.h > 0) {
            float want = design_w_ * float(output.h) / float(output.w);
            if (want < base_h_) want = base_h_;
            if (want > design_w_ * kMaxAspect) want = design_w_ * kMaxAspect;
            design_h_ = want;
        }
        FitViewport(output);
        if (design_h_ != before) Notify();
    }

private:
    static void Notify() {
        // By number: a listener may add or take off listeners (one taken off is not called).
        std::vector<int> ids;
        for (const auto& l : listeners_) ids.push_back(l.first);
        for (int id : ids) {
            std::function<void()> fn;
            for (const auto& l : listeners_)
                if (l.first == id) fn = l.second;
            if (fn) fn();
        }
    }
    static void FitViewport(RectI output) {
        output_ = output;
        const float sx = float(output.w) / design_w_, sy = float(output.h) / design_h_;
        scale_ = sx < sy ? sx : sy;
        if (scale_ <= 0) scale_ = 1;
        viewport_.w = design_w_ * scale_;
        viewport_.h = design_h_ * scale_;
        viewport_.x = (float(output.w) - viewport_.w) / 2;
        viewport_.y = (float(output.h) - viewport_.h) / 2;
    }

    static constexpr float kMaxAspect = 2.4f;  // 9:21.6, taller phones get bars
    static inline float design_w_ = 1080, design_h_ = 1920, base_h_ = 1920;
    static inline ScreenFit fit_ = ScreenFit::Letterbox;
    static inline std::vector<std::pair<int, std::function<void()>>> listeners_;
    static inline int last_listener_ = 0;
    static inline Rect viewport_{0, 0, 1080, 1920};
    static inline float scale_ = 1;
    static inline RectI output_{0, 0, 1080, 1920};
};

}  // namespace engine
