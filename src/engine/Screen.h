#pragma once
// The screen: the portrait design resolution the game is laid out in, and where it sits
// in the window (scaled to fit, letterboxed, centred). The engine keeps it up to date as
// the window is resized.

#include "engine/Math.h"

namespace engine {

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
        design_w_ = w;
        design_h_ = h;
        Fit(output_);
    }
    static void Fit(RectI output) {
        output_ = output;
        const float sx = float(output.w) / design_w_, sy = float(output.h) / design_h_;
        scale_ = sx < sy ? sx : sy;
        if (scale_ <= 0) scale_ = 1;
        viewport_.w = design_w_ * scale_;
        viewport_.h = design_h_ * scale_;
        viewport_.x = (float(output.w) - viewport_.w) / 2;
        viewport_.y = (float(output.h) - viewport_.h) / 2;
    }

private:
    static inline float design_w_ = 1080, design_h_ = 1920;
    static inline Rect viewport_{0, 0, 1080, 1920};
    static inline float scale_ = 1;
    static inline RectI output_{0, 0, 1080, 1920};
};

}  // namespace engine
