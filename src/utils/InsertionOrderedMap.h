#pragma once
// A map that remembers the order its keys were added: item bundles are granted in that
// order, a level's goals are shown and checked in it, and the key-value store writes a
// hash's lines in it. An index beside the entries keeps lookups quick, so a hash of n
// lines read from a file is built in time in proportion to n.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <unordered_map>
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
    void Set(const Key& key, Value value) {
        if (Value* v = Find(key)) {
            *v = std::move(value);
        } else {
            append(key, std::move(value));
        }
    }
    // Adds to the value of a key (a new key starts from zero at the end).
    void Add(const Key& key, const Value& amount) {
        if (Value* v = Find(key)) {
            *v += amount;
        } else {
            append(key, amount);
        }
    }
    bool Remove(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }
    // The value of a key in place, or null when absent.
    const Value* Find(const Key& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }
    std::optional<Value> TryGet(const Key& key) const {
        if (const Value* v = Find(key)) return *v;
        return std::nullopt;
    }
    // The value of a key, a value-initialised one (0) when absent.
    Value Get(const Key& key) const { return TryGet(key).value_or(Value{}); }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Equal when the same entries stand in the same order.
    bool operator==(const InsertionOrderedMap& other) const { return entries_ == other.entries_; }

private:
    void append(const Key& key, Value value) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }

    std::vector<Entry> entries_;
    std::unordered_map<Key, std::size_t> index_;
};

}  // namespace Mahjong
