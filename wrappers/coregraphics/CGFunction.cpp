/*
 * Presents a caller's evaluate and release callbacks to Quartz as a native function. The
 * constructor copies the domain and range into blocks of CGFloat, puts the info block and the
 * callbacks into a heap record, and gives Quartz that record with two relays in place of the
 * caller's own callbacks. Quartz calls the relays, which unpack the record and call on to the
 * caller; the release relay also frees the record.
 */
#include "wrappers/coregraphics/CGFunction.h"

#include <cstring>
#include <memory>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

static_assert(sizeof(CGFunctionCallbacks) == 24);

namespace {

// What the native function calls back with: the caller's callbacks and info block, held until Quartz frees
// the function, which may outlive every wrapper (a shading holds its function).
struct Held {
    framework::Ref<framework::MemoryBlock> info;
    CGFunctionCallbacks callbacks;
    // An empty block gives the callbacks a null info, the same as no block.
    void* Info() const { return info && info->Size() > 0 ? info->Data() : nullptr; }
};

void evaluateHeld(void* held, const CGFloat* in, CGFloat* out) {
    const auto* h = static_cast<const Held*>(held);
    if (h->callbacks.evaluate) h->callbacks.evaluate(h->Info(), in, out);
}

// The caller's release-info still reads its block, which goes only after it.
void releaseHeld(void* held) {
    std::unique_ptr<Held> h(static_cast<Held*>(held));
    if (h->callbacks.releaseInfo) h->callbacks.releaseInfo(h->Info());
}

}  // namespace

framework::Ref<framework::MemoryBlock> CGFunction::CFloatArray(const std::optional<std::vector<double>>& values) {
    if (!values) throw framework::NilObjectException("");
    if (values->empty()) return nullptr;
    auto block = framework::New<framework::MemoryBlock>(values->size() * sizeof(CGFloat));
    for (std::size_t i = 0; i < values->size(); ++i) {
        CGFloat value = (*values)[i];
        std::memcpy(block->Data() + i * sizeof value, &value, sizeof value);
        framework::YieldToScheduler();
    }
    return block;
}

CGFunction::CGFunction(const framework::Ref<framework::MemoryBlock>& info, const std::optional<std::vector<double>>& domain,
                       const std::optional<std::vector<double>>& range, CGFunctionCallbacks& callbacks)
    : Data(info) {
    domainArray = CFloatArray(domain);
    rangeArray = CFloatArray(range);
    auto create = QuartzFunction<decltype(::CGFunctionCreate)>("CGFunctionCreate");
    // An empty list came back from CFloatArray as a nil block, so it fails here just as a nil list
    // fails there.
    if (!domainArray || !rangeArray) throw framework::NilObjectException("");
    auto values = [](const framework::Ref<framework::MemoryBlock>& block) {
        return reinterpret_cast<const CGFloat*>(block->Data());
    };
    // The callbacks are copied, so the caller's struct need not outlive this constructor.
    auto held = std::make_unique<Held>(Held{Data, callbacks});
    const CGFunctionCallbacks relayed{0, &evaluateHeld, &releaseHeld};
    // Quartz counts dimensions, each a lower and an upper bound: a domain of {0, 1} is 1 input, a
    // range of 8 values 4 outputs.
    CGFunctionRef function = create(held.get(), domain->size() / 2, values(domainArray), range->size() / 2,
                                    values(rangeArray), &relayed);
    if (function) held.release();  // now Quartz's, until it calls releaseHeld
    Constructor(function, true);
}

CFTypeID CGFunction::ClassID() {
    static const CFTypeID id = ::CGFunctionGetTypeID();
    return id;
}

}  // namespace CoreGraphics
