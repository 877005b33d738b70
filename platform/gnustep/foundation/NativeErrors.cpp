/*
 * Builds the autoreleased strings, data and NSError objects that Foundation callers expect, and
 * raises native exceptions. ErrnoError turns a failed system call into a Cocoa code and a POSIX
 * error, then hands both to FileError, which fills the user info. Keys, domains and exception
 * names are looked up by symbol through Constant at each call.
 */
#include "platform/gnustep/foundation/NativeErrors.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

extern "C" {
void objc_exception_throw(objc::Id exception);
}

namespace gnustep {

objc::Id Constant(const char* symbol) {
    // The symbol's address is that of the variable holding the object, hence the extra
    // dereference.
    auto* value = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, symbol));
    return value ? *value : nullptr;
}

objc::Id AutoreleasedString(const std::string& text) {
    objc::Owned string = objc::toNSString(text);
    // take passes the string's reference on to the autorelease pool, so the Owned has none left to
    // release.
    return objc::send<objc::Id>(string.take(), "autorelease");
}

objc::Id AutoreleasedData(std::string_view bytes) {
    return objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithBytes:length:", bytes.data(),
                                static_cast<objc::NSUInteger>(bytes.size()));
}

// A null bytes pointer gives an empty view without asking for the length.
std::string_view BytesOf(objc::Id data) {
    auto* bytes = data ? static_cast<const char*>(objc::send<const void*>(data, "bytes")) : nullptr;
    return bytes ? std::string_view(bytes, objc::send<objc::NSUInteger>(data, "length")) : std::string_view();
}

objc::Id FileError(objc::NSInteger code, const std::string& path, const std::string& description, objc::Id underlying) {
    objc::Id info = objc::send<objc::Id>(objc::lookUpClass("NSMutableDictionary"), "dictionary");
    objc::send(info, "setObject:forKey:", AutoreleasedString(description), Constant("NSLocalizedDescriptionKey"));
    objc::send(info, "setObject:forKey:", AutoreleasedString(path), Constant("NSFilePathErrorKey"));
    if (underlying) objc::send(info, "setObject:forKey:", underlying, Constant("NSUnderlyingErrorKey"));
    return objc::send<objc::Id>(objc::lookUpClass("NSError"), "errorWithDomain:code:userInfo:",
                                Constant("NSCocoaErrorDomain"), code, info);
}

// The caller's code only picks the family, reading below 512 and writing from there up, when the
// errno is a known one. ENOENT turns 256 into 260 and 512 into 4; EACCES turns them into 257 and
// 513. Any other errno keeps the code as given.
objc::Id ErrnoError(objc::NSInteger code, const std::string& path, const std::string& what, int number) {
    std::string description = what + " \"" + path + "\": " + std::strerror(number);
    bool writing = code >= kFileWriteUnknown;
    if (number == ENOENT || number == ENOTDIR) code = writing ? kFileNoSuchFile : kFileReadNoSuchFile;
    if (number == EACCES || number == EPERM || number == EROFS) code = writing ? kFileWriteNoPermission : kFileReadNoPermission;
    objc::Id posix = objc::send<objc::Id>(objc::lookUpClass("NSError"), "errorWithDomain:code:userInfo:",
                                          Constant("NSPOSIXErrorDomain"), static_cast<objc::NSInteger>(number),
                                          objc::Id{nullptr});
    return FileError(code, path, description, posix);
}

// The name and reason objects are autoreleased, so this frame owns nothing when the throw leaves
// it.
void Raise(const char* name, const std::string& reason) {
    objc::Id exception = objc::send<objc::Id>(objc::lookUpClass("NSException"), "exceptionWithName:reason:userInfo:",
                                              Constant(name), AutoreleasedString(reason), objc::Id{nullptr});
    objc_exception_throw(exception);
    __builtin_unreachable();
}

}  // namespace gnustep
