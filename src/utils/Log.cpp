/*
 * Escapes each log line and hands it to the installed sink, or to standard error when there is
 * none. One mutex guards both the delivery and the swapping of sinks, so a sink runs with it held:
 * it must not log or install a sink itself, since the mutex is not recursive.
 */
#include "utils/Log.h"

#include <cstdio>
#include <mutex>

#include "utils/EscapeText.h"

namespace Mahjong {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

// Lines quote paths and file contents: they go out escaped, one line of valid UTF-8.
void emit(LogLevel level, std::string_view raw) {
    const std::string escaped = EscapeText(raw);
    const std::string_view line = escaped;
    std::lock_guard lock(sinkMutex());
    if (auto& sink = currentSink()) {
        sink(level, line);
        return;
    }
    // A string_view need not end in a null character, so the length goes along with the pointer.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(line.size()),
                 line.data());
}

}  // namespace

void Log::Info(std::string_view line) { emit(LogLevel::Info, line); }
void Log::Error(std::string_view line) { emit(LogLevel::Error, line); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    auto previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

LogCapture::LogCapture() {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) text_ += "error: ";
        text_.append(line);
        text_ += '\n';
    });
}

// Captures nest like a stack: the inner one must end before the outer, or this puts back a sink
// whose capture has gone.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace Mahjong
