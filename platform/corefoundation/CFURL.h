#pragma once
#include "platform/corefoundation/CFBase.h"

#ifdef __cplusplus
extern "C" {
#endif

// A URL is Foundation's NSURL. File-system resource properties are its resource values, which the
// GNUstep additions read from the file system; bookmarks record and resolve the absolute path.
typedef const struct __CFURL* CFURLRef;
typedef CFIndex CFURLPathStyle;
enum { kCFURLPOSIXPathStyle = 0, kCFURLHFSPathStyle = 1 };
typedef CFOptionFlags CFURLBookmarkCreationOptions;
typedef CFOptionFlags CFURLBookmarkResolutionOptions;

#define CORVANE_CFURL_KEYS(X)                                                                                \
    X(AttributeModificationDate) X(ContentAccessDate) X(ContentModificationDate) X(CreationDate) X(FileSize) \
    X(LinkCount) X(HasHiddenExtension) X(IsAliasFile) X(IsDirectory) X(IsExecutable) X(IsHidden)            \
    X(IsMountTrigger) X(IsPackage) X(IsReadable) X(IsRegularFile) X(IsSymbolicLink) X(IsSystemImmutable)     \
    X(IsUserImmutable) X(IsVolume) X(IsWritable) X(LabelNumber) X(LocalizedLabel) X(LocalizedName)           \
    X(LocalizedTypeDescription) X(Name) X(ParentDirectoryURL) X(TotalFileAllocatedSize) X(TypeIdentifier)   \
    X(VolumeURL)
#define CORVANE_CFURL_DECLARE_KEY(name) extern const CFStringRef kCFURL##name##Key;
CORVANE_CFURL_KEYS(CORVANE_CFURL_DECLARE_KEY)
#undef CORVANE_CFURL_DECLARE_KEY

CFTypeID CFURLGetTypeID(void);
// NULL for text that is no URL.
CFURLRef CFURLCreateWithString(CFAllocatorRef allocator, CFStringRef text, CFURLRef base);
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory);
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const uint8_t* path, CFIndex length,
                                                 Boolean isDirectory);
// False when the URL has no path or the buffer cannot hold it with its closing zero.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, uint8_t* buffer, CFIndex size);
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
CFURLRef CFURLCopyAbsoluteURL(CFURLRef url);
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef allocator, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory);
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef allocator, CFURLRef url);
CFURLRef CFURLGetBaseURL(CFURLRef url);
CFStringRef CFURLGetString(CFURLRef url);
CFStringRef CFURLCopyScheme(CFURLRef url);
CFStringRef CFURLCopyHostName(CFURLRef url);
CFStringRef CFURLCopyUserName(CFURLRef url);
CFStringRef CFURLCopyPassword(CFURLRef url);
CFStringRef CFURLCopyNetLocation(CFURLRef url);
// NULL leaves every escape; otherwise every escape is decoded but those of the characters given.
CFStringRef CFURLCopyQueryString(CFURLRef url, CFStringRef charactersToLeaveEscaped);
CFStringRef CFURLCopyLastPathComponent(CFURLRef url);
int32_t CFURLGetPortNumber(CFURLRef url);
Boolean CFURLCanBeDecomposed(CFURLRef url);
// The value (NULL when the property does not apply) is the caller's. A missing item fails with
// NSCocoaErrorDomain 260, other file-system failures with the POSIX domain and errno.
Boolean CFURLCopyResourcePropertyForKey(CFURLRef url, CFStringRef key, void* propertyValue, CFErrorRef* error);
CFDataRef CFURLCreateBookmarkData(CFAllocatorRef allocator, CFURLRef url, CFURLBookmarkCreationOptions options,
                                  CFArrayRef resourcePropertiesToInclude, CFURLRef relativeTo, CFErrorRef* error);
// The bookmark data of an alias file: here a symbolic link, whose target (which need not exist) the data
// records. A missing item fails with NSCocoaErrorDomain 260, an item that is no alias with 259.
CFDataRef CFURLCreateBookmarkDataFromFile(CFAllocatorRef allocator, CFURLRef fileURL, CFErrorRef* errorRef);
CFURLRef CFURLCreateByResolvingBookmarkData(CFAllocatorRef allocator, CFDataRef bookmark,
                                            CFURLBookmarkResolutionOptions options, CFURLRef relativeTo,
                                            CFArrayRef resourcePropertiesToInclude, Boolean* isStale, CFErrorRef* error);

#ifdef __cplusplus
}
#endif
