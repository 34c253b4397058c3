#pragma once
// Particle bursts: a small emitter that throws a number of sprites out at once (sparkles
// of a match, confetti of a win, stars of a reward) and lets them fly, fall, turn, shrink
// and fade until they die.
//
//   anim::BurstConfig c;
//   c.count = 24; c.speed = {300, 700}; c.gravity = -900; c.sprites = {sparkle};
//   anim::ParticleBurst::Emit(canvasNode, {x, y}, c);   // a node that frees itself when done
//
// Units are those of the parent (design pixels under a canvas); angles in degrees,
// 90 straight up.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Components.h"
#include "engine/Sprite.h"

namespace engine::anim {

struct Range {
    float min = 0, max = 0;
    Range() = default;
    Range(float v) : min(v), max(v) {}
    Range(float a, float b) : min(a), max(b) {}
};

struct BurstConfig {
    int count = 20;
    Range lifetime{0.6f, 1.0f};   // seconds
    Range speed{200, 500};        // units per second
    float direction = 90;         // degrees
    float spread = 360;           // the whole cone's width in degrees
    float gravity = 0;            // units per second squared along y (negative falls)
    float drag = 0;               // speed lost per second, as a fraction
    Range startSize{24, 40};      // the sprite's height in units at birth
    float endScale = 0.2f;        // size at death relative to birth
    float startAlpha = 1, endAlpha = 0;
    Range spin{-180, 180};        // degrees per second
    Range emitRadius{0, 0};       // born at this distance from the centre
    Color color{};
    std::vector<SpritePtr> sprites;  // one picked per particle; none: small squares
    std::uint32_t seed = 0;       // 0: a fresh seed each burst
    bool unscaled = false;        // real time
    bool destroyWhenDone = true;  // the emitter's node goes with its last particle
};

class ParticleBurst : public Drawable {
public:
    // A node at a point of parent's space with a burst already going.
    static ParticleBurst* Emit(Node* parent, Vec2 at, const BurstConfig& config);

    explicit ParticleBurst(BurstConfig config = {}) : config_(std::move(config)) {}
    // Emits a burst (adding to any still flying).
    void Burst();
    int Alive() const { return static_cast<int>(particles_.size()); }
    const BurstConfig& Config() const { return config_; }

    void Update(float dt) override;
    void Draw(DrawContext& ctx, const Affine& world, Color tint) const override;

    struct Particle {
        Vec2 pos, vel;
        float age, life, size, rotation, spin;
        int sprite;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

private:
    BurstConfig config_;
    std::vector<Particle> particles_;
    std::mt19937 rng_{std::random_device{}()};
    bool burst_ = false;
};

}  // namespace engine::anim
