#include "wrappers/coregraphics/CGFunction.h"

#include <cstring>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

static_assert(sizeof(CGFunctionCallbacks) == 24);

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
    void* infoPointer = Data && Data->Size() > 0 ? Data->Data() : nullptr;
    if (!domainArray || !rangeArray) throw framework::NilObjectException("");
    auto values = [](const framework::Ref<framework::MemoryBlock>& block) {
        return reinterpret_cast<const CGFloat*>(block->Data());
    };
    Constructor(create(infoPointer, domain->size() / 2, values(domainArray), range->size() / 2, values(rangeArray), &callbacks),
                true);
}

CFTypeID CGFunction::ClassID() {
    static const CFTypeID id = ::CGFunctionGetTypeID();
    return id;
}

}  // namespace CoreGraphics
