#pragma once
#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFError.h"
#include "platform/corefoundation/CFURL.h"

#ifdef __cplusplus
extern "C" {
#endif

// A bundle is Foundation's NSBundle. The system bundles "com.apple.Cocoa", "com.apple.Carbon",
// "com.apple.CoreFoundation" (and "com.apple.AppKit", "com.apple.Foundation", "com.apple.CoreMedia",
// "com.apple.OpenDirectory") are the layer's own: their symbols are looked up in the loaded GNUstep
// libraries and in Corvane's platform libraries, they are always loaded, and their folder, beside
// Corvane's platform libraries, holds nothing.
typedef struct __CFBundle* CFBundleRef;

CFTypeID CFBundleGetTypeID(void);
CFBundleRef CFBundleGetMainBundle(void);
// A system bundle, or a bundle already loaded that bears the identifier; NULL otherwise.
CFBundleRef CFBundleGetBundleWithIdentifier(CFStringRef identifier);
// NULL when the URL names no folder.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef url);
// The bundles of the folder's sub-folders whose extension is bundleType (any with NULL), by name.
CFArrayRef CFBundleCreateBundlesFromDirectory(CFAllocatorRef allocator, CFURLRef directory, CFStringRef bundleType);
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
// NULL when the symbol is absent or the bundle's code is not loaded.
void* CFBundleGetDataPointerForName(CFBundleRef bundle, CFStringRef name);
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef name);
Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
// A bundle without code, or whose code does not load, fails with a Cocoa-domain error.
Boolean CFBundleLoadExecutableAndReturnError(CFBundleRef bundle, CFErrorRef* error);
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
CFURLRef CFBundleCopyExecutableURL(CFBundleRef bundle);
CFURLRef CFBundleCopyPrivateFrameworksURL(CFBundleRef bundle);
CFURLRef CFBundleCopyResourcesDirectoryURL(CFBundleRef bundle);
CFURLRef CFBundleCopySupportFilesDirectoryURL(CFBundleRef bundle);

#ifdef __cplusplus
}
#endif
