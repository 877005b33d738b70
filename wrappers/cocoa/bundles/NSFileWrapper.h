#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSData;
class NSDictionary;
class NSError;
class NSURL;

// A native file wrapper: the in-memory image of a regular file, a folder of child wrappers under keys,
// or a symbolic link. Errors come back through the error argument, set only when one is reported.
class NSFileWrapper : public NSObject {
public:
    using NSObject::NSObject;
    explicit NSFileWrapper(const framework::Ref<NSData>& contents) { NSFileWrapper::Constructor(contents); }
    explicit NSFileWrapper(const framework::Ref<NSDictionary>& children) { NSFileWrapper::Constructor(children); }
    explicit NSFileWrapper(const framework::Ref<NSURL>& linkDestination) { NSFileWrapper::Constructor(linkDestination); }
    // Reads the item at the URL; one that cannot be read leaves the wrapper holding nil.
    NSFileWrapper(const framework::Ref<NSURL>& url, uint32_t options, framework::Ref<NSError>& error) {
        NSFileWrapper::Constructor(url, options, error);
    }

    using NSObject::Constructor;
    virtual void Constructor(const framework::Ref<NSData>& contents);
    virtual void Constructor(const framework::Ref<NSDictionary>& children);
    virtual void Constructor(const framework::Ref<NSURL>& linkDestination);
    virtual void Constructor(const framework::Ref<NSURL>& url, uint32_t options, framework::Ref<NSError>& error);

    // The key the child went in under; a taken name gives the child a free one.
    virtual framework::String AddFileWrapper(const framework::Ref<NSFileWrapper>& child);
    virtual framework::String AddRegularFile(const framework::Ref<NSData>& contents, const framework::String& preferredFilename);
    virtual framework::Ref<NSDictionary> FileWrappers() const;
    virtual framework::String Key(const framework::Ref<NSFileWrapper>& child) const;
    virtual bool MatchesContents(const framework::Ref<NSURL>& url) const;
    virtual bool Read(const framework::Ref<NSURL>& url, uint32_t options, framework::Ref<NSError>& error);
    virtual framework::Ref<NSData> RegularFileContents() const;
    virtual void RemoveFileWrapper(const framework::Ref<NSFileWrapper>& child);
    virtual framework::Ref<NSData> SerializedRepresentation() const;
    virtual framework::Ref<NSURL> SymbolicLinkURL() const;  // nil before 10.6
    virtual bool Write(const framework::Ref<NSURL>& url, uint32_t options, const framework::Ref<NSURL>& originalContentsURL,
                       framework::Ref<NSError>& error);

    framework::Ref<NSDictionary> FileAttributes() const;
    void FileAttributes(const framework::Ref<NSDictionary>& attributes);
    framework::String Filename() const;
    void Filename(const framework::String& name);
    framework::String PreferredFilename() const;
    void PreferredFilename(const framework::String& name);
    bool isDirectory() const;
    bool isRegularFile() const;
    bool isSymbolicLink() const;

    framework::String ClassName() const override { return "Cocoa.NSFileWrapper"; }

private:
    void initialise(const char* selector, objc::Id argument);
    framework::String text(objc::Id answer) const;
};

}  // namespace Cocoa
