#pragma once
// What the readers of level and map files give back: the record, or an error naming the
// resource and the problem. A reader never hands out a half-built record.

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "utils/EscapeText.h"

namespace Mahjong::Gameplay::Data {

struct ReadError {
    std::string resource;  // the file or resource path that was read
    std::string problem;   // what is wrong with it, in a few words

    // "resource: problem", one line, escaped (a path or a file's bytes may be anything).
    std::string Message() const { return EscapeText(resource.empty() ? problem : resource + ": " + problem); }
    bool operator==(const ReadError&) const = default;
};

template <typename T>
class ReadResult {
public:
    ReadResult(T value) : state_(std::move(value)) {}  // NOLINT: implicit on purpose
    ReadResult(ReadError error) : state_(std::move(error)) {}  // NOLINT

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Only when !ok().
    const ReadError& error() const { return std::get<ReadError>(state_); }

private:
    std::variant<T, ReadError> state_;
};

}  // namespace Mahjong::Gameplay::Data
