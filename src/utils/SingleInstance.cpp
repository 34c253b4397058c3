#include "utils/SingleInstance.h"

#include <cstdlib>
#include <cxxabi.h>

#include "utils/Log.h"

namespace Mahjong {

namespace {
std::vector<detail::SingleInstanceClass>& classes() {
    static std::vector<detail::SingleInstanceClass> all;
    return all;
}
// The resets of the classes with an object made on first use, in the order they were made.
std::vector<void (*)()>& madeOrder() {
    static std::vector<void (*)()> order;
    return order;
}
}  // namespace

namespace detail {

void RegisterSingleInstanceClass(SingleInstanceClass entry) { classes().push_back(std::move(entry)); }

void NoteMadeOnFirstUse(void (*reset)()) {
    auto& order = madeOrder();
    order.erase(std::remove(order.begin(), order.end(), reset), order.end());
    order.push_back(reset);
}

std::string TypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

void SingleInstanceMissing(std::string_view name) {
    Log::Error(std::string(name) + "::Instance() was used before the game made one: its owner installs it first");
    std::abort();
}

}  // namespace detail

namespace SingleInstances {

void ResetAll() {
    // The newest first: a later object may stand on an earlier one, never the other way.
    auto& order = madeOrder();
    while (!order.empty()) {
        void (*reset)() = order.back();
        order.pop_back();
        reset();
    }
}

std::vector<std::string> Live() {
    std::vector<std::string> names;
    for (const auto& entry : classes())
        if (entry.live()) names.push_back(entry.name);
    return names;
}

}  // namespace SingleInstances

}  // namespace Mahjong
