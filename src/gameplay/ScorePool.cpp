/*
 * Shows short-lived labels from a ring of reused nodes. Awake fills the queue and has to run
 * first. A request then takes the front label, places it, puts it at the back and starts its
 * animation. Each label owns one sequence, which hides its node at the end.
 */
#include "gameplay/ScorePool.h"

namespace Mahjong::Gameplay {

using namespace engine;

// The old sequence goes first: its closing callback would otherwise hide the label in the middle
// of the new run.
void ScorePop::Restart() {
    if (sequence && sequence->IsActive()) sequence->Kill();
    sequence.reset();
    Node* n = GetNode();
    n->SetActive(true);
    n->SetLocalScale({0, 0, 1});
    n->SetAlpha(1);
}

void ScorePop::PopScore(int score) {
    if (text) text->SetText(std::to_string(score));
    Restart();
    Node* n = GetNode();
    // Read after Next has placed the label, so the rise is relative: y 100 ends at 190. The fade
    // runs from 0.5 s to 0.7 s and ends together with the rise.
    const Vec3 at = n->LocalPosition();
    sequence = Sequence::Create();
    sequence->Append(Tween::Scale(n, Vec3{1, 1, 1}, 0.1f));
    sequence->Join(Tween::LocalMove(n, {at.x, at.y + RISE, at.z}, 0.7f));
    sequence->Insert(0.5f, Tween::Fade(n, 0, 0.2f));
    sequence->AppendCallback([n] { n->SetActive(false); });
    sequence->SetTarget(n);
}

void ScorePop::ShowText(const std::string& value) {
    if (text) text->SetText(value);
    Restart();
    Node* n = GetNode();
    sequence = Sequence::Create();
    sequence->Append(Tween::Scale(n, Vec3{1, 1, 1}, 0.1f));
    sequence->AppendInterval(0.1f);
    sequence->Append(Tween::Scale(n, Vec3{0, 0, 1}, 0.1f));
    sequence->AppendCallback([n] { n->SetActive(false); });
    sequence->SetTarget(n);
}

void ScorePool::Awake() {
    for (int i = 0; i < size; ++i) {
        Node* n = Node::Create("ScorePop", GetNode());
        auto* pop = n->AddBehaviour<ScorePop>();
        pop->text = n->AddBehaviour<Label>("", "", 64.f);
        pop->text->SetColor(Color::Hex(0xffe27a));
        n->SetActive(false);
        queue.push_back(pop);
    }
}

// When more labels are wanted at once than the pool holds, the one shown longest ago is cut short
// and reused.
ScorePop* ScorePool::Next(Vec2 screenPoint, Node* parent) {
    if (queue.empty()) return nullptr;
    ScorePop* pop = queue.front();
    queue.pop_front();
    Node* n = pop->GetNode();
    Node* under = parent ? parent : GetNode();
    if (n->Parent() != under) n->SetParent(under);
    n->SetAsLastSibling();
    // Canvas units: design pixels from the screen's centre.
    const Vec2 canvas{screenPoint.x - Screen::DesignWidth() / 2, screenPoint.y - Screen::DesignHeight() / 2};
    const Vec3 local = under->WorldToLocal({canvas.x, canvas.y, 0});
    n->SetLocalPosition({local.x, local.y, 0});
    queue.push_back(pop);
    return pop;
}

void ScorePool::ShowScore(int score, Vec2 screenPoint, Node* parent) {
    if (ScorePop* pop = Next(screenPoint, parent)) pop->PopScore(score);
}

void ScorePool::ShowText(const std::string& text, Vec2 screenPoint, Node* parent) {
    if (ScorePop* pop = Next(screenPoint, parent)) pop->ShowText(text);
}

}  // namespace Mahjong::Gameplay
