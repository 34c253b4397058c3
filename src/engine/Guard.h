#pragma once
// Game code that throws inside an engine callback (a Start, an Update, a tween's callback,
// a posted call) is logged with where it happened and the frame goes on: one faulty
// behaviour must not take the whole game down.

#include <exception>
#include <string>
#include <string_view>

#include "utils/Log.h"

namespace engine {

// what: the kind of callback; name (optional): the node it belongs to. The message is only
// built when something was thrown.
template <typename F>
bool Guarded(const char* what, const std::string* name, F&& f) {
    auto report = [&](const char* why) {
        std::string line = what;
        if (name) line += " of \"" + *name + "\"";
        Mahjong::Log::Error(line + " failed: " + why);
    };
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("an unknown error");
    }
    return false;
}

}  // namespace engine
