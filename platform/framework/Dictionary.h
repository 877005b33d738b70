#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/Variant.h"

namespace framework {

class Pair;

// The framework's dictionary: entries in the order they were added, keys matched by the framework's
// equality (String keys ignore letter case).
class Dictionary : public Object {
public:
    Dictionary() = default;
    explicit Dictionary(const std::vector<Ref<Pair>>& entries);

    std::size_t Count() const { return entries_.size(); }
    std::size_t BinCount() const { return index_.bucket_count(); }
    virtual void Clear();
    virtual bool HasKey(const Variant& key) const;
    virtual Variant Key(int32_t index) const;
    virtual std::vector<Variant> Keys() const;
    virtual Variant Lookup(const Variant& key, const Variant& defaultValue) const;
    virtual void Remove(const Variant& key);
    // Raises KeyNotFoundException for a key that is not present.
    virtual Variant Value(const Variant& key) const;
    virtual void SetValue(const Variant& key, const Variant& value);
    virtual std::vector<Variant> Values() const;

    String ClassName() const override { return "Dictionary"; }

private:
    struct KeyHash {
        std::size_t operator()(const Variant& v) const { return v.Hash(); }
    };
    const Variant* find(const Variant& key) const;
    void reindex();

    std::vector<std::pair<Variant, Variant>> entries_;
    std::unordered_map<Variant, std::size_t, KeyHash> index_;
};

}  // namespace framework
