/*
 * Fades the box in from transparent white over 0.3 seconds while it idles, and opens it on
 * request.
 */
#include "screens/GiftBoxAnimObject.h"

using namespace engine;
using namespace engine::ui;

namespace Mahjong::Screens {

void GiftBoxAnimObject::PlayAnimAppear() {
    Node* n = GetNode();
    n->SetActive(true);
    n->SetColor(Color{1, 1, 1, 0});
    Tween::ColorTo(n, Color::White(), 0.3f)->SetTarget(n);
    if (box) box->Idle();
}

void GiftBoxAnimObject::PlayAnimOpen() {
    opened_ = true;
    if (box) box->Open();
}

}  // namespace Mahjong::Screens
