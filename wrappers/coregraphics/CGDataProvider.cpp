/*
 * Makes Quartz data providers from CF data or a URL and copies their bytes back out. Creating and
 * copying both hand over a count, which the resulting wrapper takes on.
 */
#include "wrappers/coregraphics/CGDataProvider.h"

#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

CGDataProvider::CGDataProvider(const framework::Ref<CoreFoundation::CFData>& data) {
    // Returning before Constructor runs leaves the object as the default constructor would.
    if (!data) return;
    auto create = QuartzFunction<decltype(::CGDataProviderCreateWithCFData)>("CGDataProviderCreateWithCFData");
    // Quartz keeps its own count of the data, so the caller may let go of its wrapper afterwards.
    Constructor(create(static_cast<CFDataRef>(data->Reference())), true);
}

CGDataProvider::CGDataProvider(const framework::Ref<CoreFoundation::CFURL>& url) {
    if (!url) return;
    auto create = QuartzFunction<decltype(::CGDataProviderCreateWithURL)>("CGDataProviderCreateWithURL");
    Constructor(create(static_cast<CFURLRef>(url->Reference())), true);
}

framework::Ref<CoreFoundation::CFData> CGDataProvider::CopyData() const {
    auto copy = QuartzFunction<decltype(::CGDataProviderCopyData)>("CGDataProviderCopyData");
    auto provider = static_cast<CGDataProviderRef>(const_cast<void*>(Reference()));
    return framework::New<CoreFoundation::CFData>(copy(provider), true);
}

CFTypeID CGDataProvider::ClassID() {
    static const CFTypeID id = ::CGDataProviderGetTypeID();
    return id;
}

}  // namespace CoreGraphics
