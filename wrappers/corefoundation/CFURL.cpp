/*
 * Builds URL wrappers from text, paths, folder items, file references and bookmark data, and reads
 * components and resource properties back out of them. Creation ends in Constructor or in a new
 * wrapper that takes over the created reference, so a platform call that yields nil becomes an
 * empty wrapper or a nil result. Bookmark calls pass their result and error through adoptOrRaise,
 * which settles ownership of both. Alias resolution in the folder-item constructor is built on
 * those bookmark calls and falls back to the item itself when they fail. Resource properties all
 * go through ResourcePropertyForKey, which separates a missing item from a real failure.
 */
#include "wrappers/corefoundation/CFURL.h"

#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFError.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

// Path doubles its buffer between these limits: 1024, 2048, 4096 and so on up to 65536, seven
// attempts at most.
constexpr std::size_t kFirstPathBuffer = 1024, kLastPathBuffer = 65536;
// The one error code that ResourcePropertyForKey answers with nil instead of raising.
constexpr CFIndex kNoSuchFile = 260;

// Both a nil Ref and an empty wrapper come out as a null reference, so optional arguments need no
// test at the call.
CFURLRef refOf(const framework::Ref<CFURL>& url) { return url ? static_cast<CFURLRef>(url->Reference()) : nullptr; }

framework::Ref<CFURL> fromFilesystemPath(const framework::String& path, CFURLPathStyle style, bool isDirectory) {
    framework::CFStringRef text(path);
    // The create call returns a counted reference, hence has-ownership. If it returns nil the
    // result is an empty wrapper, not a nil Ref.
    return framework::New<CFURL>(::CFURLCreateWithFileSystemPath(nullptr, text, style, isDirectory), true);
}

template <typename Function>
Function* carbonFunction(const char* name) {
    return framework::System::BindFunction<Function>(name, "Carbon.framework");
}

// A created reference, taken over by a new wrapper; an error the platform reported is raised as MacOSError.
template <typename Wrapper>
framework::Ref<Wrapper> adoptOrRaise(const void* created, CFErrorRef error) {
    // Wrapped before the error is looked at, so that a reference delivered together with an error
    // is released by its wrapper when the exception unwinds.
    auto wrapped = created ? framework::New<Wrapper>(created, true) : nullptr;
    if (error) CFError::RaiseExceptionAndRelease(error);
    return wrapped;
}

framework::Ref<CFArray> namesArray(const CFURL::PropertyNames& names) {
    // An absent list and an empty one both become nil, which refOf then passes to the platform as
    // a null array.
    return names && !names->empty() ? framework::New<CFArray>(*names) : nullptr;
}

CFArrayRef refOf(const framework::Ref<CFArray>& array) {
    return array ? static_cast<CFArrayRef>(array->Reference()) : nullptr;
}

framework::Ref<CFURL> urlOf(const framework::Ref<framework::FolderItem>& item) {
    return item ? framework::New<CFURL>(item, false) : nullptr;
}

// The alias's target through its bookmark data, or nil when that cannot be had, for whatever reason.
framework::Ref<CFURL> resolvedAlias(const framework::Ref<framework::FolderItem>& alias) {
    // Looked up once per process. Without the function every alias takes the fallback in the
    // constructor.
    static const bool bookmarks = framework::System::IsFunctionAvailable("CFURLCreateBookmarkDataFromFile", "Carbon.framework");
    if (!bookmarks) return nullptr;
    try {
        auto data = CFURL::CreateBookmarkDataFromFile(alias);
        auto target = data ? CFURL::CreateByResolvingBookmarkData(data, 0, std::nullopt, nullptr) : nullptr;
        // Never leaves this function: the handler below turns it into nil like any other failure.
        if (!target) throw framework::NilObjectException("The alias resolves to nothing");
        return target;
    } catch (...) {
        return nullptr;  // the caller takes the item of the same name instead
    }
}

}  // namespace

// The wrapper starts out empty and adopts the created reference in the body, where the class id is
// already that of CFURL and the type check can succeed.
CFURL::CFURL(const framework::Ref<CFURL>& baseURL, const framework::String& URLString) {
    framework::CFStringRef text(URLString);
    Constructor(::CFURLCreateWithString(nullptr, text, refOf(baseURL)), true);
}

CFURL::CFURL(const framework::Ref<framework::FolderItem>& f, bool resolveAlias) {
    if (!f) return;
    framework::Ref<framework::FolderItem> item = f;
    if (resolveAlias && f->Alias()) {
        if (auto target = resolvedAlias(f)) {
            // The target's wrapper releases its own count at the end of this block, so the
            // reference is retained here instead of taken over.
            Constructor(target->Reference(), false);
            return;
        }
        // Reached when the alias could not be resolved, including when the bookmark function is
        // unavailable.
        auto parent = f->Parent();
        if (!parent) throw framework::NilObjectException("The alias has no parent folder");
        // The framework's child lookup follows the link and finds nothing behind a broken one: the
        // link's own URL stands then, so that no failed resolution reaches the caller.
        item = parent->Child(f->Name());
        if (!item) item = f;
    }
    // URLPath supplies a complete URL, so it is parsed without a base.
    framework::CFStringRef text(item->URLPath());
    Constructor(::CFURLCreateWithString(nullptr, text, nullptr), true);
}

framework::Ref<CFURL> CFURL::CreateFromPOSIXPath(const framework::String& path, bool isDirectory) {
    return fromFilesystemPath(path, kCFURLPOSIXPathStyle, isDirectory);
}

framework::Ref<CFURL> CFURL::CreateFromHFSPath(const framework::String& path, bool isDirectory) {
    return fromFilesystemPath(path, kCFURLHFSPathStyle, isDirectory);
}

framework::Ref<CFURL> CFURL::CreateFromFSRef(const framework::Ref<framework::MemoryBlock>& fsRef) {
    if (!fsRef) throw framework::NilObjectException("No file reference");
    auto item = framework::FolderItem::CreateFromMacFSRef(fsRef);
    if (!item) return framework::New<CFURL>();
    // The reference is turned into a path first, and the item itself tells whether that path is a
    // directory.
    return CreateFromPOSIXPath(item->NativePath(), item->Directory());
}

framework::Ref<CFData> CFURL::CreateBookmarkData(const framework::Ref<framework::FolderItem>& f, uint32_t options,
                                                 const PropertyNames& resourcePropertiesToInclude,
                                                 const framework::Ref<framework::FolderItem>& relativeTo) {
    if (!f) return nullptr;
    auto url = framework::New<CFURL>(f, false);
    // The names and the relative URL stay in local wrappers because the platform call receives
    // only their bare references, which must outlive it.
    auto names = namesArray(resourcePropertiesToInclude);
    auto relative = urlOf(relativeTo);
    auto create = carbonFunction<decltype(::CFURLCreateBookmarkData)>("CFURLCreateBookmarkData");
    CFErrorRef error = nullptr;
    CFDataRef data = create(nullptr, url->ref(), options, refOf(names), refOf(relative), &error);
    return adoptOrRaise<CFData>(data, error);
}

framework::Ref<CFData> CFURL::CreateBookmarkDataFromFile(const framework::Ref<framework::FolderItem>& f) {
    if (!f) return nullptr;
    auto url = framework::New<CFURL>(f, false);
    auto create = carbonFunction<decltype(::CFURLCreateBookmarkDataFromFile)>("CFURLCreateBookmarkDataFromFile");
    CFErrorRef error = nullptr;
    CFDataRef data = create(nullptr, url->ref(), &error);
    return adoptOrRaise<CFData>(data, error);
}

framework::Ref<CFURL> CFURL::CreateByResolvingBookmarkData(const framework::Ref<CFData>& bookmark, bool& isStale,
                                                           uint32_t options,
                                                           const PropertyNames& resourcePropertiesToInclude,
                                                           const framework::Ref<framework::FolderItem>& relativeTo) {
    auto names = namesArray(resourcePropertiesToInclude);
    auto relative = urlOf(relativeTo);
    auto resolve = carbonFunction<decltype(::CFURLCreateByResolvingBookmarkData)>("CFURLCreateByResolvingBookmarkData");
    // Raised before isStale is written, so the caller's variable keeps its old value for a nil
    // bookmark.
    if (!bookmark) throw framework::NilObjectException("No bookmark data");
    Boolean stale = 0;
    CFErrorRef error = nullptr;
    CFURLRef url = resolve(nullptr, static_cast<CFDataRef>(bookmark->Reference()), options, refOf(relative), refOf(names),
                           &stale, &error);
    // Stored before adoptOrRaise, which may raise, so the caller has the flag even when resolving
    // reports an error.
    isStale = stale != 0;
    return adoptOrRaise<CFURL>(url, error);
}

framework::Ref<CFURL> CFURL::CreateByResolvingBookmarkData(const framework::Ref<CFData>& bookmark, uint32_t options,
                                                           const PropertyNames& resourcePropertiesToInclude,
                                                           const framework::Ref<framework::FolderItem>& relativeTo) {
    // The staleness result is discarded; callers that want to renew old bookmarks need the other
    // overload.
    bool isStale = false;
    return CreateByResolvingBookmarkData(bookmark, isStale, options, resourcePropertiesToInclude, relativeTo);
}

framework::Ref<CFURL> CFURL::ResolveAlias(uint32_t options) {
    // IsAlias has three outcomes: nil for an item that does not exist or an empty wrapper, False
    // for an ordinary item, and True for an alias, which alone goes on to the bookmark calls.
    auto flag = IsAlias();
    if (!flag) throw framework::NilObjectException("No item to resolve");
    // shared_from_this requires that this wrapper is already held by a Ref; one living on the
    // stack would raise here.
    if (!flag->BooleanValue()) return std::static_pointer_cast<CFURL>(shared_from_this());
    auto create = carbonFunction<decltype(::CFURLCreateBookmarkDataFromFile)>("CFURLCreateBookmarkDataFromFile");
    CFErrorRef error = nullptr;
    auto data = adoptOrRaise<CFData>(create(nullptr, ref(), &error), error);
    if (!data) return nullptr;
    auto resolve = carbonFunction<decltype(::CFURLCreateByResolvingBookmarkData)>("CFURLCreateByResolvingBookmarkData");
    CFURLRef url = resolve(nullptr, static_cast<CFDataRef>(data->Reference()), options, nullptr, nullptr, nullptr, &error);
    return adoptOrRaise<CFURL>(url, error);
}

framework::Ref<CFURL> CFURL::AbsoluteURL() const {
    if (!ref()) return framework::New<CFURL>();
    return framework::New<CFURL>(::CFURLCopyAbsoluteURL(ref()), true);
}

framework::Ref<CFURL> CFURL::AppendComponent(const framework::String& component, bool isDirectory) const {
    framework::CFStringRef text(component);
    return framework::New<CFURL>(::CFURLCreateCopyAppendingPathComponent(nullptr, ref(), text, isDirectory), true);
}

// The copier must follow the CF copy rule, because Owned releases whatever it returns. It is not
// called for an empty wrapper.
framework::String CFURL::StringValue(::CFStringRef (*copier)(CFURLRef)) const {
    if (!ref()) return "";
    Owned<::CFStringRef> part{copier(ref())};
    return CFStringRefToString(framework::CFStringRef(part.get()));
}

framework::String CFURL::HostName() const { return StringValue(&::CFURLCopyHostName); }
framework::String CFURL::Scheme() const { return StringValue(&::CFURLCopyScheme); }
framework::String CFURL::UserName() const { return StringValue(&::CFURLCopyUserName); }

framework::String CFURL::NetLocation() const {
    // The function is bound before the helper tests for an empty wrapper, so a missing platform
    // function raises even when there is no URL to read.
    return StringValue(framework::System::BindFunction<decltype(::CFURLCopyNetLocation)>("CFURLCopyNetLocation", "Carbon.framework"));
}

framework::String CFURL::Password() const {
    return StringValue(framework::System::BindFunction<decltype(::CFURLCopyPassword)>("CFURLCopyPassword", "Carbon.framework"));
}

framework::String CFURL::QueryString(const framework::String& charactersToLeaveEscaped) const {
    if (!ref()) return "";
    framework::CFStringRef leave(charactersToLeaveEscaped);
    // The extra argument does not fit the copier signature, so this reader repeats the steps of
    // the StringValue helper.
    Owned<::CFStringRef> query{::CFURLCopyQueryString(ref(), leave)};
    return CFStringRefToString(framework::CFStringRef(query.get()));
}

bool CFURL::IsDecomposable() const { return ref() && ::CFURLCanBeDecomposed(ref()); }

// The platform also answers -1 for a URL without a port, so an empty wrapper and an unspecified
// port look alike.
int32_t CFURL::Port() const { return ref() ? ::CFURLGetPortNumber(ref()) : -1; }

framework::String CFURL::Path(bool resolveAgainstBase) const {
    if (!ref()) return "";
    framework::MemoryBlock buffer(kFirstPathBuffer);
    // The platform call reports only success or failure, not the size it needs. Any failure is
    // therefore treated as a short buffer until the last size has been tried, and then gives "".
    while (!::CFURLGetFileSystemRepresentation(ref(), resolveAgainstBase, buffer.Data(), static_cast<CFIndex>(buffer.Size()))) {
        if (buffer.Size() >= kLastPathBuffer) return "";
        buffer = framework::MemoryBlock(buffer.Size() * 2);
        // Lets other framework threads run between attempts.
        framework::YieldToScheduler();
    }
    return framework::String(reinterpret_cast<const char*>(buffer.Data()));
}

framework::Ref<CFURL> CFURL::BaseURL() const {
    if (!ref()) return nullptr;
    CFURLRef base = ::CFURLGetBaseURL(ref());
    // CFURLGetBaseURL lends its result without a count, so the new wrapper must retain it. A URL
    // without a base gives nil, not an empty wrapper.
    return base ? framework::New<CFURL>(base, false) : nullptr;
}

framework::String CFURL::RelativeURL() const {
    if (!ref()) return "";
    // The string belongs to the URL, so the temporary wrapper retains it and its release leaves
    // the URL's own count intact.
    return CFString(::CFURLGetString(ref()), false).StringValue();
}

framework::String CFURL::StringValue() const { return ref() ? AbsoluteURL()->RelativeURL() : framework::String(""); }

framework::Ref<framework::FolderItem> CFURL::Item() const {
    if (!ref()) return nullptr;
    // The CF reference is handed over as an Objective-C object to obtain its file path, from which
    // the folder item is made.
    return framework::GetFolderItem(framework::String(gnustep::FilePath(objc::as_id(ref()))));
}

const void* CFURL::ResourcePropertyForKey(::CFStringRef key) const {
    if (!ref()) return nullptr;
    auto copy = framework::System::BindFunction<decltype(::CFURLCopyResourcePropertyForKey)>("CFURLCopyResourcePropertyForKey",
                                                                                               "Carbon.framework");
    const void* value = nullptr;
    CFErrorRef error = nullptr;
    // The value comes with a count that the caller must release; the property template does so by
    // wrapping it with ownership. Success may still deliver nil, for a property that does not
    // apply to the item.
    if (copy(ref(), key, &value, &error)) return value;
    if (!error) return nullptr;
    // Takes over the error, so it is released on both the nil return and the raise below.
    CFError wrapped(error, true);
    // Exists relies on this: a missing item makes IsRegularFile nil, while a directory gives a
    // False value that is not nil and so counts as existing.
    if (wrapped.Code() == kNoSuchFile) return nullptr;
    throw wrapped.ToMacOSError();
}

CFTypeID CFURL::ClassID() {
    // A type id stays the same for the life of the process, so it is asked for once and then
    // reused by each type check.
    static const CFTypeID id = ::CFURLGetTypeID();
    return id;
}

}  // namespace CoreFoundation
