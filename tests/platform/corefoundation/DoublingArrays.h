#pragma once
// A property list small in objects and huge unfolded: levels arrays, each holding the next one twice, the
// last holding a string.
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"

inline CoreFoundation::Owned<CFArrayRef> doublingArrays(int levels) {
    CoreFoundation::Owned<CFStringRef> leaf{CFStringCreateWithCString(nullptr, "leaf", kCFStringEncodingUTF8)};
    const void* inner[] = {leaf.get()};
    CoreFoundation::Owned<CFArrayRef> array{CFArrayCreate(nullptr, inner, 1, &kCFTypeArrayCallBacks)};
    for (int level = 1; level < levels; ++level) {
        const void* twice[] = {array.get(), array.get()};
        array = CoreFoundation::Owned<CFArrayRef>{CFArrayCreate(nullptr, twice, 2, &kCFTypeArrayCallBacks)};
    }
    return array;
}
