#pragma once
// A small map that keeps its most recently used entries: when it is full, putting a new key drops
// the entry used least recently. The layer's caches of prepared statements and rewritten texts
// are built on it; they hold a few dozen entries, so a list and a hash are all it takes.

#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <list>
#include <optional>
#include <utility>

namespace platform::db {

template <typename Value>
class LruMap {
public:
    explicit LruMap(std::size_t capacity) : capacity_(capacity) {}

    // The key's value, now the most recent; nullptr when the key is not there.
    Value* Find(const QString& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it.value());
        return &it.value()->second;
    }

    // Removes the key's value and hands it over; nothing when the key is not there.
    std::optional<Value> Take(const QString& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return std::nullopt;
        std::optional<Value> value(std::move(it.value()->second));
        entries_.erase(it.value());
        index_.erase(it);
        return value;
    }

    // Puts the value under the key (replacing what it held) as the most recent entry.
    void Put(const QString& key, Value value) {
        if (capacity_ == 0) return;
        if (Value* existing = Find(key)) {
            *existing = std::move(value);
            return;
        }
        if (entries_.size() >= capacity_) {
            index_.remove(entries_.back().first);
            entries_.pop_back();
        }
        entries_.emplace_front(key, std::move(value));
        index_.insert(key, entries_.begin());
    }

    void Clear() {
        index_.clear();
        entries_.clear();
    }
    std::size_t Size() const { return entries_.size(); }

private:
    using Entries = std::list<std::pair<QString, Value>>;
    std::size_t capacity_;
    Entries entries_;  // most recent first
    QHash<QString, typename Entries::iterator> index_;
};

}  // namespace platform::db
