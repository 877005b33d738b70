/*
 * Keeps the entries in a vector in the order they were added, with a hash index from each key to
 * its position there. Reads by key go through find. The two containers must stay in step: a new
 * value for a known key touches only the vector, while a removal shifts positions and rebuilds the
 * index.
 */
#include "platform/framework/Dictionary.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Pair.h"

namespace framework {

Dictionary::Dictionary(const std::vector<Ref<Pair>>& entries) {
    for (const auto& pair : entries) {
        if (!pair) throw NilObjectException("A dictionary entry is nil");
        // A key that occurs twice keeps its first position and takes the later value.
        SetValue(pair->Left, pair->Right);
    }
}

void Dictionary::Clear() {
    entries_.clear();
    index_.clear();
}

// The pointer leads into the vector, so it holds only until the next change to the dictionary.
const Variant* Dictionary::find(const Variant& key) const {
    auto at = index_.find(key);
    return at == index_.end() ? nullptr : &entries_[at->second].second;
}

bool Dictionary::HasKey(const Variant& key) const { return find(key) != nullptr; }

Variant Dictionary::Key(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        throw OutOfBoundsException("The index lies outside the dictionary");
    return entries_[static_cast<std::size_t>(index)].first;
}

std::vector<Variant> Dictionary::Keys() const {
    std::vector<Variant> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_) keys.push_back(entry.first);
    return keys;
}

std::vector<Variant> Dictionary::Values() const {
    std::vector<Variant> values;
    values.reserve(entries_.size());
    for (const auto& entry : entries_) values.push_back(entry.second);
    return values;
}

Variant Dictionary::Lookup(const Variant& key, const Variant& defaultValue) const {
    const Variant* value = find(key);
    return value ? *value : defaultValue;
}

Variant Dictionary::Value(const Variant& key) const {
    const Variant* value = find(key);
    if (!value) throw KeyNotFoundException("The dictionary has no entry for the key " + key.DebugText());
    return *value;
}

void Dictionary::SetValue(const Variant& key, const Variant& value) {
    auto at = index_.find(key);
    if (at != index_.end()) {
        // Only the value changes: after adding "Name" and then "name", the one key is still
        // spelled "Name".
        entries_[at->second].second = value;
        return;
    }
    // The size before the append is the position the new entry is about to get.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, value);
}

void Dictionary::Remove(const Variant& key) {
    auto at = index_.find(key);
    if (at == index_.end()) throw KeyNotFoundException("The dictionary has no entry for the key " + key.DebugText());
    // Removing the second of a, b, c moves c from position 2 to 1, which makes its index entry
    // stale until reindex runs.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at->second));
    reindex();
}

void Dictionary::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

}  // namespace framework
