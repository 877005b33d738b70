/*
 * Gives the library its URL type by sending Objective-C messages to a native NSURL and wrapping
 * what comes back. Constructors fill this wrapper and may leave it holding nothing, while the
 * static creators and derived-URL methods answer a new wrapper, or a nil reference where there is
 * no URL. Arguments pass through one helper, so a nil reference and a wrapper of nothing both
 * reach the platform as nil. Platform errors take one of three ways out: kept in mLastError by
 * instance calls, handed back through a reference by the shared bookmark calls, or thrown by the
 * single-value resource calls. Neither of the first two clears an earlier error on success, so the
 * answer has to be looked at before the error.
 */
#include "wrappers/cocoa/system/NSURL.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/PathText.h"
#include "platform/framework/System.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {

// The initializer is there for its side effect: it registers the wrapper while this unit's statics
// are set up. The flag itself is not read here.
const bool registered = RegisterWrapper<NSURL>("NSURL");

using objc::Id;
namespace PathText = framework::PathText;

// A URL the platform answered belongs to the platform: the new wrapper retains it. Nil stays nil.
framework::Ref<NSURL> wrap(Id answer) { return answer ? framework::New<NSURL>(answer, false) : nullptr; }

// A URL or pasteboard argument: its object when it holds one, else nil.
Id argument(const NSObject* wrapper) { return wrapper && wrapper->Operator_Compare(nullptr) != 0 ? wrapper->id() : nullptr; }

// The rule of wrap for other wrapper types: a nil answer becomes a nil reference, not a wrapper
// that holds nothing, so callers can test the reference alone.
template <typename Wrapper>
framework::Ref<Wrapper> wrapAs(Id answer) {
    // False says that the caller does not own the object, so the wrapper takes its own retain.
    // Passing true for such an answer would release it once too often.
    return answer ? framework::New<Wrapper>(answer, false) : nullptr;
}

// An error the platform reported replaces the caller's; none leaves the caller's value as it was.
void handBack(Id error, framework::Ref<CoreFoundation::CFError>& into) {
    if (error) into = framework::New<CoreFoundation::CFError>(error, false);
}

// The keys as one native array; an empty list goes as nil.
framework::Ref<NSArray> keyArray(const std::optional<std::vector<framework::String>>& keys) {
    // A missing list and an empty one are different cases: no optional at all raises, while an
    // empty vector gives a nil reference, which argument() then turns into a native nil.
    if (!keys) throw framework::NilObjectException("The resource keys are nil");
    return keys->empty() ? nullptr : framework::New<NSArray>(*keys);
}

}  // namespace

objc::ClassRef NSURL::ClassRef() {
    // The class is looked up once, on the first call, and the static keeps it for later ones.
    static const objc::ClassRef cls = NSClassFromString("NSURL");
    return cls;
}

// Construction

void NSURL::Constructor(const framework::Ref<framework::FolderItem>& file) {
    if (!file) throw framework::NilObjectException("");
    // Goes on through the text overload, so an item whose URL text the platform refuses leaves a
    // wrapper of nothing and raises no error here.
    Constructor(file->URLPath());
}

void NSURL::Constructor(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    // URLWithString: answers an object the caller does not own, hence false. Text it refuses gives
    // nil, and the wrapper then holds nothing.
    NSObject::Constructor(objc::send<Id>(NSClassFromString("NSURL"), "URLWithString:", native.get()), false);
}

void NSURL::Constructor(const framework::String& text, const framework::Ref<NSURL>& base) {
    objc::Owned native = objc::toNSString(text);
    Id allocated = Allocate(framework::String("NSURL"));
    // An alloc and init pair hands over a reference that is already ours, hence true: a further
    // retain would leak the URL. The initializer's answer is wrapped, not the allocated object,
    // because an initializer may return another object or nil.
    NSObject::Constructor(InitializeWith(allocated, "initWithString:relativeToURL:", native.get(), argument(base.get())),
                          true);
}

void NSURL::Constructor(const framework::String& scheme, const framework::String& host, const framework::String& path) {
    objc::Owned nativeScheme = objc::toNSString(scheme), nativeHost = objc::toNSString(host),
                nativePath = objc::toNSString(path);
    Id allocated = Allocate(framework::String("NSURL"));
    // Ownership is as in the relative constructor: the initialized object comes with its own
    // reference, which the wrapper takes over. The three native strings are named locals, so they
    // live until the call has returned.
    NSObject::Constructor(
        InitializeWith(allocated, "initWithScheme:host:path:", nativeScheme.get(), nativeHost.get(), nativePath.get()),
        true);
}

framework::Ref<NSURL> NSURL::CreateWithString(const framework::String& text) {
    objc::Owned native = objc::toNSString(text);
    // Sends the same message as the text constructor, but refused text gives a nil reference here,
    // not a wrapper of nothing.
    return wrap(objc::send<Id>(ClassRef(), "URLWithString:", native.get()));
}

framework::Ref<NSURL> NSURL::Create(const framework::String& text, const framework::Ref<NSURL>& base) {
    objc::Owned native = objc::toNSString(text);
    return wrap(objc::send<Id>(ClassRef(), "URLWithString:relativeToURL:", native.get(), argument(base.get())));
}

framework::Ref<NSURL> NSURL::CreateWithFile(const framework::Ref<framework::FolderItem>& file) {
    // A nil item answers nil here, whereas the constructor that takes an item raises.
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(FileManager::POSIXPath(file));
    objc::BOOL directory = file->Directory() ? 1 : 0;
    return wrap(objc::send<Id>(ClassRef(), "fileURLWithPath:isDirectory:", path.get(), directory));
}

framework::Ref<NSURL> NSURL::CreateFromPasteboard(const framework::Ref<NSPasteboard>& pasteboard) {
    if (!pasteboard) throw framework::NilObjectException("The pasteboard is nil");
    // The check above catches only a nil reference. A pasteboard wrapper that holds nothing gets
    // past it and is sent as nil.
    return wrap(objc::send<Id>(ClassRef(), "URLFromPasteboard:", argument(pasteboard.get())));
}

// Conversions and tests

framework::Variant NSURL::VariantValue() const { return framework::Variant(absoluteString()); }

// Takes a native object, not a wrapper. A wrapper that holds no URL sends to nil, which answers 0,
// so it equals nothing by this test, not even nil.
bool NSURL::IsEqual(objc::Id other) const { return objc::send<objc::BOOL>(id(), "isEqual:", other) & 1; }

void NSURL::WriteToPasteboard(const framework::Ref<NSPasteboard>& pasteboard) const {
    objc::send(id(), "writeToPasteboard:", argument(pasteboard.get()));
}

bool NSURL::IsFile() const { return objc::send<objc::BOOL>(id(), "isFileURL") & 1; }

bool NSURL::IsFileReference() const { return objc::send<objc::BOOL>(id(), "isFileReferenceURL") & 1; }

bool NSURL::IsReachable() {
    // Must start as nil, because the platform writes it only when it has an error to report, and
    // keepError goes by whether it is set.
    Id error = nullptr;
    bool reachable = objc::send<objc::BOOL>(id(), "checkResourceIsReachableAndReturnError:", &error) & 1;
    // Success does not clear LastError, so after a true answer it may still hold the error of an
    // earlier call.
    keepError(error);
    return reachable;
}

bool NSURL::IsDirectory() const {
    // The system check comes before the key constant is looked up, so an older system raises
    // before anything is asked of the URL.
    SystemVersion::Require(100600, 0, "");
    objc::Owned key = objc::toNSString(StringConstant("NSURLIsDirectoryKey"));
    Id value = nullptr;
    // The null last argument declines the error, so a URL whose value cannot be read, such as one
    // of a missing file, answers false just as a plain file does.
    if (!(objc::send<objc::BOOL>(id(), "getResourceValue:forKey:error:", &value, key.get(), static_cast<Id*>(nullptr)) & 1))
        return false;
    // The read can succeed without giving a value. The message then goes to nil and answers 0,
    // which is false.
    return objc::send<objc::BOOL>(value, "boolValue") & 1;
}

framework::Ref<framework::FolderItem> NSURL::Item() const {
    if (Operator_Compare(nullptr) == 0) return nullptr;
    // A URL that names no file gives no path, which no item takes.
    return framework::New<framework::FolderItem>(framework::String(gnustep::FilePath(id())));
}

// A reported error replaces the kept one; a call without an error leaves it as it was.
void NSURL::keepError(objc::Id error) {
    if (error) mLastError = framework::New<CoreFoundation::CFError>(error, false);
}

// Derived URLs

framework::Ref<NSURL> NSURL::derived(const char* selector) const { return wrap(objc::send<Id>(id(), selector)); }

// The test runs before the message is sent, and a failed test answers nil without sending it. The
// arguments are raw native pointers that nothing here retains, so each caller keeps its string in
// a named Owned local until this returns.
template <typename... Args>
framework::Ref<NSURL> NSURL::derivedFrom(bool (*derivable)(objc::Id), const char* selector, Args... args) const {
    if (!derivable(id())) return nullptr;
    return wrap(objc::send<Id>(id(), selector, args...));
}

framework::Ref<NSURL> NSURL::AppendComponent(const framework::String& component) const {
    objc::Owned native = objc::toNSString(component);
    return derivedFrom(gnustep::CanDeriveComponents, "URLByAppendingPathComponent:", native.get());
}

framework::Ref<NSURL> NSURL::AppendComponent(const framework::String& component, bool isDirectory) const {
    objc::Owned native = objc::toNSString(component);
    objc::BOOL directory = isDirectory ? 1 : 0;
    return derivedFrom(gnustep::CanDeriveComponents, "URLByAppendingPathComponent:isDirectory:", native.get(),
                       directory);
}

framework::Ref<NSURL> NSURL::AppendExtension(const framework::String& extension) const {
    objc::Owned native = objc::toNSString(extension);
    return derivedFrom(gnustep::CanDeriveComponents, "URLByAppendingPathExtension:", native.get());
}

// A URL that was made without a base answers nil.
framework::Ref<NSURL> NSURL::BaseURL() const { return derived("baseURL"); }
// A name whose dots all lead it (".bashrc", "..") has no extension to take away: the URL stays as it is.
framework::Ref<NSURL> NSURL::DeleteExtension() const {
    // The guard of derivedFrom is repeated here because the path has to be decoded and compared
    // before it is known whether any message is needed.
    if (!gnustep::CanDeriveComponents(id())) return nullptr;
    const std::string name = PathText::LastComponent(gnustep::DecodedPath(id(), true));
    // An unchanged name means there is nothing to remove, and the same native URL goes out in a
    // new wrapper. "notes.txt" becomes "notes", which differs, so the platform derives that one.
    if (PathText::DeletingExtension(name) == name) return wrap(id());
    return derived("URLByDeletingPathExtension");
}
framework::Ref<NSURL> NSURL::DeleteLastComponent() const {
    return derivedFrom(gnustep::CanDeriveComponents, "URLByDeletingLastPathComponent");
}
framework::Ref<NSURL> NSURL::absoluteURL() const { return derived("absoluteURL"); }
framework::Ref<NSURL> NSURL::FilePathURL() const { return derived("filePathURL"); }
framework::Ref<NSURL> NSURL::FileReferenceURL() const { return derived("fileReferenceURL"); }
framework::Ref<NSURL> NSURL::ResolveSymlinks() const {
    return derivedFrom(gnustep::HasPathToDerive, "URLByResolvingSymlinksInPath");
}
// A file URL's path is standardized by the layer's own rules, in which a backslash is part of a name.
framework::Ref<NSURL> NSURL::StandardizedPathURL() const {
    // An empty path stands for both a URL of another scheme and a file URL that gives no path;
    // both are left to the platform's own standardizing.
    const std::string path = IsFile() ? gnustep::FilePath(id()) : "";
    if (path.empty()) return derivedFrom(gnustep::HasPathToDerive, "URLByStandardizingPath");
    std::string text = absoluteString().ToUTF8();
    objc::BOOL directory = text.substr(0, text.find_first_of("?#")).ends_with('/') ? 1 : 0;
    objc::Owned standardized = objc::toNSString(framework::String(PathText::Standardized(path)));
    return wrap(objc::send<Id>(ClassRef(), "fileURLWithPath:isDirectory:", standardized.get(), directory));
}
framework::Ref<NSURL> NSURL::StandardizedURL() const { return derived("standardizedURL"); }

// Components

// A string the platform answered is held while it is read, as it is not ours; nil reads as "".
framework::String NSURL::text(const char* selector) const {
    objc::Owned held = objc::retained(objc::send<Id>(id(), selector));
    return objc::toString(held.get());
}

framework::String NSURL::ResourceSpecifier() const { return text("resourceSpecifier"); }
framework::String NSURL::absoluteString() const { return text("absoluteString"); }
framework::String NSURL::Fragment() const { return text("fragment"); }
framework::String NSURL::Host() const { return text("host"); }
framework::String NSURL::LastPathComponent() const { return text("lastPathComponent"); }
framework::String NSURL::ParameterString() const { return text("parameterString"); }
framework::String NSURL::Password() const { return text("password"); }
// The path the file roads decode, of a URL of any scheme.
framework::String NSURL::Path() const { return framework::String(gnustep::DecodedPath(id(), true)); }
framework::String NSURL::PathExtension() const { return text("pathExtension"); }
framework::String NSURL::Query() const { return text("query"); }
framework::String NSURL::RelativePath() const { return text("relativePath"); }
framework::String NSURL::RelativeString() const { return text("relativeString"); }
framework::String NSURL::Scheme() const { return text("scheme"); }
framework::String NSURL::User() const { return text("user"); }

std::vector<framework::String> NSURL::PathComponents() const {
    Id components = objc::send<Id>(id(), "pathComponents");
    if (!components) return {};
    // The temporary wrapper retains the array until the end of the statement, which covers the
    // conversion of its strings.
    return NSArray(components, false).Operator_ConvertStrings();
}

framework::Ref<NSString> NSURL::pathExtension() const {
    // Differs from PathExtension only in the case of its first letter and in its type. A URL
    // without an extension gives a wrapper of the empty text.
    return framework::New<NSString>(PathExtension());
}

int32_t NSURL::Port() const {
    return static_cast<int32_t>(objc::send<objc::NSInteger>(objc::send<Id>(id(), "port"), "integerValue"));
}

// Bookmarks and security scope

void NSURL::Constructor(const framework::Ref<NSData>& bookmark, uint32_t options, const framework::Ref<NSURL>& relativeTo,
                        bool) {
    Id error = nullptr;
    Id allocated = Allocate(framework::String("NSURL"));
    NSObject::Constructor(
        InitializeWith(allocated, "initByResolvingBookmarkData:options:relativeToURL:bookmarkDataIsStale:error:",
                       argument(bookmark.get()), static_cast<objc::NSUInteger>(options), argument(relativeTo.get()),
                       static_cast<objc::BOOL*>(nullptr), &error),
        true);
    // A failed resolve gives nil, which the base constructor above has already taken as a wrapper
    // of nothing; the reason is then kept beside it.
    keepError(error);
}

framework::Ref<NSData> NSURL::BookmarkData(uint32_t options, const std::optional<std::vector<framework::String>>& keys,
                                           const framework::Ref<NSURL>& relativeTo) {
    // The local keeps the array alive during the call below, since argument() hands on only its
    // raw pointer.
    framework::Ref<NSArray> keyList = keyArray(keys);
    Id error = nullptr;
    Id data = objc::send<Id>(id(), "bookmarkDataWithOptions:includingResourceValuesForKeys:relativeToURL:error:",
                             static_cast<objc::NSUInteger>(options), argument(keyList.get()), argument(relativeTo.get()),
                             &error);
    keepError(error);
    return wrapAs<NSData>(data);
}

framework::Ref<NSData> NSURL::BookmarkData(const framework::Ref<NSURL>& bookmarkFile,
                                           framework::Ref<CoreFoundation::CFError>& error) {
    Id reported = nullptr;
    Id data = objc::send<Id>(ClassRef(), "bookmarkDataWithContentsOfURL:error:", argument(bookmarkFile.get()), &reported);
    // The caller's reference is touched only when an error was reported, so it should be nil
    // beforehand if it is to be read as the outcome of this call.
    handBack(reported, error);
    return wrapAs<NSData>(data);
}

framework::Ref<NSURL> NSURL::CreateWithBookmark(const framework::Ref<NSData>& bookmark, uint32_t options,
                                                const framework::Ref<NSURL>& relativeTo, bool,
                                                framework::Ref<CoreFoundation::CFError>& error) {
    Id reported = nullptr;
    // The null pointer tells the platform not to report staleness, which is why the bool parameter
    // has no name.
    Id url = objc::send<Id>(ClassRef(), "URLByResolvingBookmarkData:options:relativeToURL:bookmarkDataIsStale:error:",
                            argument(bookmark.get()), static_cast<objc::NSUInteger>(options), argument(relativeTo.get()),
                            static_cast<objc::BOOL*>(nullptr), &reported);
    handBack(reported, error);
    return wrap(url);
}

bool NSURL::WriteBookmark(const framework::Ref<NSData>& bookmark, const framework::Ref<NSURL>& bookmarkFile,
                          uint32_t options, framework::Ref<CoreFoundation::CFError>& error) {
    Id reported = nullptr;
    bool written = objc::send<objc::BOOL>(ClassRef(), "writeBookmarkData:toURL:options:error:", argument(bookmark.get()),
                                          argument(bookmarkFile.get()), static_cast<objc::NSUInteger>(options),
                                          &reported) & 1;
    handBack(reported, error);
    return written;
}

framework::Ref<NSDictionary> NSURL::ResourceValues(const framework::Ref<NSArray>& keys,
                                                   const framework::Ref<NSData>& bookmark) {
    // This call has no error argument, so a nil answer is the only sign that no values were found.
    return wrapAs<NSDictionary>(objc::send<Id>(ClassRef(), "resourceValuesForKeys:fromBookmarkData:",
                                               argument(keys.get()), argument(bookmark.get())));
}

bool NSURL::StartAccessingSecurityScopedResource() {
    // Each start that answers true has to be balanced by one stop on the same URL; a false answer
    // needs none.
    return objc::send<objc::BOOL>(id(), "startAccessingSecurityScopedResource") & 1;
}

bool NSURL::StopAccessingSecurityScopedResource() {
    objc::send(id(), "stopAccessingSecurityScopedResource");
    return true;
}

// Resource values

bool NSURL::ResourceValue(const framework::String& key, const framework::Ref<NSObject>& value) {
    SystemVersion::Require(100600, 0, "");
    if (!value) throw framework::NilObjectException("The resource value is nil");
    objc::Owned name = objc::toNSString(key);
    Id error = nullptr;
    bool set = objc::send<objc::BOOL>(id(), "setResourceValue:forKey:error:", value->Operator_Convert(), name.get(),
                                      &error) & 1;
    // An error is thrown whatever the answer was. A false that reaches the caller therefore means
    // that the platform refused without giving a reason.
    if (error) throw NSException(error);
    return set;
}

framework::Ref<NSObject> NSURL::ResourceValuePtr(const framework::String& key) {
    SystemVersion::Require(100600, 0, "");
    objc::Owned name = objc::toNSString(key);
    Id value = nullptr, error = nullptr;
    if (!(objc::send<objc::BOOL>(id(), "getResourceValue:forKey:error:", &value, name.get(), &error) & 1)) {
        // A refusal without an error still fails: an exception of our own says so instead of an empty one.
        if (!error)
            throw NSException("The resource value \"" + key + "\" could not be read", "Cocoa.NSURL");
        throw NSException(error);
    }
    // A successful read may still have no value, and nil here means just that, since failures have
    // already thrown.
    return value ? NSObjectFromID(value, false, false) : nullptr;
}

void NSURL::ResourceValues(const framework::Ref<NSDictionary>& values) {
    Id error = nullptr;
    // The platform's answer is dropped, so LastError is the only place where a failure shows.
    objc::send<objc::BOOL>(id(), "setResourceValues:error:", argument(values.get()), &error);
    keepError(error);
}

framework::Ref<NSDictionary> NSURL::ResourceValues(const std::optional<std::vector<framework::String>>& keys) {
    framework::Ref<NSArray> keyList = keyArray(keys);
    Id error = nullptr;
    Id values = objc::send<Id>(id(), "resourceValuesForKeys:error:", argument(keyList.get()), &error);
    keepError(error);
    // Nil means the values could not be read, with any reported reason in LastError.
    return wrapAs<NSDictionary>(values);
}

}  // namespace Cocoa
