#pragma once
#include "platform/framework/Object.h"
#include "platform/framework/Variant.h"

namespace framework {

// The framework's pair of values; a chain a : b : c groups as a : (b : c).
class Pair : public Object {
public:
    Pair(Variant left, Variant right) : Left(std::move(left)), Right(std::move(right)) {}

    Variant Left;
    Variant Right;

    String ClassName() const override { return "Pair"; }
};

inline Ref<Pair> MakePair(Variant left, Variant right) { return New<Pair>(std::move(left), std::move(right)); }

}  // namespace framework
