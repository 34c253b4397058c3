#pragma once
// Screen and popup templates by path: each is a builder in code that makes a node tree
// with its behaviours under a given parent (as its last child) and returns its root.
// Popups live under the popups folder ("Popups/" + name), map screens by index.
//
//   ui::Templates::Instance().Register("Popups/PausePopup", BuildPausePopup);
//   Node* popup = ui::Templates::Instance().Show(ui::Templates::PopupPath("PausePopup"), canvas);

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "utils/SingleInstance.h"

namespace engine::ui {

// Made on first use; the screens register theirs from the start path.
class Templates : public Mahjong::SingleInstance<Templates, Mahjong::WhenMissing::MakeOnFirstUse> {
public:
    using Builder = std::function<Node*(Node* parent)>;

    static inline std::string popupsFolder = "Popups/";
    static inline std::string mapsFolder = "Maps/Map";
    static std::string PopupPath(std::string_view name) { return popupsFolder + std::string(name); }
    static std::string MapPath(int index) { return mapsFolder + std::to_string(index); }

    void Register(std::string path, Builder build);
    bool Has(std::string_view path) const;
    std::vector<std::string> Paths() const;
    // Builds the template as the last child of parent; null (and a log line naming the
    // path) when there is none or its builder failed.
    Node* Show(std::string_view path, Node* parent);
    void Clear() { builders_.clear(); }

private:
    friend class Mahjong::SingleInstance<Templates, Mahjong::WhenMissing::MakeOnFirstUse>;
    static std::unique_ptr<Templates> MakeInstance() { return std::make_unique<Templates>(); }
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace engine::ui
