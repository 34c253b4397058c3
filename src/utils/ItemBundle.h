#pragma once
// A map from item type to a count that remembers the order its entries were added:
// shop packs, daily rewards, gift boxes and prizes are granted in that order.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "utils/ItemType.h"

namespace Mahjong {

class ItemBundle {
public:
    using Entry = std::pair<ItemType, std::int32_t>;

    ItemBundle() = default;
    ItemBundle(std::initializer_list<Entry> entries) {
        for (const auto& [type, count] : entries) Set(type, count);
    }

    // Sets the count of a type; a new type goes to the end, a known one keeps its place.
    void Set(ItemType type, std::int32_t count) {
        if (auto* e = find(type)) {
            e->second = count;
        } else {
            entries_.emplace_back(type, count);
        }
    }
    // Adds to the count of a type (a new type starts from zero at the end).
    void Add(ItemType type, std::int32_t count) {
        if (auto* e = find(type)) {
            e->second += count;
        } else {
            entries_.emplace_back(type, count);
        }
    }
    bool Remove(ItemType type) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == type) {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    bool Contains(ItemType type) const { return find(type) != nullptr; }
    std::optional<std::int32_t> TryGet(ItemType type) const {
        if (const auto* e = find(type)) return e->second;
        return std::nullopt;
    }
    // The count of a type, 0 when absent.
    std::int32_t Get(ItemType type) const { return TryGet(type).value_or(0); }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const ItemBundle&) const = default;

private:
    Entry* find(ItemType type) {
        for (auto& e : entries_) {
            if (e.first == type) return &e;
        }
        return nullptr;
    }
    const Entry* find(ItemType type) const {
        for (const auto& e : entries_) {
            if (e.first == type) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
};

}  // namespace Mahjong
