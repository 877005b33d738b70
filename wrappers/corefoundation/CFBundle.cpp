/*
 * Finds bundles by identifier, URL or folder and reads their symbols, info dictionary and
 * locations. Lookups funnel through NewCFBundle and MakeCFURL, which turn a NULL result into nil,
 * so callers test the wrapper itself. The ownership flag follows the CF naming rule throughout:
 * results of Get calls are borrowed and pass false, results of Create and Copy calls pass true.
 */
#include "wrappers/corefoundation/CFBundle.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFError.h"

namespace CoreFoundation {

namespace {
// F is a function type, taken by decltype from the platform's declaration, so the pointer bound by
// name keeps the declared signature.
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "CoreFoundation.framework");
}
}  // namespace

CFBundle::CFBundle() { Constructor(::CFBundleGetMainBundle(), false); }

framework::Ref<CFBundle> CFBundle::Application() {
    // Made once and kept, so callers share one wrapper; the main bundle itself is borrowed, as the
    // default constructor passes false.
    static const framework::Ref<CFBundle> main = framework::New<CFBundle>();
    return main;
}

framework::Ref<CFBundle> CFBundle::NewCFBundle(CFTypeRef ref, bool hasOwnership) {
    // A NULL reference gives nil here rather than a wrapper around NULL.
    return ref.value ? framework::New<CFBundle>(ref, hasOwnership) : nullptr;
}

framework::Ref<CFURL> CFBundle::MakeCFURL(CFTypeRef ref, bool hasOwnership) {
    return ref.value ? framework::New<CFURL>(ref, hasOwnership) : nullptr;
}

framework::Ref<CFBundle> CFBundle::NewCFBundleFromID(const framework::String& id) {
    framework::CFStringRef identifier(id);
    // The lookup finds a bundle without handing over a count, so the wrapper must not release it.
    return NewCFBundle(::CFBundleGetBundleWithIdentifier(identifier), false);
}

framework::Ref<CFBundle> CFBundle::NewCFBundleFromURL(const framework::Ref<CFURL>& url) {
    if (!url || url->IsNULL()) return nullptr;
    auto create = bound<decltype(::CFBundleCreate)>("CFBundleCreate");
    return NewCFBundle(create(nullptr, static_cast<CFURLRef>(url->Reference())), true);
}

framework::Ref<CFArray> CFBundle::NewCFBundlesFromFolder(const framework::Ref<CFURL>& folder) {
    // Skips the platform call and answers with a wrapper around NULL, whose Count is 0, so callers
    // can loop over the result without a nil test.
    if (!folder || folder->IsNULL()) return framework::New<CFArray>(nullptr, true);
    auto create = bound<decltype(::CFBundleCreateBundlesFromDirectory)>("CFBundleCreateBundlesFromDirectory");
    // The last argument is the bundle type to match; NULL applies no filter.
    return framework::New<CFArray>(create(nullptr, static_cast<CFURLRef>(folder->Reference()), nullptr), true);
}

void* CFBundle::DataPointerNotRetained(const framework::String& name) const {
    if (!Reference()) return nullptr;
    return ::CFBundleGetDataPointerForName(ref(), framework::CFStringRef(name));
}

void* CFBundle::FunctionPointerForName(const framework::String& name) const {
    if (!Reference()) return nullptr;
    return ::CFBundleGetFunctionPointerForName(ref(), framework::CFStringRef(name));
}

framework::CFStringRef CFBundle::StringPointerRetained(const framework::String& name) const {
    // The symbol is the address of a variable holding the string reference, not the string itself.
    // Both levels are tested: the symbol may be absent, or the variable may hold NULL.
    auto* address = static_cast<const ::CFStringRef*>(DataPointerNotRetained(name));
    if (!address || !*address) return framework::CFStringRef("");
    return framework::CFStringRef(*address);  // holds its own count of the constant
}

framework::Ref<CFDictionary> CFBundle::InfoDictionary() const {
    if (!Reference()) return nullptr;
    return framework::New<CFDictionary>(::CFBundleGetInfoDictionary(ref()), false);
}

framework::Ref<CFType> CFBundle::InfoDictionaryValue(const framework::String& key) const {
    if (!Reference()) return nullptr;
    const void* value = ::CFBundleGetValueForInfoDictionaryKey(ref(), framework::CFStringRef(key));
    // The value still belongs to the info dictionary, so it is wrapped without ownership.
    return value ? CFType::NewObject(value, false, 0) : nullptr;
}

bool CFBundle::Load() {
    if (!Reference()) return false;
    CFErrorRef error = nullptr;
    bool loaded = ::CFBundleLoadExecutableAndReturnError(ref(), &error) != 0;
    // The error comes with a count that the caller must release, so the temporary CFError takes
    // ownership before it is converted and thrown. A failure that fills in no error is reported by
    // the False result instead.
    if (error) throw CFError(error, true).ToMacOSError();
    return loaded;
}

framework::Ref<CFURL> CFBundle::ExecutableFile() const {
    // Like the three directory getters below, this wraps a Copy result, so the URL wrapper owns
    // it; a bundle without such a location gives nil.
    return Reference() ? MakeCFURL(::CFBundleCopyExecutableURL(ref()), true) : nullptr;
}

framework::Ref<CFURL> CFBundle::FrameworksDirectory() const {
    return Reference() ? MakeCFURL(::CFBundleCopyPrivateFrameworksURL(ref()), true) : nullptr;
}

framework::Ref<CFURL> CFBundle::ResourcesDirectory() const {
    return Reference() ? MakeCFURL(::CFBundleCopyResourcesDirectoryURL(ref()), true) : nullptr;
}

framework::Ref<CFURL> CFBundle::SupportFilesDirectory() const {
    return Reference() ? MakeCFURL(::CFBundleCopySupportFilesDirectoryURL(ref()), true) : nullptr;
}

framework::Ref<CFURL> CFBundle::Resource(const framework::String&, const framework::String&, const framework::String&) const {
    throw framework::RuntimeException("");
}

framework::Ref<CFURL> CFBundle::URL() const {
    if (!Reference()) return nullptr;
    return MakeCFURL(::CFBundleCopyBundleURL(ref()), true);
}

framework::Ref<framework::FolderItem> CFBundle::FolderItemValue() const {
    auto url = URL();
    // URL gives nil both for a null bundle and when the platform returns no URL, so both cases
    // raise here.
    if (!url) throw framework::NilObjectException("The bundle has no folder");
    return url->Item();
}

framework::String CFBundle::Identifier() const {
    if (!Reference()) return "";
    framework::CFStringRef identifier(::CFBundleGetIdentifier(ref()));
    return identifier.Text();
}

CFTypeID CFBundle::ClassID() {
    static const CFTypeID id = ::CFBundleGetTypeID();
    return id;
}

}  // namespace CoreFoundation
