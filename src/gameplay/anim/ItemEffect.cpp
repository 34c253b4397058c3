/*
 * Runs one-shot effects on their own node: PlayEffect keeps the callback, shows the node and
 * starts the sequence built by Animate, whose completion calls OnFinish to hide the node and run
 * the callback.
 */
#include "engine/Components.h"
#include "gameplay/anim/AnimationController.h"

namespace Mahjong::Gameplay {

void ItemEffect::PlayEffect(std::function<void()> onFinish) {
    onFinishEffect = std::move(onFinish);
    playing_ = true;
    GetNode()->SetActive(true);
    playSound();
    if (running_) running_->Kill();
    Animate();
}

void ItemEffect::OnFinish() {
    playing_ = false;
    running_.reset();
    // Taken out first and run last, so an action that replays this effect keeps its new callback
    // and its node stays shown.
    auto action = std::move(onFinishEffect);
    onFinishEffect = nullptr;
    GetNode()->SetActive(false);
    if (action) action();
}

void ItemEffect::Animate() {
    engine::Node* n = GetNode();
    // The last run left the node enlarged and transparent.
    n->SetLocalScale({0.4f * scale, 0.4f * scale, 1});
    n->SetAlpha(1);
    auto seq = engine::Sequence::Create();
    // At the default 1 s: 0.6 s growing, then 0.4 s fading.
    seq->Append(engine::Tween::Scale(n, 1.3f * scale, duration * 0.6f)->SetEase(engine::Ease::OutBack));
    seq->Append(engine::Tween::Fade(n, 0, duration * 0.4f)->SetEase(engine::Ease::InQuad));
    seq->SetTarget(n);
    seq->OnComplete([this] { OnFinish(); });
    running_ = seq;
}

void LightItemEffect::playSound() {
    if (host) host->PlayHighlightSound();
}

void LightItemEffect::Animate() {
    // The beams turn a little while they flare and fade.
    engine::Node* n = GetNode();
    n->SetRotation(0);
    n->SetLocalScale({0.6f * scale, 0.6f * scale, 1});
    n->SetAlpha(0);
    auto seq = engine::Sequence::Create();
    seq->Append(engine::Tween::Fade(n, 1, duration * 0.3f));
    seq->Join(engine::Tween::Scale(n, 1.4f * scale, duration)->SetEase(engine::Ease::OutCubic));
    seq->Join(engine::Tween::Rotate(n, 40, duration)->SetEase(engine::Ease::Linear));
    // Starts after the fade-in ends at 0.3 of the duration, and finishes together with the scale
    // and turn.
    seq->Insert(duration * 0.6f, engine::Tween::Fade(n, 0, duration * 0.4f));
    seq->SetTarget(n);
    seq->OnComplete([this] { OnFinish(); });
    running_ = seq;
}

}  // namespace Mahjong::Gameplay
