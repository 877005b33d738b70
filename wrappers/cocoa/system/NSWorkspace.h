#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/framework/FolderItem.h"
#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSError;
class NSImage;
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

    NSWorkspace() = default;
    NSWorkspace(objc::Id id, bool hasOwnership) : NSObject(id, hasOwnership) {}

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
    static bool ShowSearchResults(const framework::String& query);
    static bool UnmountAndEjectDevice(const framework::Ref<framework::FolderItem>& volume);

    // Applications. Nothing is raised for an application that cannot be found.
    static framework::Ref<framework::FolderItem> ApplicationFile(const framework::String& name);
    static framework::Ref<framework::FolderItem> BundleFile(const framework::String& bundleID);
    static framework::Ref<NSURL> ApplicationURL(const framework::String& bundleID);
    static framework::Ref<NSURL> URLForApplicationWithBundleIdentifier(const framework::String& bundleID);  // never nil
    static framework::Ref<NSURL> ApplicationURLForFileURL(const framework::Ref<NSURL>& document);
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
    static framework::Ref<NSURL> DesktopImageURL(const framework::Ref<NSScreen>& screen);
    // Errors come back through the error argument, set only when one was reported.
    static framework::String UTIOfFile(const framework::Ref<framework::FolderItem>& file, framework::Ref<NSError>& error);
    static bool UTIConformsTo(const framework::String& type, const framework::String& conformsTo);
    static framework::String UTILocalizedDescription(const framework::String& type);
    static framework::String UTIPreferredFilenameExtension(const framework::String& type);
    static bool UnmountAndEjectDevice(const framework::Ref<NSURL>& volume, framework::Ref<NSError>& error);

    framework::String ClassName() const override { return "Cocoa.NSWorkspace"; }

private:
    // The one wrapper of the native workspace, kept for the run once a lookup has found it.
    static framework::Ref<NSWorkspace> SharedWorkspace();
    // The native workspace; raises NilObjectException when there is no shared wrapper.
    static objc::Id Native();
    static bool performOperation(const framework::Ref<framework::FolderItem>& source,
                                 const framework::Ref<framework::FolderItem>& destination, const Names& names,
                                 objc::Id operation);
    static framework::Ref<NSString> NSStringConstant(const framework::String& text);
};

}  // namespace Cocoa
