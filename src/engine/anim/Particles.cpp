/*
 * Throws a batch of particles out from a node's origin and flies them until each one's lifetime is
 * up. Emit makes the node and calls Burst, which draws every particle's numbers from the config
 * and turns updates on. Update then ages, moves and removes them, while Draw works out fade and
 * size from age and changes nothing. Updates stop once the list is empty, so Burst has to switch
 * them on again.
 */
#include "engine/anim/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace engine::anim {

namespace {
constexpr float kPi = 3.14159265358979f;
// An empty or reversed range gives min without using the generator, so fixing a range shifts the
// later draws of a seeded burst.
float Pick(std::mt19937& rng, const Range& r) {
    if (r.max <= r.min) return r.min;
    return std::uniform_real_distribution<float>(r.min, r.max)(rng);
}
}  // namespace

ParticleBurst* ParticleBurst::Emit(Node* parent, Vec2 at, const BurstConfig& config) {
    Node* n = Node::Create("ParticleBurst", parent);
    n->SetLocalPosition({at.x, at.y, 0});
    auto* b = n->AddBehaviour<ParticleBurst>(config);
    b->Burst();
    return b;
}

void ParticleBurst::Burst() {
    // Reseeding here makes every burst with a nonzero seed repeat the same particles.
    if (config_.seed != 0) rng_.seed(config_.seed);
    burst_ = true;
    SetWantsUpdate(true);
    for (int i = 0; i < std::max(0, config_.count); ++i) {
        Particle p{};
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
        const float angle = (config_.direction + (Pick(rng_, {-0.5f, 0.5f}) * config_.spread)) * kPi / 180.f;
        const float speed = Pick(rng_, config_.speed);
        const float r = Pick(rng_, config_.emitRadius);
        p.pos = {std::cos(angle) * r, std::sin(angle) * r};
        p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        // The floor keeps Draw from dividing by a zero life.
        p.life = std::max(0.01f, Pick(rng_, config_.lifetime));
        p.size = Pick(rng_, config_.startSize);
        p.rotation = Pick(rng_, {0, 360});
        p.spin = Pick(rng_, config_.spin);
        p.sprite = config_.sprites.empty()
                       ? -1
                       : std::uniform_int_distribution<int>(0, int(config_.sprites.size()) - 1)(rng_);
        particles_.push_back(p);
    }
}

void ParticleBurst::Update(float dt) {
    if (config_.unscaled && Engine::HasInstance()) dt = Engine::Instance().UnscaledDeltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.vel.y += config_.gravity * dt;
        // Drag 2 over 0.1 s keeps 0.8 of the velocity; the floor at 0 stops a long frame from
        // reversing it.
        if (config_.drag > 0) p.vel = p.vel * std::max(0.f, 1 - config_.drag * dt);
        p.pos = p.pos + p.vel * dt;
        p.rotation += p.spin * dt;
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
    // Without burst_, an emitter still waiting for its first Burst would be destroyed here.
    if (particles_.empty() && burst_) {
        SetWantsUpdate(false);
        if (config_.destroyWhenDone) GetNode()->Destroy();
    }
}

void ParticleBurst::Draw(DrawContext& ctx, const Affine& world, Color tint) const {
    for (const auto& p : particles_) {
        const float t = std::clamp(p.age / p.life, 0.f, 1.f);
        const float alpha = Lerp(config_.startAlpha, config_.endAlpha, t);
        const float size = p.size * Lerp(1, config_.endScale, t);
        Color c = tint * config_.color;
        c.a *= alpha;
        if (c.a <= 0.003f || size <= 0) continue;
        // Each particle: its own small transform inside the emitter's.
        const Affine local = Affine::FromTRS({p.pos.x, p.pos.y, 0}, p.rotation, {1, 1, 1});
        const Affine m = world * local;
        if (p.sprite >= 0 && config_.sprites[std::size_t(p.sprite)] &&
            config_.sprites[std::size_t(p.sprite)]->texture) {
            const Sprite& sp = *config_.sprites[std::size_t(p.sprite)];
            // Size is the height: a 60x30 sprite at size 20 is drawn 40 wide.
            const float w = sp.rect.h > 0 ? size * sp.rect.w / sp.rect.h : size;
            ctx.DrawQuad(sp.texture.get(), sp.rect, {-w / 2, -size / 2, w, size}, m, c);
        } else {
            ctx.DrawQuad(nullptr, {}, {-size / 2, -size / 2, size, size}, m, c);
        }
    }
}

}  // namespace engine::anim
