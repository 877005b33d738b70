/*
 * Sends requests about files, applications, icons, file types and the desktop picture to the one
 * native shared workspace, and turns its notifications into typed events. Each request gets its
 * receiver from Native(), turns its arguments into native objects that stay held until the send
 * returns, and turns the answer into a bool, a string or a wrapper. Errors the platform reports go
 * into the caller's NSError through report(). For notifications, RegisterNotifications hangs an
 * observer on the workspace's center; the default handler finds the notification's name in a
 * table, and the type of the event found there decides which user info is read before the event is
 * raised.
 */
#include "wrappers/cocoa/system/NSWorkspace.h"

#include <type_traits>
#include <variant>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NotificationObserver.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSMutableArray.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/graphics/NSImage.h"
#include "wrappers/cocoa/services/NSNotification.h"
#include "wrappers/cocoa/services/NSNotificationCenter.h"
#include "wrappers/cocoa/services/NSRunningApplication.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/cocoa/views/NSView.h"
#include "wrappers/cocoa/windows/NSScreen.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFArray.h"
#include "wrappers/corefoundation/CFURL.h"

namespace Cocoa {

namespace {

// Runs during the static initialization of this file, so the wrapper is registered without any
// call from elsewhere; the constant only gives that call a place to happen.
const bool registered = RegisterWrapper<NSWorkspace>("NSWorkspace");

using framework::FolderItem;
using framework::Ref;
using objc::BOOL;
using objc::Id;

// An operation's name, kept for the run once a lookup has found it. A lookup that finds nothing or
// raises keeps nothing, so the next call looks again instead of sending no name for the rest of the run.
Id operationName(const char* symbol, Id& kept) {
    // The slot belongs to the caller: each Perform method passes its own static, so a slot must
    // not be shared between two operations, or the second would send the first one's name.
    if (!kept) {
        framework::String name = StringConstant(symbol);
        // take() hands the string's ownership to the slot; without it the temporary would release
        // the string at the end of this statement and leave the slot dangling.
        if (!name.IsEmpty()) kept = objc::toNSString(name).take();
    }
    // Still nil when the lookup found nothing, and the operation is then sent with a nil name.
    return kept;
}

// The result owns the string, so callers keep it in a local until the send is over and pass only
// get().
objc::Owned pathOf(const Ref<FolderItem>& file) { return objc::toNSString(FileManager::POSIXPath(file)); }

// A wrapper argument: its object when it holds one, else nil.
Id argument(const NSObject* wrapper) {
    // A wrapper of nothing compares equal to nil, so both a missing wrapper and one without an
    // object are sent as nil.
    return wrapper && wrapper->Operator_Compare(nullptr) != 0 ? wrapper->id() : nullptr;
}

// Only the lowest bit of the platform's answer counts: where BOOL is a whole byte, 1 and 3 read as
// true, 0 and 2 as false.
bool lowestBit(BOOL answer) { return (answer & 1) != 0; }

// A string the platform answered, held while it is read; nil reads as "".
framework::String textOf(Id answer) {
    // The platform's string is not owned here, so it is retained first and released when held
    // leaves the scope, after the text has been copied out.
    objc::Owned held = objc::retained(answer);
    return objc::toString(held.get());
}

// Objects the platform answered belong to it: each new wrapper retains its own.
template <typename Wrapper>
Ref<Wrapper> wrap(Id answer) {
    // A nil answer gives a nil Ref. Methods that call framework::New directly instead return a
    // wrapper even for a nil answer, so their callers must test what the wrapper holds rather than
    // the Ref.
    return answer ? framework::New<Wrapper>(answer, false) : nullptr;
}

// An error the platform reported replaces the caller's; none leaves the caller's value as it was.
void report(Id error, Ref<NSError>& into) {
    if (error) into = framework::New<NSError>(error, false);
}

}  // namespace

Ref<NSWorkspace> NSWorkspace::SharedWorkspace() {
    // Kept for the whole run and never torn down, so that no release runs after the runtime is gone.
    static auto* shared = new Ref<NSWorkspace>();
    // A nil answer is not kept, so the next call asks the platform again; once a workspace has
    // been found, later calls send nothing.
    if (!*shared) {
        Id native = objc::send<Id>(NSClassFromString("NSWorkspace"), "sharedWorkspace");
        if (native) *shared = framework::New<NSWorkspace>(native, false);
    }
    return *shared;
}

// Turns a missing workspace into an exception, so requests need no check of their own for it. The
// id stays valid after the local Ref is gone, because SharedWorkspace keeps its own reference for
// the run.
objc::Id NSWorkspace::Native() {
    Ref<NSWorkspace> shared = SharedWorkspace();
    if (!shared) throw framework::NilObjectException("The shared workspace is nil");
    return shared->id();
}

// File operations

bool NSWorkspace::performOperation(const Ref<FolderItem>& source, const Ref<FolderItem>& destination,
                                   const Names& names, Id operation, int32_t* tag) {
    // Set before the early returns, so a caller that asked for a tag finds -1 when nothing was
    // sent. The pointer is null for callers that want no tag.
    if (tag) *tag = -1;
    if (!source) return false;
    Id native = Native();
    if (!native) return false;
    // Without a destination an empty Owned is sent, which is nil; PerformFileOperation sends an
    // empty string in the same case.
    objc::Owned to = destination ? pathOf(destination) : objc::Owned();
    // Absent names become an empty array rather than nil. A CF array can stand in for an NSArray,
    // so its reference goes straight into the message.
    CoreFoundation::CFArray files(names.value_or(std::vector<framework::String>{}));
    objc::Owned from = pathOf(source);
    objc::NSInteger wide = 0;
    bool done = lowestBit(objc::send<BOOL>(native, "performFileOperation:source:destination:files:tag:", operation,
                                           from.get(), to.get(), objc::as_id(files.Reference()), &wide));
    // Once the message is sent the -1 is gone: a tag the platform leaves alone comes back as 0,
    // the start value of wide. Only the low 32 bits of a larger tag are kept.
    if (tag) *tag = static_cast<int32_t>(wide);
    return done;
}

// Takes the operation's name as the caller's own text instead of looking up a constant. A nil
// source is tested first: it answers false and leaves the tag alone, even if the names are nil
// too; with a source, nil names raise.
bool NSWorkspace::PerformFileOperation(const framework::String& operation, const Ref<FolderItem>& source,
                                       const Ref<FolderItem>& destination, const Names& names, int32_t& tag) {
    if (!source) return false;
    if (!names) throw framework::NilObjectException("The list of names is nil");
    Id native = Native();
    Ref<NSArray> files = names->empty() ? nullptr : framework::New<NSArray>(*names);  // an empty list sends none
    objc::Owned name = objc::toNSString(operation), from = pathOf(source);
    // The destination is an object in either case: its path, or an empty string when there is
    // none.
    objc::Owned to = destination ? pathOf(destination) : objc::toNSString("");
    // The platform writes a whole NSInteger: the caller's 32-bit tag goes through one.
    objc::NSInteger wide = tag;
    bool done = lowestBit(objc::send<BOOL>(native, "performFileOperation:source:destination:files:tag:", name.get(),
                                           from.get(), to.get(), NativeOf(files.get()), &wide));
    // As wide started from the caller's tag, a tag the platform does not write comes back
    // unchanged: 7 in gives 7 out.
    tag = static_cast<int32_t>(wide);
    return done;
}

// Both ends must be given, but the names may be absent; performOperation then sends an empty list.
bool NSWorkspace::PerformCopy(const Ref<FolderItem>& source, const Ref<FolderItem>& destination, const Names& names) {
    if (!source || !destination) return false;
    // One slot for this operation, shared by all calls and filled by the first lookup that
    // succeeds.
    static Id name = nullptr;
    return performOperation(source, destination, names, operationName("NSWorkspaceCopyOperation", name));
}

// Names are required here, so a call without a list is refused with false and never reaches the
// platform. There is no destination to give, so nil is sent for it.
bool NSWorkspace::PerformDestroy(const Ref<FolderItem>& folder, const Names& names) {
    if (!folder || !names) return false;
    static Id name = nullptr;
    return performOperation(folder, nullptr, names, operationName("NSWorkspaceDestroyOperation", name));
}

// Needs a source and a list of names, else false. The destination is passed on as it is, and a nil
// one is sent as nil.
bool NSWorkspace::PerformMove(const Ref<FolderItem>& source, const Ref<FolderItem>& destination, const Names& names) {
    if (!source || !names) return false;
    static Id name = nullptr;
    return performOperation(source, destination, names, operationName("NSWorkspaceMoveOperation", name));
}

// For callers that do not want the tag: it is received in a local and dropped.
bool NSWorkspace::PerformMoveToTrash(const Ref<FolderItem>& parent, const Names& names) {
    int32_t tag = 0;
    return PerformMoveToTrash(parent, names, tag);
}

// The tag is set before the parent is tested, so a nil parent gives false and -1. Nil names are
// not refused as in PerformDestroy; they go out as an empty list.
bool NSWorkspace::PerformMoveToTrash(const Ref<FolderItem>& parent, const Names& names, int32_t& tag) {
    tag = -1;
    if (!parent) return false;
    static Id name = nullptr;
    return performOperation(parent, nullptr, names, operationName("NSWorkspaceRecycleOperation", name), &tag);
}

namespace {

// The URLs as one native array; NilObjectException for a nil list or where no array can be made.
Ref<NSArray> arrayOf(const std::vector<Ref<NSURL>>& urls) {
    // A vector of NSURL references does not convert to one of NSObject references, so a new vector
    // is built from its range, converting element by element.
    Ref<NSArray> array = NSArray::CreateWithObjects(std::vector<Ref<NSObject>>(urls.begin(), urls.end()));
    if (!array) throw framework::NilObjectException("The URLs make no array");
    return array;
}

}  // namespace

// A nil list raises, while an empty one returns without sending anything. No completion handler is
// passed, so the caller does not learn how the request ended. The array made by arrayOf is a
// temporary that lives to the end of the whole statement, and so past the send.
void NSWorkspace::RecycleURLs(const URLs& urls) {
    if (!urls) throw framework::NilObjectException("The list of URLs is nil");
    if (urls->empty()) return;
    objc::send(Native(), "recycleURLs:completionHandler:", arrayOf(*urls)->id(), static_cast<Id>(nullptr));
}

// Keeps the same rules as RecycleURLs: nil raises, empty does nothing, and the outcome is not
// reported.
void NSWorkspace::DuplicateURLs(const URLs& urls) {
    if (!urls) throw framework::NilObjectException("The list of URLs is nil");
    if (urls->empty()) return;
    objc::send(Native(), "duplicateURLs:completionHandler:", arrayOf(*urls)->id(), static_cast<Id>(nullptr));
}

// Constants

Ref<NSString> NSWorkspace::NSStringConstant(const framework::String& text) { return framework::New<NSString>(text); }

// These five read the value of the platform's constant by its symbol, afresh at each call; nothing
// is cached, unlike the operation names above.
framework::String NSWorkspace::NSApplicationFileType() { return StringConstant("NSApplicationFileType"); }
framework::String NSWorkspace::NSDirectoryFileType() { return StringConstant("NSDirectoryFileType"); }
framework::String NSWorkspace::NSFilesystemFileType() { return StringConstant("NSFilesystemFileType"); }
framework::String NSWorkspace::NSPlainFileType() { return StringConstant("NSPlainFileType"); }
framework::String NSWorkspace::NSShellCommandFileType() { return StringConstant("NSShellCommandFileType"); }

// The text is the name itself, carried through an NSString wrapper, and not a value looked up by
// symbol.
framework::String NSWorkspace::NSWorkspaceDecompressOperation() {
    return NSStringConstant("NSWorkspaceDecompressOperation")->StringValue();
}

// The preprocessor turns the name into a string, so each of these methods returns a new NSString
// whose text is its own name: NSWorkspaceVolumeURLKey() holds "NSWorkspaceVolumeURLKey". The
// notification handler uses several of them as user info keys. The Perform methods above do not
// use them; they look their names up with StringConstant.
#define CORVANE_NAMED_CONSTANT(Name) \
    Ref<NSString> NSWorkspace::Name() { return NSStringConstant(#Name); }
CORVANE_NAMED_CONSTANT(NSWorkspaceApplicationKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceCompressOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceCopyOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceDecryptOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceDesktopImageAllowClippingKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceDesktopImageFillColorKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceDesktopImageScalingKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceDestroyOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceDuplicateOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceEncryptOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceLaunchConfigurationAppleEvent)
CORVANE_NAMED_CONSTANT(NSWorkspaceLaunchConfigurationArchitecture)
CORVANE_NAMED_CONSTANT(NSWorkspaceLaunchConfigurationArguments)
CORVANE_NAMED_CONSTANT(NSWorkspaceLaunchConfigurationEnvironment)
CORVANE_NAMED_CONSTANT(NSWorkspaceLinkOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceMoveOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceRecycleOperation)
CORVANE_NAMED_CONSTANT(NSWorkspaceVolumeLocalizedNameKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceVolumeOldLocalizedNameKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceVolumeOldURLKey)
CORVANE_NAMED_CONSTANT(NSWorkspaceVolumeURLKey)
#undef CORVANE_NAMED_CONSTANT

// Opening, revealing and ejecting

bool NSWorkspace::OpenFile(const Ref<FolderItem>& file) {
    if (!file) return false;
    objc::Owned path = pathOf(file);
    return lowestBit(objc::send<BOOL>(Native(), "openFile:", path.get()));
}

// Only the file is required. The image and the view may be nil or wrappers of nothing, and nil is
// sent for them.
bool NSWorkspace::OpenFile(const Ref<FolderItem>& file, const Ref<NSImage>& image, NSPoint point,
                           const Ref<NSView>& view) {
    if (!file) return false;
    objc::Owned path = pathOf(file);
    return lowestBit(objc::send<BOOL>(Native(), "openFile:fromImage:at:inView:", path.get(), argument(image.get()),
                                      point, argument(view.get())));
}

// An empty application name is sent as an empty string, unlike in the overload with the deactivate
// flag.
bool NSWorkspace::OpenFile(const Ref<FolderItem>& file, const framework::String& application) {
    if (!file) return false;
    objc::Owned path = pathOf(file), app = objc::toNSString(application);
    return lowestBit(objc::send<BOOL>(Native(), "openFile:withApplication:", path.get(), app.get()));
}

bool NSWorkspace::OpenFile(const Ref<FolderItem>& file, const framework::String& application, bool deactivate) {
    if (!file) return false;
    objc::Owned path = pathOf(file);
    // An empty name is sent as nil here, so the platform sees no application rather than one with
    // an empty name.
    objc::Owned app = application.IsEmpty() ? objc::Owned() : objc::toNSString(application);
    return lowestBit(objc::send<BOOL>(Native(), "openFile:withApplication:andDeactivate:", path.get(), app.get(),
                                      BOOL{deactivate}));
}

// A nil URL does not end the call early: nil is sent and the platform's answer is returned.
bool NSWorkspace::OpenURL(const Ref<NSURL>& url) {
    return lowestBit(objc::send<BOOL>(Native(), "openURL:", argument(url.get())));
}

bool NSWorkspace::SelectFile(const Ref<FolderItem>& file) {
    if (!file) return false;
    objc::Owned path = pathOf(file), root = objc::toNSString("");
    return lowestBit(objc::send<BOOL>(Native(), "selectFile:inFileViewerRootedAtPath:", path.get(), root.get()));
}

// True means only that the request was sent, since the message has no answer. An empty list, or a
// system whose workspace lacks the message, gives false; a nil list raises.
bool NSWorkspace::RevealFiles(const Files& files) {
    if (!files) throw framework::NilObjectException("The list of files is nil");
    if (files->empty()) return false;
    Id native = Native();
    // Sending a message the workspace does not know would raise an Objective-C exception, so it is
    // asked first.
    if (!lowestBit(objc::send<BOOL>(native, "respondsToSelector:", objc::selector("activateFileViewerSelectingURLs:"))))
        return false;
    // An NSURL can stand in for a CF URL, so each one is wrapped again as a CF type to fit the
    // CFArray constructor. These wrappers hold their URLs after the local url of each round is
    // gone.
    std::vector<Ref<CoreFoundation::CFType>> urls;
    for (const Ref<FolderItem>& file : *files) {
        Ref<NSURL> url = NSURL::CreateWithFile(file);
        // Raised while the list is still being built, so one nil file means that none of the files
        // is revealed.
        if (!url) throw framework::NilObjectException("The list holds a nil file");
        urls.push_back(framework::New<CoreFoundation::CFType>(url->id(), false));
        // Gives other threads a turn after each file, so a long list does not hold them up.
        framework::YieldToScheduler();
    }
    CoreFoundation::CFArray array(urls);
    objc::send(native, "activateFileViewerSelectingURLs:", objc::as_id(array.Reference()));
    return true;
}

// Has no result, so a system without the message is passed over silently, whereas RevealFiles
// answers false there. A nil list still raises, and an empty one does nothing.
void NSWorkspace::RevealFileURLs(const URLs& urls) {
    if (!urls) throw framework::NilObjectException("The list of URLs is nil");
    if (urls->empty()) return;
    Id native = Native();
    if (!lowestBit(objc::send<BOOL>(native, "respondsToSelector:", objc::selector("activateFileViewerSelectingURLs:"))))
        return;
    objc::send(native, "activateFileViewerSelectingURLs:", arrayOf(*urls)->id());
}

bool NSWorkspace::ShowSearchResults(const framework::String& query) {
    objc::Owned text = objc::toNSString(query);
    return lowestBit(objc::send<BOOL>(Native(), "showSearchResultsForQueryString:", text.get()));
}

bool NSWorkspace::UnmountAndEjectDevice(const Ref<FolderItem>& volume) {
    if (!volume) return false;
    objc::Owned path = pathOf(volume);
    return lowestBit(objc::send<BOOL>(Native(), "unmountAndEjectDeviceAtPath:", path.get()));
}

// Applications

namespace {

// Turns a path answered by the platform into an item. A nil answer reads as "", and for that the
// result is nil without asking for an item of an empty path.
Ref<FolderItem> itemAtPath(Id answer) {
    framework::String path = textOf(answer);
    return path.IsEmpty() ? nullptr : framework::GetFolderItem(path, FolderItem::PathTypeShell);
}

}  // namespace

Ref<FolderItem> NSWorkspace::ApplicationFile(const framework::String& name) {
    objc::Owned text = objc::toNSString(name);
    return itemAtPath(objc::send<Id>(Native(), "fullPathForApplication:", text.get()));
}

Ref<FolderItem> NSWorkspace::BundleFile(const framework::String& bundleID) {
    objc::Owned text = objc::toNSString(bundleID);
    return itemAtPath(objc::send<Id>(Native(), "absolutePathForAppBundleWithIdentifier:", text.get()));
}

// Gives nil when no application has the identifier.
Ref<NSURL> NSWorkspace::ApplicationURL(const framework::String& bundleID) {
    objc::Owned text = objc::toNSString(bundleID);
    return wrap<NSURL>(objc::send<Id>(Native(), "URLForApplicationWithBundleIdentifier:", text.get()));
}

// Sends the same message as ApplicationURL but always answers a wrapper, which holds nothing when
// no application was found.
Ref<NSURL> NSWorkspace::URLForApplicationWithBundleIdentifier(const framework::String& bundleID) {
    objc::Owned text = objc::toNSString(bundleID);
    return framework::New<NSURL>(objc::send<Id>(Native(), "URLForApplicationWithBundleIdentifier:", text.get()), false);
}

Ref<NSURL> NSWorkspace::ApplicationURLForFileURL(const Ref<NSURL>& document) {
    return wrap<NSURL>(objc::send<Id>(Native(), "URLForApplicationToOpenURL:", argument(document.get())));
}

// Where ApplicationURLForFileURL sends nil for a missing document, this one raises; an answer of
// nil gives a nil Ref in both.
Ref<CoreFoundation::CFURL> NSWorkspace::URLForAppToOpenURL(const Ref<CoreFoundation::CFURL>& document) {
    Id native = Native();
    if (!native) return nullptr;
    if (!document) throw framework::NilObjectException("No document URL");
    // A CF URL is the native URL itself.
    Id answer = objc::send<Id>(native, "URLForApplicationToOpenURL:", objc::as_id(document->Reference()));
    return answer ? framework::New<CoreFoundation::CFURL>(answer, false) : nullptr;
}

Ref<NSRunningApplication> NSWorkspace::LaunchApplication(const Ref<NSURL>& application, uint32_t options,
                                                         const Ref<NSDictionary>& configuration, Ref<NSError>& error) {
    // Starts as nil so that report() can tell whether the platform wrote an error; if it did not,
    // the caller's error keeps its value, even one left from an earlier call.
    Id reported = nullptr;
    Id launched = objc::send<Id>(Native(), "launchApplicationAtURL:options:configuration:error:",
                                 argument(application.get()), static_cast<objc::NSUInteger>(options),
                                 argument(configuration.get()), &reported);
    report(reported, error);
    // Nil when the platform returned no application; the reason, if it reported one, is then in
    // error.
    return wrap<NSRunningApplication>(launched);
}

bool NSWorkspace::LaunchApplication(const framework::String& name) {
    objc::Owned text = objc::toNSString(name);
    return lowestBit(objc::send<BOOL>(Native(), "launchApplication:", text.get()));
}

bool NSWorkspace::LaunchApplication(const framework::String& name, bool showIcon, bool autolaunch) {
    objc::Owned text = objc::toNSString(name);
    return lowestBit(
        objc::send<BOOL>(Native(), "launchApplication:showIcon:autolaunch:", text.get(), BOOL{showIcon}, BOOL{autolaunch}));
}

Ref<NSRunningApplication> NSWorkspace::FrontmostApplication() {
    return wrap<NSRunningApplication>(objc::send<Id>(Native(), "frontmostApplication"));
}

std::vector<Ref<NSRunningApplication>> NSWorkspace::RunningApplications() {
    std::vector<Ref<NSRunningApplication>> applications;
    // The native array is a CF array, held by its wrapper while it is read.
    CoreFoundation::CFArray running(objc::send<Id>(Native(), "runningApplications"), false);
    // Count() - 1 is signed, so an empty array gives 0 <= -1 and the loop does not run; with three
    // applications i goes from 0 to 2.
    for (int32_t i = 0; i <= running.Count() - 1; ++i) {
        // An empty entry is skipped, so the result can be shorter than the native array, but it
        // holds no nil.
        if (Id application = objc::as_id(running.Value(i)))
            applications.push_back(framework::New<NSRunningApplication>(application, false));
        // Other threads may run here, which is why the array must stay held by its wrapper
        // throughout the loop.
        framework::YieldToScheduler();
    }
    return applications;
}

void NSWorkspace::HideOtherApplications() { objc::send(Native(), "hideOtherApplications"); }

// File information, icons and types

bool NSWorkspace::FileInfo(const Ref<FolderItem>& file, framework::String& application, framework::String& type) {
    // A nil file leaves both strings as the caller had them. After the message both are
    // overwritten whatever the answer, and a value the platform did not give becomes "".
    if (!file) return false;
    objc::Owned path = pathOf(file);
    Id app = nullptr, kind = nullptr;
    bool answer = lowestBit(objc::send<BOOL>(Native(), "getInfoForFile:application:type:", path.get(), &app, &kind));
    application = textOf(app);
    type = textOf(kind);
    return answer;
}

bool NSWorkspace::FileSystemInfo(const Ref<FolderItem>& file, bool& removable, bool& writable, bool& unmountable,
                                 framework::String& description, framework::String& type) {
    // For a nil file none of the five results is touched.
    if (!file) return false;
    objc::Owned path = pathOf(file);
    // The platform writes BOOLs: each goes through one and back, so a flag it leaves alone keeps its value.
    BOOL isRemovable = removable, isWritable = writable, isUnmountable = unmountable;
    Id text = nullptr, kind = nullptr;
    bool answer = lowestBit(objc::send<BOOL>(
        Native(), "getFileSystemInfoForPath:isRemovable:isWritable:isUnmountable:description:type:", path.get(),
        &isRemovable, &isWritable, &isUnmountable, &text, &kind));
    removable = isRemovable, writable = isWritable, unmountable = isUnmountable;
    // Unlike the flags, the two strings do not keep their old values: when the platform gives none
    // they become "".
    description = textOf(text);
    type = textOf(kind);
    return answer;
}

bool NSWorkspace::IsFilePackage(const Ref<FolderItem>& folder) {
    if (!folder) return false;
    objc::Owned path = pathOf(folder);
    return lowestBit(objc::send<BOOL>(Native(), "isFilePackageAtPath:", path.get()));
}

bool NSWorkspace::IsValidExtension(const framework::String& extension, const framework::String& type) {
    objc::Owned ext = objc::toNSString(extension), kind = objc::toNSString(type);
    return lowestBit(objc::send<BOOL>(Native(), "filenameExtension:isValidForType:", ext.get(), kind.get()));
}

// Nil when the platform has no icon for the type, whereas IconForFile answers a wrapper in every
// case.
Ref<NSImage> NSWorkspace::FileTypeIcon(const framework::String& fileType) {
    objc::Owned kind = objc::toNSString(fileType);
    return wrap<NSImage>(objc::send<Id>(Native(), "iconForFileType:", kind.get()));
}

Ref<NSImage> NSWorkspace::IconForFile(const Ref<FolderItem>& file) {
    // A wrapper of nothing rather than a nil Ref, so callers can use the result without testing
    // the Ref first.
    if (!file) return framework::New<NSImage>(nullptr, false);
    objc::Owned path = pathOf(file);
    return framework::New<NSImage>(objc::send<Id>(Native(), "iconForFile:", path.get()), false);
}

// Sets the file's icon, despite sharing its name with the getter. The image must hold an object: a
// nil Ref could not be asked for its id, and a wrapper of nothing would send a nil image, so both
// are refused with false.
bool NSWorkspace::IconForFile(const Ref<FolderItem>& file, const Ref<NSImage>& icon, int32_t options) {
    if (!file || !argument(icon.get())) return false;
    objc::Owned path = pathOf(file);
    // The options pass through uint32_t so that the sign is not extended: -1 is sent as
    // 0xFFFFFFFF, and not with all 64 bits set where NSUInteger is that wide.
    return lowestBit(objc::send<BOOL>(Native(), "setIcon:forFile:options:", icon->id(), path.get(),
                                      static_cast<objc::NSUInteger>(static_cast<uint32_t>(options))));
}

// One icon for the whole group of files. A nil list raises and an empty one gives nil, both
// without a message to the platform.
Ref<NSImage> NSWorkspace::IconForFiles(const Files& files) {
    if (!files) throw framework::NilObjectException("The list of files is nil");
    if (files->empty()) return nullptr;
    auto paths = framework::New<NSMutableArray>(static_cast<uint32_t>(files->size()));
    for (const Ref<FolderItem>& file : *files) {
        // Tested before the path is taken; the exception leaves before the message is sent, so
        // there is no icon for part of a list.
        if (!file) throw framework::NilObjectException("The list holds a nil file");
        paths->Append(framework::New<NSString>(FileManager::POSIXPath(file)));
        framework::YieldToScheduler();
    }
    return wrap<NSImage>(objc::send<Id>(Native(), "iconForFiles:", paths->id()));
}

// The Ref is not nil even if the platform answers nil; the wrapper then holds nothing.
// FinderLabelColors does the same.
Ref<NSArray> NSWorkspace::FinderLabels() {
    return framework::New<NSArray>(objc::send<Id>(Native(), "fileLabels"), false);
}

Ref<NSArray> NSWorkspace::FinderLabelColors() {
    return framework::New<NSArray>(objc::send<Id>(Native(), "fileLabelColors"), false);
}

// The picture comes last in this parameter list but first in the message, so take care with the
// order when changing either. Nil arguments are sent on as nil.
bool NSWorkspace::SetDesktopImageURL(const Ref<NSScreen>& screen, const Ref<NSDictionary>& options, Ref<NSError>& error,
                                     const Ref<NSURL>& picture) {
    Id reported = nullptr;
    bool answer = lowestBit(objc::send<BOOL>(Native(), "setDesktopImageURL:forScreen:options:error:",
                                             argument(picture.get()), argument(screen.get()), argument(options.get()),
                                             &reported));
    report(reported, error);
    return answer;
}

Ref<NSURL> NSWorkspace::DesktopImageURL(const Ref<NSScreen>& screen) {
    return wrap<NSURL>(objc::send<Id>(Native(), "desktopImageURLForScreen:", argument(screen.get())));
}

// An empty result can mean a nil file, for which error is left alone, or a type the platform could
// not tell, for which error is replaced if it reported one.
framework::String NSWorkspace::UTIOfFile(const Ref<FolderItem>& file, Ref<NSError>& error) {
    if (!file) return "";
    objc::Owned path = pathOf(file);
    Id reported = nullptr;
    Id type = objc::send<Id>(Native(), "typeOfFile:error:", path.get(), &reported);
    report(reported, error);
    return textOf(type);
}

bool NSWorkspace::UTIConformsTo(const framework::String& type, const framework::String& conformsTo) {
    // Only two empty types are answered here; if just one is empty, the question still goes to the
    // platform.
    if (type.IsEmpty() && conformsTo.IsEmpty()) return false;
    objc::Owned kind = objc::toNSString(type), other = objc::toNSString(conformsTo);
    return lowestBit(objc::send<BOOL>(Native(), "type:conformsToType:", kind.get(), other.get()));
}

framework::String NSWorkspace::UTILocalizedDescription(const framework::String& type) {
    objc::Owned kind = objc::toNSString(type);
    return textOf(objc::send<Id>(Native(), "localizedDescriptionForType:", kind.get()));
}

framework::String NSWorkspace::UTIPreferredFilenameExtension(const framework::String& type) {
    objc::Owned kind = objc::toNSString(type);
    return textOf(objc::send<Id>(Native(), "preferredFilenameExtensionForType:", kind.get()));
}

// A nil volume is sent as nil and left to the platform to answer, while the overload that takes a
// FolderItem returns false for it at once.
bool NSWorkspace::UnmountAndEjectDevice(const Ref<NSURL>& volume, Ref<NSError>& error) {
    Id reported = nullptr;
    bool answer = lowestBit(
        objc::send<BOOL>(Native(), "unmountAndEjectDeviceAtURL:error:", argument(volume.get()), &reported));
    report(reported, error);
    return answer;
}

// Notifications

void NSWorkspace::Constructor() { RegisterNotifications(0); }

Ref<NSNotificationCenter> NSWorkspace::NotificationCenter() {
    return wrap<NSNotificationCenter>(objc::send<Id>(Native(), "notificationCenter"));
}

// Mode 0, which Constructor uses, decodes each notification into its own event; mode 1 passes
// every one to the global event undecoded. With any other mode the observer is registered without
// a handler. A second call replaces the observer kept by this wrapper, so the last mode wins, but
// without a notification center the earlier observer stays.
void NSWorkspace::RegisterNotifications(int32_t mode) {
    Id center = objc::send<Id>(Native(), "notificationCenter");
    if (!center) return;
    auto observer = framework::New<NotificationObserver>(center);
    observer_NSWorkspaceNotification = observer;
    // The observer lives inside this wrapper, so its handler never outlives the wrapper it calls.
    if (mode == 0)
        observer->HandleNotification = [this](NotificationObserver& from, const Ref<NSNotification>& notification) {
            handle_NSWorkspaceNotification(from, notification);
        };
    else if (mode == 1)
        observer->HandleNotification = [this](NotificationObserver& from, const Ref<NSNotification>& notification) {
            handle_globalNSWorkspaceNotification(from, notification);
        };
    // Registered last, so that a notification cannot reach the observer before its handler is set.
    observer->Register("", nullptr);
}

void NSWorkspace::handle_globalNSWorkspaceNotification(NotificationObserver&, const Ref<NSNotification>& notification) {
    auto keep = weak_from_this().lock();  // a handler may drop the last reference to this wrapper
    // The event is copied before it is called, so a handler may replace or clear the member while
    // it runs. If none is set, nothing happens.
    if (NotificationEvent event = globalNSWorkspaceNotification) event(*this, notification);
}

namespace {

using Event = std::variant<NSWorkspace::NotificationEvent NSWorkspace::*, NSWorkspace::ApplicationEvent NSWorkspace::*,
                           NSWorkspace::VolumeEvent NSWorkspace::*, NSWorkspace::VolumeRenameEvent NSWorkspace::*,
                           NSWorkspace::FileOperationEvent NSWorkspace::*>;

// One row of the decoding table. The event is a pointer to a member, so one table serves all
// workspaces and the instance is supplied when the event is raised. Which alternative the variant
// holds also picks the arguments to decode, so a new notification with one of these five
// signatures needs only a new row.
struct Decoded {
    const char* name;
    Event event;
};

// The names the workspace decodes, in the order they are compared; each raises the event of its name.
const Decoded decoded[] = {
    {"NSWorkspaceWillLaunchApplicationNotification", &NSWorkspace::NSWorkspaceWillLaunchApplicationNotification},
    {"NSWorkspaceDidLaunchApplicationNotification", &NSWorkspace::NSWorkspaceDidLaunchApplicationNotification},
    {"NSWorkspaceDidTerminateApplicationNotification", &NSWorkspace::NSWorkspaceDidTerminateApplicationNotification},
    {"NSWorkspaceSessionDidBecomeActiveNotification", &NSWorkspace::NSWorkspaceSessionDidBecomeActiveNotification},
    {"NSWorkspaceSessionDidResignActiveNotification", &NSWorkspace::NSWorkspaceSessionDidResignActiveNotification},
    {"NSWorkspaceDidHideApplicationNotification", &NSWorkspace::NSWorkspaceDidHideApplicationNotification},
    {"NSWorkspaceDidUnhideApplicationNotification", &NSWorkspace::NSWorkspaceDidUnhideApplicationNotification},
    {"NSWorkspaceDidActivateApplicationNotification", &NSWorkspace::NSWorkspaceDidActivateApplicationNotification},
    {"NSWorkspaceDidDeactivateApplicationNotification", &NSWorkspace::NSWorkspaceDidDeactivateApplicationNotification},
    {"NSWorkspaceDidRenameVolumeNotification", &NSWorkspace::NSWorkspaceDidRenameVolumeNotification},
    {"NSWorkspaceDidMountNotification", &NSWorkspace::NSWorkspaceDidMountNotification},
    {"NSWorkspaceWillUnmountNotification", &NSWorkspace::NSWorkspaceWillUnmountNotification},
    {"NSWorkspaceDidUnmountNotification", &NSWorkspace::NSWorkspaceDidUnmountNotification},
    {"NSWorkspaceDidPerformFileOperationNotification", &NSWorkspace::NSWorkspaceDidPerformFileOperationNotification},
    {"NSWorkspaceDidChangeFileLabelsNotification", &NSWorkspace::NSWorkspaceDidChangeFileLabelsNotification},
    {"NSWorkspaceActiveSpaceDidChangeNotification", &NSWorkspace::NSWorkspaceActiveSpaceDidChangeNotification},
    {"NSWorkspaceDidWakeNotification", &NSWorkspace::NSWorkspaceDidWakeNotification},
    {"NSWorkspaceWillPowerOffNotification", &NSWorkspace::NSWorkspaceWillPowerOffNotification},
    {"NSWorkspaceWillSleepNotification", &NSWorkspace::NSWorkspaceWillSleepNotification},
    {"NSWorkspaceScreensDidSleepNotification", &NSWorkspace::NSWorkspaceScreensDidSleepNotification},
    {"NSWorkspaceScreensDidWakeNotification", &NSWorkspace::NSWorkspaceScreensDidWakeNotification},
};

// The user info of one delivery, read once; each value is one "objectForKey:". A notification without
// user info raises NilObjectException at its first value.
class UserInfo {
public:
    // Reads the notification at once, so it must not be nil; the handler below tests that first. A
    // missing user info is accepted here and raises only when a value is asked for.
    explicit UserInfo(const Ref<NSNotification>& notification) : info_(notification->UserInfo()) {}

    Id value(const Ref<NSString>& key) const {
        if (!info_) throw framework::NilObjectException("The workspace notification has no user info");
        return objc::send<Id>(info_->id(), "objectForKey:", key->id());
    }
    // Always a wrapper: for a key that is not there it holds nothing, so handlers must test its
    // content and not the Ref.
    Ref<NSURL> url(const Ref<NSString>& key) const { return framework::New<NSURL>(value(key), false); }
    // A missing name reads as "".
    framework::String text(const Ref<NSString>& key) const { return *framework::New<NSString>(value(key), false); }

private:
    Ref<NSDictionary> info_;
};

// Joins several lambdas into one object with all their call operators, so that std::visit picks
// the lambda whose parameter fits the alternative held. Without the using declaration, calls would
// be ambiguous between the bases.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
// Lets the compiler work out the base classes from the lambdas in the braces, which C++17 does not
// do for an aggregate by itself.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace

// Works in two steps: the name picks an event from the table, then the event's type picks the
// lambda that reads the user info and calls the handler. Because reading comes first, user info
// that is missing but needed raises even when no handler is set.
void NSWorkspace::handle_NSWorkspaceNotification(NotificationObserver&, const Ref<NSNotification>& notification) {
    if (!notification) throw framework::NilObjectException("The workspace notification is nil");
    auto keep = weak_from_this().lock();  // a handler may drop the last reference to this wrapper
    framework::String name = notification->Name();
    // Stays in force when no row matches, so a notification the table does not know still raises
    // an event.
    Event event = &NSWorkspace::NSWorkspaceOtherNotification;
    for (const Decoded& candidate : decoded) {
        // The search stops at the first match: NSWorkspaceDidMountNotification ends it at the
        // eleventh row. The names in the table all differ, so their order affects only the number
        // of comparisons.
        if (name == framework::String(candidate.name)) {
            event = candidate.event;
            break;
        }
    }
    // Every value is read before the handler is looked up; on systems before 10.6 only the file
    // operation's number is there to read.
    std::visit(Overloaded{
                   [&](NotificationEvent NSWorkspace::*member) {
                       // Needs nothing from the user info, so a notification without any is fine
                       // here. As in the other cases, the handler is copied before the call and an
                       // unset one is skipped.
                       if (NotificationEvent handler = this->*member) handler(*this, notification);
                   },
                   [&](ApplicationEvent NSWorkspace::*member) {
                       UserInfo info(notification);
                       Ref<NSRunningApplication> application;
                       // Before 10.6 no value is read, so the application is a nil Ref and missing
                       // user info does not raise. From 10.6 on it is a wrapper, which holds
                       // nothing if the key is absent.
                       if (SystemVersion::IsAtLeast10_6())
                           application = framework::New<NSRunningApplication>(info.value(NSWorkspaceApplicationKey()), false);
                       if (ApplicationEvent handler = this->*member) handler(*this, notification, application);
                   },
                   [&](VolumeEvent NSWorkspace::*member) {
                       UserInfo info(notification);
                       framework::String volumeName;
                       Ref<NSURL> volume;
                       // Before 10.6 the handler gets a nil volume and an empty name.
                       if (SystemVersion::IsAtLeast10_6()) {
                           volumeName = info.text(NSWorkspaceVolumeLocalizedNameKey());
                           volume = info.url(NSWorkspaceVolumeURLKey());
                       }
                       if (VolumeEvent handler = this->*member) handler(*this, notification, volume, volumeName);
                   },
                   [&](VolumeRenameEvent NSWorkspace::*member) {
                       UserInfo info(notification);
                       framework::String volumeName, oldName;
                       Ref<NSURL> volume, oldVolume;
                       if (SystemVersion::IsAtLeast10_6()) {
                           volumeName = info.text(NSWorkspaceVolumeLocalizedNameKey());
                           volume = info.url(NSWorkspaceVolumeURLKey());
                           oldName = info.text(NSWorkspaceVolumeOldLocalizedNameKey());
                           oldVolume = info.url(NSWorkspaceVolumeOldURLKey());
                       }
                       // The new name and URL are read first, but the handler receives the old
                       // volume and old name before the new ones; both pairs are of the same
                       // types, so a swap would still compile.
                       if (VolumeRenameEvent handler = this->*member)
                           handler(*this, notification, oldVolume, oldName, volume, volumeName);
                   },
                   [&](FileOperationEvent NSWorkspace::*member) {
                       UserInfo info(notification);
                       // Read on every system, without the version test of the other cases, so a
                       // file operation notification without user info raises here on all of them.
                       auto number = framework::New<NSNumber>(info.value(framework::New<NSString>("NSOperationNumber")), false);
                       if (FileOperationEvent handler = this->*member) handler(*this, notification, number->Int32Value());
                   },
               },
               event);
}

}  // namespace Cocoa
