#include "wrappers/corefoundation/CFURL.h"

#include "platform/corefoundation/Owned.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "wrappers/corefoundation/CFError.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {

constexpr std::size_t kFirstPathBuffer = 1024, kLastPathBuffer = 65536;
constexpr CFIndex kNoSuchFile = 260;

CFURLRef refOf(const framework::Ref<CFURL>& url) { return url ? static_cast<CFURLRef>(url->Reference()) : nullptr; }

framework::Ref<CFURL> fromFilesystemPath(const framework::String& path, CFURLPathStyle style, bool isDirectory) {
    framework::CFStringRef text(path);
    return framework::New<CFURL>(::CFURLCreateWithFileSystemPath(nullptr, text, style, isDirectory), true);
}

}  // namespace

CFURL::CFURL(const framework::Ref<CFURL>& baseURL, const framework::String& URLString) {
    framework::CFStringRef text(URLString);
    Constructor(::CFURLCreateWithString(nullptr, text, refOf(baseURL)), true);
}

CFURL::CFURL(const framework::Ref<framework::FolderItem>& f, bool) {
    if (!f) return;
    framework::CFStringRef text(f->URLPath());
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
    return CreateFromPOSIXPath(item->NativePath(), item->Directory());
}

framework::Ref<CFURL> CFURL::AbsoluteURL() const {
    if (!ref()) return framework::New<CFURL>();
    return framework::New<CFURL>(::CFURLCopyAbsoluteURL(ref()), true);
}

framework::Ref<CFURL> CFURL::AppendComponent(const framework::String& component, bool isDirectory) const {
    framework::CFStringRef text(component);
    return framework::New<CFURL>(::CFURLCreateCopyAppendingPathComponent(nullptr, ref(), text, isDirectory), true);
}

framework::String CFURL::StringValue(::CFStringRef (*copier)(CFURLRef)) const {
    if (!ref()) return "";
    Owned<::CFStringRef> part{copier(ref())};
    return CFStringRefToString(framework::CFStringRef(part.get()));
}

framework::String CFURL::HostName() const { return StringValue(&::CFURLCopyHostName); }
framework::String CFURL::Scheme() const { return StringValue(&::CFURLCopyScheme); }
framework::String CFURL::UserName() const { return StringValue(&::CFURLCopyUserName); }

framework::String CFURL::NetLocation() const {
    return StringValue(framework::System::BindFunction<decltype(::CFURLCopyNetLocation)>("CFURLCopyNetLocation", "Carbon.framework"));
}

framework::String CFURL::Password() const {
    return StringValue(framework::System::BindFunction<decltype(::CFURLCopyPassword)>("CFURLCopyPassword", "Carbon.framework"));
}

framework::String CFURL::QueryString(const framework::String& charactersToLeaveEscaped) const {
    if (!ref()) return "";
    framework::CFStringRef leave(charactersToLeaveEscaped);
    Owned<::CFStringRef> query{::CFURLCopyQueryString(ref(), leave)};
    return CFStringRefToString(framework::CFStringRef(query.get()));
}

bool CFURL::IsDecomposable() const { return ref() && ::CFURLCanBeDecomposed(ref()); }

int32_t CFURL::Port() const { return ref() ? ::CFURLGetPortNumber(ref()) : -1; }

framework::String CFURL::Path(bool resolveAgainstBase) const {
    if (!ref()) return "";
    framework::MemoryBlock buffer(kFirstPathBuffer);
    while (!::CFURLGetFileSystemRepresentation(ref(), resolveAgainstBase, buffer.Data(), static_cast<CFIndex>(buffer.Size()))) {
        if (buffer.Size() >= kLastPathBuffer) return "";
        buffer = framework::MemoryBlock(buffer.Size() * 2);
        framework::YieldToScheduler();
    }
    return framework::String(reinterpret_cast<const char*>(buffer.Data()));
}

framework::Ref<CFURL> CFURL::BaseURL() const {
    if (!ref()) return nullptr;
    CFURLRef base = ::CFURLGetBaseURL(ref());
    return base ? framework::New<CFURL>(base, false) : nullptr;
}

framework::String CFURL::RelativeURL() const {
    if (!ref()) return "";
    return CFString(::CFURLGetString(ref()), false).StringValue();
}

framework::String CFURL::StringValue() const { return ref() ? AbsoluteURL()->RelativeURL() : framework::String(""); }

framework::Ref<framework::FolderItem> CFURL::Item() const {
    if (!ref()) return nullptr;
    try {
        return framework::GetFolderItem(StringValue(), framework::FolderItem::PathTypeURL);
    } catch (const framework::UnsupportedFormatException&) {
        return nullptr;
    }
}

const void* CFURL::ResourcePropertyForKey(::CFStringRef key) const {
    if (!ref()) return nullptr;
    auto copy = framework::System::BindFunction<decltype(::CFURLCopyResourcePropertyForKey)>("CFURLCopyResourcePropertyForKey",
                                                                                               "Carbon.framework");
    const void* value = nullptr;
    CFErrorRef error = nullptr;
    if (copy(ref(), key, &value, &error)) return value;
    if (!error) return nullptr;
    CFError wrapped(error, true);
    if (wrapped.Code() == kNoSuchFile) return nullptr;
    throw wrapped.ToMacOSError();
}

CFTypeID CFURL::ClassID() {
    static const CFTypeID id = ::CFURLGetTypeID();
    return id;
}

}  // namespace CoreFoundation
