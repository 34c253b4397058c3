#pragma once
// What is on screen now, found by walking the scene: the popup on top and the first
// behaviour of a kind. Used by the game's own players (the career demo, the browser's
// test probe), which look at the screen the way a player does and report in JSON.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "screens/BasicPopup.h"

namespace Mahjong::App {

// The last open popup of kind T under n (later in the tree is drawn above), or `found`.
template <class T>
T* FindOpen(engine::Node* n, T* found = nullptr) {
    if (!n || !n->ActiveInHierarchy()) return found;
    if (auto* p = n->Get<T>())
        if (!p->IsClosing()) found = p;
    for (std::size_t i = 0; i < n->ChildCount(); ++i) found = FindOpen<T>(n->Child(i), found);
    return found;
}

// The popup drawn above all others that is not closing, or null.
inline Screens::BasicPopup* TopPopup() {
    Screens::BasicPopup* top = nullptr;
    for (engine::Node* root : engine::Engine::Instance().GetWorld().Roots())
        top = FindOpen<Screens::BasicPopup>(root, top);
    return top;
}

// A text as a JSON string for the players' reports, escaped by the JSON library.
inline std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class T>
T* FindBehaviour() {
    for (engine::Node* root : engine::Engine::Instance().GetWorld().Roots())
        if (T* t = root->GetInChildren<T>()) return t;
    return nullptr;
}

}  // namespace Mahjong::App
