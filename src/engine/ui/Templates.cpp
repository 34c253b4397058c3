/*
 * Keeps builders by path and runs them on demand; Show copies the builder, runs it under Guarded
 * and puts the new root last under its parent.
 */
#include "engine/ui/Templates.h"

#include "engine/Guard.h"
#include "utils/Log.h"

namespace engine::ui {

// A path registered twice keeps the later builder.
void Templates::Register(std::string path, Builder build) { builders_[std::move(path)] = std::move(build); }

bool Templates::Has(std::string_view path) const { return builders_.find(path) != builders_.end(); }

std::vector<std::string> Templates::Paths() const {
    std::vector<std::string> out;
    for (auto& [path, b] : builders_) out.push_back(path);
    return out;
}

Node* Templates::Show(std::string_view path, Node* parent) {
    auto it = builders_.find(path);
    if (it == builders_.end()) {
        Mahjong::Log::Error("no template \"" + std::string(path) + "\"");
        return nullptr;
    }
    Node* root = nullptr;
    const std::string name(path);
    Builder build = it->second;  // a builder may register others
    if (!Guarded("the template builder", &name, [&] { root = build(parent); })) return nullptr;
    // A builder may attach its root elsewhere; then its order is left alone.
    if (root && parent && root->Parent() == parent) root->SetAsLastSibling();
    return root;
}

}  // namespace engine::ui
