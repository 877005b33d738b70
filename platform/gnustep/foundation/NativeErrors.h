#pragma once
#include <string>
#include <string_view>

#include "platform/objc/Runtime.h"

namespace gnustep {

// Foundation's error codes, as the callers of the additions test them.
constexpr objc::NSInteger kFileNoSuchFile = 4;
constexpr objc::NSInteger kFileReadUnknown = 256;
constexpr objc::NSInteger kFileReadNoPermission = 257;
constexpr objc::NSInteger kFileReadNoSuchFile = 260;
constexpr objc::NSInteger kFileReadUnsupportedScheme = 262;
constexpr objc::NSInteger kFileWriteUnknown = 512;
constexpr objc::NSInteger kFileWriteNoPermission = 513;
constexpr objc::NSInteger kExecutableNotLoadable = 3587;

// The value of an exported string constant, or nil.
objc::Id Constant(const char* symbol);
objc::Id AutoreleasedString(const std::string& text);
// An autoreleased NSData holding a copy of the bytes.
objc::Id AutoreleasedData(std::string_view bytes);
// The bytes an NSData holds, while it lives; nil holds none.
std::string_view BytesOf(objc::Id data);
// An autoreleased NSError of Foundation's Cocoa domain, naming the item, as a failed call hands back.
objc::Id FileError(objc::NSInteger code, const std::string& path, const std::string& description,
                   objc::Id underlying = nullptr);
// A failed system call on the item: a missing item is "no such file", a refused one "no permission" of
// the reading or writing kind of code; the POSIX error lies underneath.
objc::Id ErrnoError(objc::NSInteger code, const std::string& path, const std::string& what, int number);
// Raises the native exception of the exported name ("NSRangeException" …) from a replacement, as GNUstep's
// own method would: it leaves through the caller's frames, so only from one that holds nothing to clean up.
[[noreturn]] void Raise(const char* name, const std::string& reason);

}  // namespace gnustep
