
#include "platform/coregraphics/DataProvider.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/URLAdditions.h"

using coregraphics::DataProvider;
using framework::guarded;

namespace {

// The whole contents of a regular file as new data; nil when it cannot be read or is no regular file.
CoreFoundation::Owned<CFDataRef> readFile(const char* path) {
    const auto bytes = framework::RegularFile::Read(path);
    if (!bytes) return {};
    return CoreFoundation::Owned<CFDataRef>(CFDataCreate(nullptr, bytes->data(), static_cast<CFIndex>(bytes->size())));
}

}  // namespace

extern "C" {

CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data) {
    return guarded(nullptr, [&]() -> CGDataProviderRef {
        if (!data) return nullptr;
        CoreFoundation::Owned<CFDataRef> held(static_cast<CFDataRef>(CFRetain(data)));
        return coregraphics::make<CGDataProviderRef, DataProvider>(std::move(held));
    });
}

// Only file URLs name bytes here; the file is read whole when the provider is made.
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url) {
    return guarded(nullptr, [&]() -> CGDataProviderRef {
        std::string path = url ? gnustep::FilePath(objc::as_id(url)) : "";
        if (path.empty()) return nullptr;
        CoreFoundation::Owned<CFDataRef> bytes = readFile(path.c_str());
        return bytes.get() ? coregraphics::make<CGDataProviderRef, DataProvider>(std::move(bytes)) : nullptr;
    });
}

// A new buffer of the bytes, so that the caller's copy is held by its reference alone.
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider) {
    return guarded(nullptr, [&]() -> CFDataRef {
        const DataProvider* state = coregraphics::stateOf<DataProvider>(provider);
        if (!state) return nullptr;
        return CFDataCreate(nullptr, CFDataGetBytePtr(state->Data()), CFDataGetLength(state->Data()));
    });
}

}  // extern "C"
