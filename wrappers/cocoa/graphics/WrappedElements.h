#pragma once
#include <vector>

#include "platform/framework/Scheduler.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/PointerSupport.h"

namespace Cocoa {

// Every element of a native array answer in a new wrapper of its own reference, in order; empty for nil.
// Elements are wrapped as they come, a nil one included.
template <typename Wrapper>
std::vector<framework::Ref<Wrapper>> WrappedElements(objc::Id nativeArray) {
    std::vector<framework::Ref<Wrapper>> result;
    if (!nativeArray) return result;
    auto array = framework::New<NSArray>(nativeArray, false);
    int32_t count = array->Count();
    auto ids = array->ValuesArray(NSMakeRange(0, static_cast<uint32_t>(count)));
    for (int32_t i = 0; i < count; ++i) {
        framework::YieldToScheduler();
        result.push_back(framework::New<Wrapper>(static_cast<objc::Id>(PointerSupport::PtrAtIndex(ids, i)), false));
    }
    return result;
}

}  // namespace Cocoa
