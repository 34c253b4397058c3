/*
 * Opens checked links, runs file dialogs and ends the game. A link passes the scheme and character
 * check in LinkOpener::Open before Launch hands it to a program or, in a browser, to a new tab.
 * Programs start through Spawn, which can also return a pipe on the child's output. A file request
 * goes to zenity, where a worker thread waits for the output and posts the answer to the
 * Dispatcher, or to a dialog built from the game's own widgets, whose buttons answer directly.
 * Workers and the dialog object share a Running record, which the destructor uses to close open
 * windows before joining.
 */
#include "engine/services/Platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <set>
#include <cstdlib>
#include <mutex>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/ui/Widgets.h"
#include "utils/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

extern char** environ;

namespace engine::services {

namespace {
// A static inside the function is built at first use, so a handler can be set even while other
// statics are still being initialised.
std::function<void()>& QuitHandler() {
    static std::function<void()> handler;
    return handler;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, hence the step through unsigned char for bytes
    // above 0x7f.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Starts argv; with out, the child's standard output is the returned pipe's write end.
pid_t Spawn(const std::vector<std::string>& argv, int* readEnd) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    // The pointers borrow argv's strings, which outlive the call; the argument list must end with
    // a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fds[2] = {-1, -1};
    if (readEnd) {
        if (pipe(fds) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return -1;
        }
        // These actions run in the child: its standard output becomes the pipe, and the read end,
        // which it has no use for, is closed.
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
    }
    pid_t pid = -1;
#if defined(__EMSCRIPTEN__)
    const int rc = ENOSYS;  // a page starts no programs (links open in a tab instead)
#else
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
#endif
    posix_spawn_file_actions_destroy(&actions);
    if (readEnd) {
        // The parent must drop its own write end, or a reader would never see end of file after
        // the child exits. On failure the read end goes too and *readEnd stays untouched, so the
        // caller has nothing to close.
        close(fds[1]);
        if (rc != 0) close(fds[0]);
        else *readEnd = fds[0];
    }
    return rc == 0 ? pid : -1;
}
}  // namespace

// ---- links

bool IsAllowedLink(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    if (scheme != "https" && scheme != "http" && scheme != "mailto" && scheme != "market") return false;
    // A scheme with nothing after it, such as "mailto:", is no link.
    if (url.size() == colon + 1) return false;
    // Everything up to 0x20 covers the space, tabs and line breaks. Bytes above 0x7f pass, so
    // UTF-8 text in a link is accepted.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::unique_ptr<LinkOpener> LinkOpener::MakeStandIn() { return std::make_unique<XdgLinkOpener>(); }

// The check sits here and not in the Launch overrides, so a new opener gets it without repeating
// it. Launch is protected to keep outside callers on this path.
bool LinkOpener::Open(const std::string& url) {
    if (!IsAllowedLink(url)) {
        Mahjong::Log::Error("refused to open the link \"" + url + "\": only https, http, mailto and market links open");
        return false;
    }
    Mahjong::Log::Info("opening " + url);
    return Launch(url);
}

bool XdgLinkOpener::Launch(const std::string& url) {
    std::string target = url;
    // The desktop has no store app: its web page instead.
    if (Lower(url.substr(0, 7)) == "market:") {
        // Only the part from '?' on is carried over, so "?id=x" still names the app on the web
        // page. Without a query the bare page address is used.
        const auto q = url.find('?');
        target = "https://play.google.com/store/apps/details" +
                 (q == std::string::npos ? std::string() : url.substr(q));
    }
    lastArguments = {program, target};
#if defined(__EMSCRIPTEN__)
    // In a browser the page opens it in a new tab (the link was checked by Open).
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, target.c_str());
    return true;
#endif
    if (!SpawnDetached(lastArguments)) {
        Mahjong::Log::Error("cannot start " + program + " for " + target);
        return false;
    }
    return true;
}

bool OpenURL(const std::string& url) { return LinkOpener::Instance().Open(url); }

// True means the program was started, not that it succeeded: its exit status is collected and
// dropped. Without the waitpid the finished child would stay behind as a zombie; the thread holds
// nothing but the pid, so it can outlive the caller.
bool SpawnDetached(const std::vector<std::string>& argv) {
    const pid_t pid = Spawn(argv, nullptr);
    if (pid < 0) return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

std::filesystem::path FindProgram(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        // An empty entry is skipped, not taken as the current directory: "/usr/bin::/bin" tries
        // /usr/bin, then /bin. The first executable match wins.
        const auto sep = rest.find(':');
        const std::string_view dir = rest.substr(0, sep);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(std::string(dir)) / std::string(name);
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        if (sep == std::string_view::npos) break;
        rest.remove_prefix(sep + 1);
    }
    return {};
}

// ---- file dialogs

std::unique_ptr<FileDialog> FileDialog::MakeStandIn() { return std::make_unique<DesktopFileDialog>(); }

// Shared by the dialog and its workers through a shared_ptr. The mutex guards pids; closing is
// atomic because it is also written and read outside the lock.
struct DesktopFileDialog::Running {
    std::mutex mutex;
    std::set<pid_t> pids;
    std::atomic<bool> closing{false};
};

DesktopFileDialog::DesktopFileDialog()
    : useZenity(!FindProgram("zenity").empty()), running_(std::make_shared<Running>()) {}

// The order matters. With closing set first, a worker that takes the lock later starts nothing,
// and one that held it earlier has already listed its pid, so the loop reaches it. SIGTERM ends
// zenity, which ends the worker's read; joining before that would block until the player answered.
DesktopFileDialog::~DesktopFileDialog() {
    // A dialog still open when the game ends is closed, not waited for.
    running_->closing = true;
    {
        std::lock_guard<std::mutex> lock(running_->mutex);
        for (pid_t pid : running_->pids) kill(pid, SIGTERM);
    }
    for (auto& t : workers_)
        if (t.joinable()) t.join();
}

std::vector<std::string> DesktopFileDialog::ZenityArguments(const FileDialogOptions& o, bool save) {
    std::vector<std::string> args{"zenity", "--file-selection"};
    if (save) {
        args.push_back("--save");
        args.push_back("--confirm-overwrite");
    }
    if (!o.title.empty()) args.push_back("--title=" + o.title);
    // Opening in /home/p/levels gives "--filename=/home/p/levels/": the slash makes zenity start
    // inside the folder instead of selecting it by name. Saving with the name a.json gives
    // "--filename=/home/p/levels/a.json".
    std::filesystem::path start = o.folder;
    if (save && !o.proposedName.empty()) start /= o.proposedName;
    if (!start.empty()) {
        std::string s = start.string();
        if (!save && s.back() != '/') s += '/';
        args.push_back("--filename=" + s);
    }
    for (const auto& f : o.filters) {
        std::string patterns;
        // Extensions json and txt of a filter named Levels become "Levels | *.json *.txt". A
        // filter without extensions is left out.
        for (const auto& e : f.extensions) patterns += (patterns.empty() ? "*." : " *.") + e;
        if (!patterns.empty()) args.push_back("--file-filter=" + f.name + " | " + patterns);
    }
    if (!o.filters.empty()) args.push_back("--file-filter=All files | *");
    return args;
}

void DesktopFileDialog::Open(const FileDialogOptions& options, FileDialogResult done) {
    Ask(options, false, std::move(done));
}
void DesktopFileDialog::Save(const FileDialogOptions& options, FileDialogResult done) {
    Ask(options, true, std::move(done));
}

// Both public calls end here. The in-game route builds its widgets at once on the calling thread,
// while the zenity route returns immediately and answers later.
void DesktopFileDialog::Ask(const FileDialogOptions& options, bool save, FileDialogResult done) {
    if (!useZenity) {
        ShowInGame(options, save, std::move(done));
        return;
    }
    auto args = ZenityArguments(options, save);
    // zenity blocks until the player answers: it waits on a thread, the answer is posted.
    auto running = running_;
    // Everything is captured by value, since the caller's options may be gone before the thread
    // runs.
    workers_.emplace_back([args, done, running] {
        int out = -1;
        pid_t pid = -1;
        {
            // Checking closing, starting and listing the pid happen under one lock, so the
            // destructor can't slip in between and miss a window that has just opened.
            std::lock_guard<std::mutex> lock(running->mutex);
            if (running->closing) return;
            pid = Spawn(args, &out);
            if (pid >= 0) running->pids.insert(pid);
        }
        std::optional<std::filesystem::path> result;
        if (pid >= 0) {
            std::string text;
            // Reading goes on until zenity closes its output, which normally means the player has
            // answered; only then is the exit status collected.
            char buf[512];
            ssize_t n;
            while ((n = read(out, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
            close(out);
            int status = 0;
            waitpid(pid, &status, 0);
            {
                std::lock_guard<std::mutex> lock(running->mutex);
                running->pids.erase(pid);
            }
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            // A chosen file needs a normal exit with status 0 and some text: "/home/p/a.json" plus
            // a line break becomes that path. Cancelling or being ended by SIGTERM leaves the
            // result empty.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !text.empty()) result = std::filesystem::path(text);
        } else {
            Mahjong::Log::Error("cannot start zenity");
        }
        // When zenity could not start, the caller still gets its answer, an empty one. During
        // shutdown the callback is not posted.
        if (running->closing) return;
        Dispatcher::Instance().Post([done, result] {
            if (done) done(result);
        });
    });
}

void DesktopFileDialog::ShowInGame(const FileDialogOptions& options, bool save, FileDialogResult done) {
    // With no engine there is nothing to draw on, so the request counts as cancelled and done runs
    // before this call returns.
    if (!Engine::HasInstance()) {
        if (done) done(std::nullopt);
        return;
    }
    // One in-game dialog at a time: a new request takes down the one still on screen.
    if (Node* old = dialog_.Get()) old->Destroy();
    auto& res = Resources::Instance();
    Node* root = Node::Create("FileDialog");
    root->AddBehaviour<Canvas>()->sortOrder = 990;
    Node* back = ui::CreateNode("Backdrop", root);
    ui::RectTransform::On(back)->Stretch();
    ui::AddImage(back, nullptr)->color = Color{0, 0, 0, 0.6f};
    back->AddBehaviour<ui::TouchBlocker>();
    Node* panel = ui::CreateNode("Panel", root);
    ui::RectTransform::On(panel)->SetSize({980, 640});
    ui::AddImage(panel, res.Load("UI/Widgets", "popupFrame"), ui::Image::Type::Sliced);
    Node* title = ui::CreateNode("Title", panel);
    auto* trt = ui::RectTransform::On(title);
    trt->SetAnchors({0, 1}, {1, 1});
    trt->SetPivot({0.5f, 1});
    trt->SetSizeDelta({-100, 120});
    trt->SetAnchoredPosition({0, -60});
    ui::AddText(title, options.title.empty() ? (save ? "Save file" : "Open file") : options.title, 60,
                Color::Hex(0x6b3d12));
    Node* hint = ui::CreateNode("Hint", panel);
    ui::RectTransform::On(hint)->SetSize({860, 60});
    ui::RectTransform::On(hint)->SetAnchoredPosition({0, 90});
    std::string filters;
    for (const auto& f : options.filters)
        for (const auto& e : f.extensions) filters += (filters.empty() ? "*." : ", *.") + e;
    ui::AddText(hint, filters.empty() ? "Path of the file" : "Path of the file (" + filters + ")", 38,
                Color::Hex(0x5a4a3a));
    Node* fieldNode = ui::CreateInputField(panel, res.Load("UI/Widgets", "panel"), "/path/to/file");
    ui::RectTransform::On(fieldNode)->SetSize({860, 110});
    ui::RectTransform::On(fieldNode)->SetAnchoredPosition({0, -10});
    auto* field = fieldNode->Get<ui::InputField>();
    field->textComponent->SetSize(38);
    // Folder /home/p and name a.json fill the field with /home/p/a.json. With neither, the field
    // starts empty.
    std::filesystem::path start = options.folder;
    if (!options.proposedName.empty()) start /= options.proposedName;
    field->SetText(start.string());
    NodeRef rootRef = root->Ref();
    DesktopFileDialog* self = this;
    // Both buttons share this. The rootRef test makes a second press do nothing once the dialog is
    // gone. The text is read before Destroy because the field belongs to that tree, and dialog_ is
    // cleared before done runs, so a callback that opens another dialog keeps its new reference.
    auto finish = [self, rootRef, done, field](bool ok) {
        if (!rootRef) return;
        std::optional<std::filesystem::path> result;
        // Confirming an empty field counts as cancelling.
        if (ok && !field->GetText().empty()) result = std::filesystem::path(field->GetText());
        rootRef->Destroy();
        self->dialog_ = NodeRef();
        if (done) done(result);
    };
    Node* okButton = ui::CreateButton(panel, res.Load("UI/Widgets", "buttonGreen"), save ? "Save" : "Open",
                                      [finish] { finish(true); });
    ui::RectTransform::On(okButton)->SetSize({320, 120});
    ui::RectTransform::On(okButton)->SetAnchoredPosition({190, -190});
    okButton->SetName("OK");
    Node* cancel = ui::CreateButton(panel, res.Load("UI/Widgets", "buttonRed"), "Cancel", [finish] { finish(false); });
    ui::RectTransform::On(cancel)->SetSize({320, 120});
    ui::RectTransform::On(cancel)->SetAnchoredPosition({-190, -190});
    cancel->SetName("Cancel");
    dialog_ = root->Ref();
}

// ---- the application

void Application::Quit() {
    // An installed handler takes over completely: the engine's own Quit is not called as well.
    if (QuitHandler()) {
        QuitHandler()();
        return;
    }
    if (Engine::HasInstance()) Engine::Instance().Quit();
}

// Passing an empty function brings back the engine's own way of quitting.
void Application::SetQuitHandler(std::function<void()> handler) { QuitHandler() = std::move(handler); }

}  // namespace engine::services
