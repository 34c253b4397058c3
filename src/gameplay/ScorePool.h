#pragma once
// Floating score labels: a pool of twenty labels reused in turn, each popping up where a
// pair met, a bear was freed or a tile was cleared at the end.

#include <deque>
#include <string>

#include "engine/Engine.h"

namespace Mahjong::Gameplay {

class ScorePop : public engine::Behaviour {
public:
    static constexpr float RISE = 90;  // canvas units the score floats up

    engine::Label* text = nullptr;
    engine::SequencePtr sequence;
    // Shows the number ("{0}") rising and fading.
    void PopScore(int score);
    // Shows a text: up to full size in 0.1 s, 0.1 s later down to nothing in 0.1 s, hidden.
    void ShowText(const std::string& value);

private:
    void Restart();
};

class ScorePool : public engine::Behaviour {
public:
    static constexpr int DEFAULT_SIZE = 20;

    int size = DEFAULT_SIZE;
    std::deque<ScorePop*> queue;

    // Makes the labels, hidden, under this node (a node of a canvas).
    void Awake() override;
    // screenPoint in design pixels (origin bottom-left); the label is placed at its canvas
    // point under parent (the pool's own node when null).
    void ShowScore(int score, engine::Vec2 screenPoint, engine::Node* parent = nullptr);
    void ShowText(const std::string& text, engine::Vec2 screenPoint, engine::Node* parent = nullptr);

private:
    ScorePop* Next(engine::Vec2 screenPoint, engine::Node* parent);
};

}  // namespace Mahjong::Gameplay
