#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/corefoundation/CFError.h"

namespace Cocoa {

class NSArray;
class NSData;
class NSDictionary;
class NSPasteboard;
class NSString;

// A native URL, the URL type of the whole library. A wrapper may hold no URL (text the platform does
// not take as a URL); it then compares equal to nil.
class NSURL : public NSObject {
public:
    NSURL() = default;
    NSURL(objc::Id id, bool hasOwnership) : NSObject(id, hasOwnership) {}
    // The conversion from a framework string: the URL of that text.
    NSURL(const framework::String& text) { NSURL::Constructor(text); }  // NOLINT
    NSURL(const framework::String& text, const framework::Ref<NSURL>& base) { NSURL::Constructor(text, base); }
    NSURL(const framework::String& scheme, const framework::String& host, const framework::String& path) {
        NSURL::Constructor(scheme, host, path);
    }
    explicit NSURL(const framework::Ref<framework::FolderItem>& file) { NSURL::Constructor(file); }

    using NSObject::Constructor;
    // The URL form of the item's path; raises NilObjectException for nil.
    virtual void Constructor(const framework::Ref<framework::FolderItem>& file);
    virtual void Constructor(const framework::String& text);
    virtual void Constructor(const framework::String& text, const framework::Ref<NSURL>& base);
    virtual void Constructor(const framework::String& scheme, const framework::String& host,
                             const framework::String& path);

    // Nil where the platform makes no URL.
    static framework::Ref<NSURL> CreateWithString(const framework::String& text);
    static framework::Ref<NSURL> Create(const framework::String& text, const framework::Ref<NSURL>& base);
    static framework::Ref<NSURL> CreateWithFile(const framework::Ref<framework::FolderItem>& file);
    // Raises NilObjectException for a nil pasteboard.
    static framework::Ref<NSURL> CreateFromPasteboard(const framework::Ref<NSPasteboard>& pasteboard);

    // Conversions: the absolute text, as a string and as a Variant.
    framework::String StringValue() const { return absoluteString(); }
    operator framework::String() const { return absoluteString(); }  // NOLINT
    framework::Variant VariantValue() const override;

    virtual bool IsEqual(objc::Id other) const;
    virtual void WriteToPasteboard(const framework::Ref<NSPasteboard>& pasteboard) const;
    bool IsFile() const;
    bool IsFileReference() const;
    // An error the platform reports is kept in LastError.
    bool IsReachable();
    bool IsDirectory() const;  // raises BadSystemException before OS 10.6
    framework::Ref<framework::FolderItem> Item() const;  // nil for a wrapper of no URL
    framework::Ref<CoreFoundation::CFError> LastError() const { return mLastError; }

    // Derived URLs: a new wrapper each, nil where the platform answers none.
    virtual framework::Ref<NSURL> AppendComponent(const framework::String& component) const;
    virtual framework::Ref<NSURL> AppendComponent(const framework::String& component, bool isDirectory) const;
    virtual framework::Ref<NSURL> AppendExtension(const framework::String& extension) const;
    virtual framework::Ref<NSURL> BaseURL() const;
    virtual framework::Ref<NSURL> DeleteExtension() const;
    virtual framework::Ref<NSURL> DeleteLastComponent() const;
    framework::Ref<NSURL> absoluteURL() const;
    framework::Ref<NSURL> FilePathURL() const;
    framework::Ref<NSURL> FileReferenceURL() const;
    framework::Ref<NSURL> ResolveSymlinks() const;
    framework::Ref<NSURL> StandardizedPathURL() const;
    framework::Ref<NSURL> StandardizedURL() const;

    // Components: "" where the URL has none.
    virtual framework::String ResourceSpecifier() const;
    framework::String absoluteString() const;
    framework::String Fragment() const;
    framework::String Host() const;
    framework::String LastPathComponent() const;
    framework::String ParameterString() const;
    framework::String Password() const;
    framework::String Path() const;
    framework::String PathExtension() const;
    framework::String Query() const;
    framework::String RelativePath() const;
    framework::String RelativeString() const;
    framework::String Scheme() const;
    framework::String User() const;
    virtual std::vector<framework::String> PathComponents() const;  // empty, never nil, for none
    virtual framework::Ref<NSString> pathExtension() const;        // never nil
    int32_t Port() const;                                            // 0 for a URL without a port

    // Bookmarks. The bookmark constructor takes over the URL it resolves; failing, it wraps nothing and
    // keeps the error. Staleness is not asked for: the is-stale argument changes nothing.
    NSURL(const framework::Ref<NSData>& bookmark, uint32_t options, const framework::Ref<NSURL>& relativeTo,
          bool isStale) {
        NSURL::Constructor(bookmark, options, relativeTo, isStale);
    }
    virtual void Constructor(const framework::Ref<NSData>& bookmark, uint32_t options,
                             const framework::Ref<NSURL>& relativeTo, bool isStale);
    // An empty key list sends none; NilObjectException for a missing one. Errors go to LastError.
    virtual framework::Ref<NSData> BookmarkData(uint32_t options, const std::optional<std::vector<framework::String>>& keys,
                                                const framework::Ref<NSURL>& relativeTo);
    // The shared members hand an error back through their argument, set only when one was reported.
    static framework::Ref<NSData> BookmarkData(const framework::Ref<NSURL>& bookmarkFile,
                                               framework::Ref<CoreFoundation::CFError>& error);
    static framework::Ref<NSURL> CreateWithBookmark(const framework::Ref<NSData>& bookmark, uint32_t options,
                                                    const framework::Ref<NSURL>& relativeTo, bool isStale,
                                                    framework::Ref<CoreFoundation::CFError>& error);
    static bool WriteBookmark(const framework::Ref<NSData>& bookmark, const framework::Ref<NSURL>& bookmarkFile,
                              uint32_t options, framework::Ref<CoreFoundation::CFError>& error);
    static framework::Ref<NSDictionary> ResourceValues(const framework::Ref<NSArray>& keys,
                                                       const framework::Ref<NSData>& bookmark);

    // Security-scoped access; the stop answer carries nothing, as the platform gives none.
    virtual bool StartAccessingSecurityScopedResource();
    virtual bool StopAccessingSecurityScopedResource();

    // Resource values. The single-value members need OS 10.6 and raise the platform's error as
    // Cocoa::NSException; the others keep it in LastError.
    virtual bool ResourceValue(const framework::String& key, const framework::Ref<NSObject>& value);
    // The value in its most specific wrapper; nil for a key without a value.
    virtual framework::Ref<NSObject> ResourceValuePtr(const framework::String& key);
    virtual void ResourceValues(const framework::Ref<NSDictionary>& values);
    virtual framework::Ref<NSDictionary> ResourceValues(const std::optional<std::vector<framework::String>>& keys);

    framework::String ClassName() const override { return "Cocoa.NSURL"; }

private:
    static objc::ClassRef ClassRef();
    framework::String text(const char* selector) const;
    framework::Ref<NSURL> derived(const char* selector) const;
    // A URL the platform derives through the path: nil where it has nothing to derive from, as it would raise
    // there and leak the URL it was making.
    template <typename... Args>
    framework::Ref<NSURL> derivedFrom(bool (*derivable)(objc::Id), const char* selector, Args... args) const;
    void keepError(objc::Id error);

    framework::Ref<CoreFoundation::CFError> mLastError;
};

}  // namespace Cocoa
