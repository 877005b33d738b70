#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace CoreFoundation {
class CFURL;
}

namespace Cocoa {

class NSArray;
class NSDictionary;
class NSError;
class NSImage;
class NSNotification;
class NSNotificationCenter;
class NotificationObserver;
class NSRunningApplication;
class NSScreen;
class NSString;
class NSURL;
class NSView;

// The platform's workspace: it opens, reveals, moves and recycles files for the application. Every
// member but the constructors is shared and works on the one native workspace. The recycle operation
// puts files in the Trash; it never deletes them.
class NSWorkspace : public NSObject {
public:
    // A list the caller may leave out altogether (nil), as distinct from an empty one.
    using Names = std::optional<std::vector<framework::String>>;
    using Files = std::optional<std::vector<framework::Ref<framework::FolderItem>>>;
    using URLs = std::optional<std::vector<framework::Ref<NSURL>>>;

    // Wraps nothing; the wrapper factory makes its wrappers so, then runs the two-argument Constructor.
    NSWorkspace() = default;
    NSWorkspace(objc::Id id, bool hasOwnership) : NSObject(id, hasOwnership) {}

    using NSObject::Constructor;
    // Subscribes this wrapper, which wraps nothing, to the workspace's notifications: from then on each
    // one the workspace's centre delivers raises one of the events below.
    virtual void Constructor();

    // The workspace's own notification centre; nil when it has none.
    static framework::Ref<NSNotificationCenter> NotificationCenter();

    // The events of a subscribed wrapper: the wrapper, the notification, then what its user info holds.
    using NotificationEvent = std::function<void(NSWorkspace&, const framework::Ref<NSNotification>&)>;
    using ApplicationEvent = std::function<void(NSWorkspace&, const framework::Ref<NSNotification>&,
                                                const framework::Ref<NSRunningApplication>& application)>;
    using VolumeEvent = std::function<void(NSWorkspace&, const framework::Ref<NSNotification>&,
                                           const framework::Ref<NSURL>& volume, const framework::String& name)>;
    using VolumeRenameEvent = std::function<void(
        NSWorkspace&, const framework::Ref<NSNotification>&, const framework::Ref<NSURL>& oldVolume,
        const framework::String& oldName, const framework::Ref<NSURL>& volume, const framework::String& name)>;
    using FileOperationEvent = std::function<void(NSWorkspace&, const framework::Ref<NSNotification>&, int32_t operation)>;

    NotificationEvent globalNSWorkspaceNotification;  // every notification, undecoded (mode 1)
    NotificationEvent NSWorkspaceActiveSpaceDidChangeNotification;
    ApplicationEvent NSWorkspaceDidActivateApplicationNotification;
    NotificationEvent NSWorkspaceDidChangeFileLabelsNotification;
    ApplicationEvent NSWorkspaceDidDeactivateApplicationNotification;
    ApplicationEvent NSWorkspaceDidHideApplicationNotification;
    ApplicationEvent NSWorkspaceDidLaunchApplicationNotification;
    VolumeEvent NSWorkspaceDidMountNotification;
    FileOperationEvent NSWorkspaceDidPerformFileOperationNotification;
    VolumeRenameEvent NSWorkspaceDidRenameVolumeNotification;
    ApplicationEvent NSWorkspaceDidTerminateApplicationNotification;
    ApplicationEvent NSWorkspaceDidUnhideApplicationNotification;
    VolumeEvent NSWorkspaceDidUnmountNotification;
    NotificationEvent NSWorkspaceDidWakeNotification;
    NotificationEvent NSWorkspaceOtherNotification;  // every name the others do not know
    NotificationEvent NSWorkspaceScreensDidSleepNotification;
    NotificationEvent NSWorkspaceScreensDidWakeNotification;
    NotificationEvent NSWorkspaceSessionDidBecomeActiveNotification;
    NotificationEvent NSWorkspaceSessionDidResignActiveNotification;
    ApplicationEvent NSWorkspaceWillLaunchApplicationNotification;
    NotificationEvent NSWorkspaceWillPowerOffNotification;
    NotificationEvent NSWorkspaceWillSleepNotification;
    VolumeEvent NSWorkspaceWillUnmountNotification;

    // File operations on entries directly inside a folder; False when the workspace refuses or fails
    // them, or when the arguments are refused. The tag receives what the workspace writes.
    static bool PerformFileOperation(const framework::String& operation, const framework::Ref<framework::FolderItem>& source,
                                     const framework::Ref<framework::FolderItem>& destination, const Names& names,
                                     int32_t& tag);
    static bool PerformCopy(const framework::Ref<framework::FolderItem>& source,
                            const framework::Ref<framework::FolderItem>& destination, const Names& names);
    static bool PerformDestroy(const framework::Ref<framework::FolderItem>& folder, const Names& names);
    static bool PerformMove(const framework::Ref<framework::FolderItem>& source,
                            const framework::Ref<framework::FolderItem>& destination, const Names& names);
    static bool PerformMoveToTrash(const framework::Ref<framework::FolderItem>& parent, const Names& names);
    // The same; the tag receives what the workspace writes (0 when done, negative on failure), or -1 when
    // nothing was asked.
    static bool PerformMoveToTrash(const framework::Ref<framework::FolderItem>& parent, const Names& names,
                                   int32_t& tag);
    // The outcome is not reported. NilObjectException for a nil list; an empty one sends nothing.
    static void RecycleURLs(const URLs& urls);
    static void DuplicateURLs(const URLs& urls);

    // The workspace's string constants. The five file types are the platform's values; the other
    // getters answer a new string holding the symbol's own name.
    static framework::String NSApplicationFileType();
    static framework::String NSDirectoryFileType();
    static framework::String NSFilesystemFileType();
    static framework::String NSPlainFileType();
    static framework::String NSShellCommandFileType();
    static framework::String NSWorkspaceDecompressOperation();
    static framework::Ref<NSString> NSWorkspaceApplicationKey();
    static framework::Ref<NSString> NSWorkspaceCompressOperation();
    static framework::Ref<NSString> NSWorkspaceCopyOperation();
    static framework::Ref<NSString> NSWorkspaceDecryptOperation();
    static framework::Ref<NSString> NSWorkspaceDesktopImageAllowClippingKey();
    static framework::Ref<NSString> NSWorkspaceDesktopImageFillColorKey();
    static framework::Ref<NSString> NSWorkspaceDesktopImageScalingKey();
    static framework::Ref<NSString> NSWorkspaceDestroyOperation();
    static framework::Ref<NSString> NSWorkspaceDuplicateOperation();
    static framework::Ref<NSString> NSWorkspaceEncryptOperation();
    static framework::Ref<NSString> NSWorkspaceLaunchConfigurationAppleEvent();
    static framework::Ref<NSString> NSWorkspaceLaunchConfigurationArchitecture();
    static framework::Ref<NSString> NSWorkspaceLaunchConfigurationArguments();
    static framework::Ref<NSString> NSWorkspaceLaunchConfigurationEnvironment();
    static framework::Ref<NSString> NSWorkspaceLinkOperation();
    static framework::Ref<NSString> NSWorkspaceMoveOperation();
    static framework::Ref<NSString> NSWorkspaceRecycleOperation();
    static framework::Ref<NSString> NSWorkspaceVolumeLocalizedNameKey();
    static framework::Ref<NSString> NSWorkspaceVolumeOldLocalizedNameKey();
    static framework::Ref<NSString> NSWorkspaceVolumeOldURLKey();
    static framework::Ref<NSString> NSWorkspaceVolumeURLKey();

    // Opening, revealing and ejecting; a nil file is refused with False.
    static bool OpenFile(const framework::Ref<framework::FolderItem>& file);
    static bool OpenFile(const framework::Ref<framework::FolderItem>& file, const framework::Ref<NSImage>& image,
                         NSPoint point, const framework::Ref<NSView>& view);
    static bool OpenFile(const framework::Ref<framework::FolderItem>& file, const framework::String& application);
    static bool OpenFile(const framework::Ref<framework::FolderItem>& file, const framework::String& application,
                         bool deactivate);
    static bool OpenURL(const framework::Ref<NSURL>& url);
    static bool SelectFile(const framework::Ref<framework::FolderItem>& file);
    // False for an empty list and where the workspace cannot reveal; NilObjectException for nil.
    static bool RevealFiles(const Files& files);
    static void RevealFileURLs(const URLs& urls);
    static bool ShowSearchResults(const framework::String& query);
    static bool UnmountAndEjectDevice(const framework::Ref<framework::FolderItem>& volume);

    // Applications. Nothing is raised for an application that cannot be found.
    static framework::Ref<framework::FolderItem> ApplicationFile(const framework::String& name);
    static framework::Ref<framework::FolderItem> BundleFile(const framework::String& bundleID);
    static framework::Ref<NSURL> ApplicationURL(const framework::String& bundleID);
    static framework::Ref<NSURL> URLForApplicationWithBundleIdentifier(const framework::String& bundleID);  // never nil
    static framework::Ref<NSURL> ApplicationURLForFileURL(const framework::Ref<NSURL>& document);
    // The same for a CoreFoundation URL; raises NilObjectException for nil.
    static framework::Ref<CoreFoundation::CFURL> URLForAppToOpenURL(const framework::Ref<CoreFoundation::CFURL>& document);
    // Nil when the application does not start; a reported error comes back through the error argument.
    static framework::Ref<NSRunningApplication> LaunchApplication(const framework::Ref<NSURL>& application,
                                                                  uint32_t options,
                                                                  const framework::Ref<NSDictionary>& configuration,
                                                                  framework::Ref<NSError>& error);
    static bool LaunchApplication(const framework::String& name);
    static bool LaunchApplication(const framework::String& name, bool showIcon, bool autolaunch);
    static framework::Ref<NSRunningApplication> FrontmostApplication();
    static std::vector<framework::Ref<NSRunningApplication>> RunningApplications();
    static void HideOtherApplications();

    // File information, icons and types.
    static bool FileInfo(const framework::Ref<framework::FolderItem>& file, framework::String& application,
                         framework::String& type);
    static bool FileSystemInfo(const framework::Ref<framework::FolderItem>& file, bool& removable, bool& writable,
                               bool& unmountable, framework::String& description, framework::String& type);
    static bool IsFilePackage(const framework::Ref<framework::FolderItem>& folder);
    static bool IsValidExtension(const framework::String& extension, const framework::String& type);
    static framework::Ref<NSImage> FileTypeIcon(const framework::String& fileType);
    static framework::Ref<NSImage> IconForFile(const framework::Ref<framework::FolderItem>& file);  // never nil
    static bool IconForFile(const framework::Ref<framework::FolderItem>& file, const framework::Ref<NSImage>& icon,
                            int32_t options);
    // NilObjectException for a nil list or a nil file in it; nil for an empty list.
    static framework::Ref<NSImage> IconForFiles(const Files& files);
    static framework::Ref<NSArray> FinderLabels();       // never nil
    static framework::Ref<NSArray> FinderLabelColors();  // never nil
    static bool SetDesktopImageURL(const framework::Ref<NSScreen>& screen, const framework::Ref<NSDictionary>& options,
                                   framework::Ref<NSError>& error, const framework::Ref<NSURL>& picture);
    static framework::Ref<NSURL> DesktopImageURL(const framework::Ref<NSScreen>& screen);
    // Errors come back through the error argument, set only when one was reported.
    static framework::String UTIOfFile(const framework::Ref<framework::FolderItem>& file, framework::Ref<NSError>& error);
    static bool UTIConformsTo(const framework::String& type, const framework::String& conformsTo);
    static framework::String UTILocalizedDescription(const framework::String& type);
    static framework::String UTIPreferredFilenameExtension(const framework::String& type);
    static bool UnmountAndEjectDevice(const framework::Ref<NSURL>& volume, framework::Ref<NSError>& error);

    framework::String ClassName() const override { return "Cocoa.NSWorkspace"; }

private:
    // Mode 0 raises the decoded events, mode 1 only globalNSWorkspaceNotification, any other none.
    // Replaces the previous observer; keeps it when the workspace has no centre.
    void RegisterNotifications(int32_t mode);
    void handle_NSWorkspaceNotification(NotificationObserver& observer, const framework::Ref<NSNotification>& notification);
    void handle_globalNSWorkspaceNotification(NotificationObserver& observer,
                                              const framework::Ref<NSNotification>& notification);

    framework::Ref<NotificationObserver> observer_NSWorkspaceNotification;

    // The one wrapper of the native workspace, kept for the run once a lookup has found it.
    static framework::Ref<NSWorkspace> SharedWorkspace();
    // The native workspace; raises NilObjectException when there is no shared wrapper.
    static objc::Id Native();
    static bool performOperation(const framework::Ref<framework::FolderItem>& source,
                                 const framework::Ref<framework::FolderItem>& destination, const Names& names,
                                 objc::Id operation, int32_t* tag = nullptr);
    static framework::Ref<NSString> NSStringConstant(const framework::String& text);
};

}  // namespace Cocoa
