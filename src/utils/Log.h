#pragma once
// The developers' log: plain lines and error lines. Goes to standard error unless a
// sink is installed (tests capture it; the engine may route it elsewhere).

#include <functional>
#include <string>
#include <string_view>

namespace Mahjong {

enum class LogLevel { Info, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);

    // Installs a sink and returns the previous one; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
};

// Captures every log line while alive (for tests and tools that must keep stderr clean).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text_; }
    bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }

private:
    Log::Sink previous_;
    std::string text_;
};

}  // namespace Mahjong
