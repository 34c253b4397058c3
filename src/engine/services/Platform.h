#pragma once
// Small platform services: opening an external link, a native file dialog, quitting.
//
//   engine::services::OpenURL("https://example.org/help");   // false: refused or failed
//   engine::services::FileDialog::Instance().Open({"Open level", folder, "", {{"Levels", {"json"}}}},
//       [](std::optional<std::filesystem::path> file) { if (file) Load(*file); });
//   engine::services::Application::Quit();

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/Node.h"
#include "utils/SingleInstance.h"

namespace engine::services {

// ---- external links

// Only web, mail and store links are ever opened: "https", "http", "mailto", "market"
// (any case), with no spaces or control characters.
bool IsAllowedLink(std::string_view url);

class LinkOpener : public Mahjong::SingleInstance<LinkOpener, Mahjong::WhenMissing::StandIn> {
public:
    virtual ~LinkOpener() = default;
    // Instance(): the newest opener made; with none installed, the desktop's.
    // Refuses (logged, false) a link that is not allowed; otherwise hands it on.
    bool Open(const std::string& url);

protected:
    virtual bool Launch(const std::string& url) = 0;

private:
    friend class Mahjong::SingleInstance<LinkOpener, Mahjong::WhenMissing::StandIn>;
    static std::unique_ptr<LinkOpener> MakeStandIn();
};

// The desktop: xdg-open with the link as its one argument, no shell in between. A store
// link ("market://details?id=...") opens the store's web page.
class XdgLinkOpener final : public LinkOpener {
public:
    // The program run (tests point it elsewhere).
    std::string program = "xdg-open";
    // The argument list handed over last (for the log and tests).
    std::vector<std::string> lastArguments;

protected:
    bool Launch(const std::string& url) override;
};

bool OpenURL(const std::string& url);

// Runs a program with arguments (no shell), without waiting for it; false when it cannot
// be started. The child is reaped by a thread of its own.
bool SpawnDetached(const std::vector<std::string>& argv);
// The full path of a program on PATH, or empty.
std::filesystem::path FindProgram(std::string_view name);

// ---- file dialogs

struct FileFilter {
    std::string name;                     // "Levels"
    std::vector<std::string> extensions;  // {"json", "txt"}
};

struct FileDialogOptions {
    std::string title;
    std::filesystem::path folder;  // where it starts
    std::string proposedName;      // save: the name offered
    std::vector<FileFilter> filters;
};

using FileDialogResult = std::function<void(std::optional<std::filesystem::path>)>;

class FileDialog : public Mahjong::SingleInstance<FileDialog, Mahjong::WhenMissing::StandIn> {
public:
    virtual ~FileDialog() = default;
    // Instance(): the newest dialog made; with none installed, the desktop's.
    // The answer comes on the main thread; nullopt when the player cancelled.
    virtual void Open(const FileDialogOptions& options, FileDialogResult done) = 0;
    virtual void Save(const FileDialogOptions& options, FileDialogResult done) = 0;

private:
    friend class Mahjong::SingleInstance<FileDialog, Mahjong::WhenMissing::StandIn>;
    static std::unique_ptr<FileDialog> MakeStandIn();
};

// zenity when it is installed, otherwise a dialog drawn in the game with a path field.
class DesktopFileDialog final : public FileDialog {
public:
    DesktopFileDialog();
    ~DesktopFileDialog() override;
    bool useZenity;  // found on PATH at creation
    void Open(const FileDialogOptions& options, FileDialogResult done) override;
    void Save(const FileDialogOptions& options, FileDialogResult done) override;
    // The in-game dialog on screen (null when none).
    Node* InGameDialog() const { return dialog_.Get(); }
    // zenity's arguments for a request (tests).
    static std::vector<std::string> ZenityArguments(const FileDialogOptions& options, bool save);

private:
    void Ask(const FileDialogOptions& options, bool save, FileDialogResult done);
    void ShowInGame(const FileDialogOptions& options, bool save, FileDialogResult done);
    NodeRef dialog_;
    std::vector<std::thread> workers_;
    // Open zenity windows, closed when the game ends first.
    struct Running;
    std::shared_ptr<Running> running_;
};

// ---- the application

class Application {
public:
    // Ends the game after this frame (phones: leaves the app).
    static void Quit();
    // Replaces what Quit does (a phone's activity finish).
    static void SetQuitHandler(std::function<void()> handler);
};

}  // namespace engine::services
