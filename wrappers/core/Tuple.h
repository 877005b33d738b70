#pragma once
#include <cstdint>
#include <vector>

#include "platform/framework/Object.h"
#include "platform/framework/Pair.h"
#include "platform/framework/Variant.h"

// An ordered list of values, made from a list or from a chain of pairs (selector : (code : types)).
class Tuple : public framework::Object {
public:
    Tuple() = default;
    explicit Tuple(const std::vector<framework::Variant>& values);
    // Unrolls the chain along its right-hand sides: a : (b : c) gives a, b, c; a nil pair gives nothing.
    explicit Tuple(const framework::Ref<framework::Pair>& chain);

    std::vector<framework::Variant> Elements;

    int32_t Count() const { return static_cast<int32_t>(Elements.size()); }
    // Raises OutOfBoundsException outside 0 to Count - 1.
    framework::Variant Operator_Subscript(int32_t index) const;
    framework::Variant operator[](int32_t index) const { return Operator_Subscript(index); }
    // The longer tuple is greater; tuples of one length compare element by element. Nil is smallest.
    int32_t Operator_Compare(const Tuple* other) const;

    framework::String ClassName() const override { return "Tuple"; }
};
