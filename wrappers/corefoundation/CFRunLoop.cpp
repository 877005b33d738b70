/*
 * Gives access to the platform's run loops through functions looked up by name at run time. Main
 * and Current wrap a loop that they only borrow. The source methods first check both sides with
 * usable and then work on the common modes, so a source added here is found and removed under the
 * same modes. A source registered under some other mode alone is outside their reach.
 */
#include "wrappers/corefoundation/CFRunLoop.h"

#include "platform/framework/System.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// The type F is taken from the platform's declaration with decltype, so arguments are checked by
// the compiler, but the name is plain text. Name and type must be changed together.
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}

CFRunLoopRef loopRef(const CFRunLoop& loop) { return static_cast<CFRunLoopRef>(const_cast<void*>(loop.Reference())); }
// Dereferences the source without a check, so callers must have passed usable first.
CFRunLoopSourceRef sourceRef(const framework::Ref<CFRunLoopSource>& source) {
    return static_cast<CFRunLoopSourceRef>(const_cast<void*>(source->Reference()));
}

}  // namespace

framework::Ref<CFRunLoop> CFRunLoop::Main() {
    // A Get function hands over no count, hence false: the wrapper must not release a reference it
    // was never given.
    return framework::New<CFRunLoop>(bound<decltype(::CFRunLoopGetMain)>("CFRunLoopGetMain")(), false);
}

framework::Ref<CFRunLoop> CFRunLoop::Current() {
    return framework::New<CFRunLoop>(bound<decltype(::CFRunLoopGetCurrent)>("CFRunLoopGetCurrent")(), false);
}

const void* CFRunLoop::DefaultMode() { return CarbonBundleStringSymbol("kCFRunLoopDefaultMode"); }

const void* CFRunLoop::CFRunLoopCommonModes() { return CarbonBundleStringSymbol("kCFRunLoopCommonModes"); }

bool CFRunLoop::usable(const framework::Ref<CFRunLoopSource>& source) const {
    // The order matters: the source pointer is tested before it is followed.
    return source && source->Reference() && Reference();
}

void CFRunLoop::AddSource(const framework::Ref<CFRunLoopSource>& source) {
    if (usable(source))
        bound<decltype(::CFRunLoopAddSource)>("CFRunLoopAddSource")(loopRef(*this), sourceRef(source),
                                                                    static_cast<CFStringRef>(CFRunLoopCommonModes()));
}

void CFRunLoop::RemoveSource(const framework::Ref<CFRunLoopSource>& source) {
    if (usable(source))
        bound<decltype(::CFRunLoopRemoveSource)>("CFRunLoopRemoveSource")(loopRef(*this), sourceRef(source),
                                                                          static_cast<CFStringRef>(CFRunLoopCommonModes()));
}

bool CFRunLoop::ContainsSource(const framework::Ref<CFRunLoopSource>& source) const {
    if (!usable(source)) return false;
    // The platform answers with a byte-sized Boolean, which the comparison turns into a bool.
    return bound<decltype(::CFRunLoopContainsSource)>("CFRunLoopContainsSource")(
               loopRef(*this), sourceRef(source), static_cast<CFStringRef>(CFRunLoopCommonModes())) != 0;
}

CFTypeID CFRunLoop::ClassID() {
    // The lookup and the call run once, on first use; later calls return the stored number.
    static const CFTypeID id = bound<decltype(::CFRunLoopGetTypeID)>("CFRunLoopGetTypeID")();
    return id;
}

}  // namespace CoreFoundation
