/*
 * Wraps the native image of a file, folder or symbolic link: builds it from contents, children, a
 * link target or a URL, edits its children and names, and reads or writes it on disk. Object
 * arguments pass through argument(), so that an empty reference and a wrapper of nil both go as
 * nil. Calls that can fail collect the native error in a local slot and hand it to the caller's
 * wrapper afterwards. String answers are converted by text(), and object answers are wrapped as
 * unowned.
 */
#include "wrappers/cocoa/bundles/NSFileWrapper.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/SystemVersion.h"

namespace Cocoa {

using framework::Ref;
using framework::String;
using objc::Id;

namespace {
// An object argument: its object when it holds one, else nil.
Id argument(const NSObject* wrapper) { return wrapper && wrapper->Operator_Compare(nullptr) != 0 ? wrapper->id() : nullptr; }
}  // namespace

// Serves the three initialisers that take a single object. The parameter hides the helper of the
// same name, so callers must unwrap their reference before calling.
void NSFileWrapper::initialise(const char* selector, Id argument) {
    Id allocated = Allocate(String("NSFileWrapper"));
    NSObject::Constructor(InitializeWith(allocated, selector, argument), true);
}

void NSFileWrapper::Constructor(const Ref<NSData>& contents) { initialise("initRegularFileWithContents:", argument(contents.get())); }

void NSFileWrapper::Constructor(const Ref<NSDictionary>& children) {
    initialise("initDirectoryWithFileWrappers:", argument(children.get()));
}

void NSFileWrapper::Constructor(const Ref<NSURL>& linkDestination) {
    initialise("initSymbolicLinkWithDestinationURL:", argument(linkDestination.get()));
}

void NSFileWrapper::Constructor(const Ref<NSURL>& url, uint32_t options, Ref<NSError>& error) {
    // The slot starts as nil because the native call need not write to it on success;
    // HandBackError would otherwise take a stray value for an error.
    Id reported = nullptr;
    Id allocated = Allocate(String("NSFileWrapper"));
    NSObject::Constructor(InitializeWith(allocated, "initWithURL:options:error:", argument(url.get()),
                                         static_cast<objc::NSUInteger>(options), &reported),
                          true);
    // Has to follow the initialiser, which fills the slot. A nil slot leaves the caller's earlier
    // error in place, so a non-empty error argument alone does not prove that this call failed.
    HandBackError(reported, error);
}

// Takes the answer of a message already sent, so one helper serves selectors with different
// arguments. It holds the string while converting it.
String NSFileWrapper::text(Id answer) const {
    objc::Owned held = objc::retained(answer);
    return objc::toString(held.get());
}

// The returned key can differ from the child's preferred name, so keep it, or ask Key() later, to
// find the child in FileWrappers(). Cocoa raises an exception when the receiver is not a
// directory; isDirectory() is the test to make beforehand.
String NSFileWrapper::AddFileWrapper(const Ref<NSFileWrapper>& child) {
    return text(objc::send<Id>(id(), "addFileWrapper:", argument(child.get())));
}

String NSFileWrapper::AddRegularFile(const Ref<NSData>& contents, const String& preferredFilename) {
    objc::Owned name = objc::toNSString(preferredFilename);
    return text(objc::send<Id>(id(), "addRegularFileWithContents:preferredFilename:", argument(contents.get()), name.get()));
}

Ref<NSDictionary> NSFileWrapper::FileWrappers() const { return WrapUnowned<NSDictionary>(objc::send<Id>(id(), "fileWrappers")); }

String NSFileWrapper::Key(const Ref<NSFileWrapper>& child) const {
    return text(objc::send<Id>(id(), "keyForFileWrapper:", argument(child.get())));
}

bool NSFileWrapper::MatchesContents(const Ref<NSURL>& url) const {
    // Only the lowest bit of the native BOOL counts: 1 gives true, 0 gives false. The other
    // yes-or-no answers here are read the same way.
    return objc::send<objc::BOOL>(id(), "matchesContentsOfURL:", argument(url.get())) & 1;
}

// Success is told by the return value, not by the error argument, which keeps its former content
// when nothing is reported.
bool NSFileWrapper::Read(const Ref<NSURL>& url, uint32_t options, Ref<NSError>& error) {
    Id reported = nullptr;
    bool done = objc::send<objc::BOOL>(id(), "readFromURL:options:error:", argument(url.get()),
                                       static_cast<objc::NSUInteger>(options), &reported) & 1;
    HandBackError(reported, error);
    return done;
}

Ref<NSData> NSFileWrapper::RegularFileContents() const {
    return WrapUnowned<NSData>(objc::send<Id>(id(), "regularFileContents"));
}

void NSFileWrapper::RemoveFileWrapper(const Ref<NSFileWrapper>& child) {
    objc::send(id(), "removeFileWrapper:", argument(child.get()));
}

Ref<NSData> NSFileWrapper::SerializedRepresentation() const {
    return WrapUnowned<NSData>(objc::send<Id>(id(), "serializedRepresentation"));
}

Ref<NSURL> NSFileWrapper::SymbolicLinkURL() const {
    // The message is not sent before 10.6, since an object that lacks the selector would raise
    // instead of answering.
    if (!SystemVersion::IsAtLeast10_6()) return nullptr;
    return WrapUnowned<NSURL>(objc::send<Id>(id(), "symbolicLinkDestinationURL"));
}

// The original contents URL may be empty and then goes as nil. Both URLs are unwrapped alike, and
// the result and error are handed back as in Read().
bool NSFileWrapper::Write(const Ref<NSURL>& url, uint32_t options, const Ref<NSURL>& originalContentsURL,
                          Ref<NSError>& error) {
    Id reported = nullptr;
    bool done = objc::send<objc::BOOL>(id(), "writeToURL:options:originalContentsURL:error:", argument(url.get()),
                                       static_cast<objc::NSUInteger>(options), argument(originalContentsURL.get()),
                                       &reported) & 1;
    HandBackError(reported, error);
    return done;
}

Ref<NSDictionary> NSFileWrapper::FileAttributes() const {
    return WrapUnowned<NSDictionary>(objc::send<Id>(id(), "fileAttributes"));
}

void NSFileWrapper::FileAttributes(const Ref<NSDictionary>& attributes) {
    objc::send(id(), "setFileAttributes:", argument(attributes.get()));
}

String NSFileWrapper::Filename() const { return text(objc::send<Id>(id(), "filename")); }

// The native name is released when this returns, so the wrapped object must keep its own reference
// or copy, as Cocoa setters do.
void NSFileWrapper::Filename(const String& name) {
    objc::Owned native = objc::toNSString(name);
    objc::send(id(), "setFilename:", native.get());
}

String NSFileWrapper::PreferredFilename() const { return text(objc::send<Id>(id(), "preferredFilename")); }

void NSFileWrapper::PreferredFilename(const String& name) {
    objc::Owned native = objc::toNSString(name);
    objc::send(id(), "setPreferredFilename:", native.get());
}

bool NSFileWrapper::isDirectory() const { return objc::send<objc::BOOL>(id(), "isDirectory") & 1; }
bool NSFileWrapper::isRegularFile() const { return objc::send<objc::BOOL>(id(), "isRegularFile") & 1; }
bool NSFileWrapper::isSymbolicLink() const { return objc::send<objc::BOOL>(id(), "isSymbolicLink") & 1; }

}  // namespace Cocoa
