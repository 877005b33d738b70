/*
 * Builds tuples from a list or a chain of pairs, and reads and orders them. The chain is first
 * flattened by unrolled and then takes the list constructor's path; the loops yield to the
 * scheduler as they go.
 */
#include "wrappers/core/Tuple.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"

Tuple::Tuple(const std::vector<framework::Variant>& values) {
    for (const auto& value : values) {
        Elements.push_back(value);
        framework::YieldToScheduler();
    }
}

namespace {
// For a : (b : c) the loop adds a, moves to the inner pair, adds b and stops because c is no pair;
// c is added after the loop. A chain of n pairs thus gives n + 1 values.
std::vector<framework::Variant> unrolled(framework::Ref<framework::Pair> pair) {
    std::vector<framework::Variant> values;
    if (!pair) return values;
    for (;;) {
        values.push_back(pair->Left);
        auto next = pair->Right.ObjectAs<framework::Pair>();
        if (!next) break;
        pair = next;
        framework::YieldToScheduler();
    }
    values.push_back(pair->Right);
    return values;
}
}  // namespace

Tuple::Tuple(const framework::Ref<framework::Pair>& chain) : Tuple(unrolled(chain)) {}

framework::Variant Tuple::Operator_Subscript(int32_t index) const {
    if (index < 0 || index >= Count()) throw framework::OutOfBoundsException("The index lies outside the tuple");
    return Elements[static_cast<std::size_t>(index)];
}

int32_t Tuple::Operator_Compare(const Tuple* other) const {
    if (!other) return 1;
    // Length decides before content: (9) is smaller than (1, 2).
    if (other->Count() != Count()) return other->Count() < Count() ? 1 : -1;
    for (std::size_t i = 0; i < Elements.size(); ++i) {
        if (int order = framework::Variant::Compare(Elements[i], other->Elements[i])) return order;
        framework::YieldToScheduler();
    }
    return 0;
}
