#pragma once
// A small map that remembers the order its keys were added: item bundles are granted in
// that order, and a level's goals are shown and checked in it. Lookups are linear, which
// beats hashing for the handful of entries these maps hold.

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace Mahjong {

template <typename Key, typename Value>
class InsertionOrderedMap {
public:
    using Entry = std::pair<Key, Value>;

    InsertionOrderedMap() = default;
    InsertionOrderedMap(std::initializer_list<Entry> entries) {
        for (const auto& [key, value] : entries) Set(key, value);
    }

    // Sets the value of a key; a new key goes to the end, a known one keeps its place.
    void Set(const Key& key, const Value& value) {
        if (auto* e = find(key)) {
            e->second = value;
        } else {
            entries_.emplace_back(key, value);
        }
    }
    // Adds to the value of a key (a new key starts from zero at the end).
    void Add(const Key& key, const Value& amount) {
        if (auto* e = find(key)) {
            e->second += amount;
        } else {
            entries_.emplace_back(key, amount);
        }
    }
    bool Remove(const Key& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    bool Contains(const Key& key) const { return find(key) != nullptr; }
    std::optional<Value> TryGet(const Key& key) const {
        if (const auto* e = find(key)) return e->second;
        return std::nullopt;
    }
    // The value of a key, a value-initialised one (0) when absent.
    Value Get(const Key& key) const { return TryGet(key).value_or(Value{}); }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const InsertionOrderedMap&) const = default;

private:
    Entry* find(const Key& key) {
        for (auto& e : entries_) {
            if (e.first == key) return &e;
        }
        return nullptr;
    }
    const Entry* find(const Key& key) const {
        for (const auto& e : entries_) {
            if (e.first == key) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
};

}  // namespace Mahjong
