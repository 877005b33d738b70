/*
 * Gives the fuzz targets their shared frame. Prepare runs once before the first input and calls
 * the target's body on a warm-up text, with the leak checker off; RunOne then calls the same body
 * for each input with the checker on. The bodies report a broken rule through Require, which
 * aborts the process.
 */
#include "fuzz/FuzzSupport.h"

#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace fuzz {

void Require(bool condition) {
    // Unlike assert, this still stops the run in a build with NDEBUG.
    if (!condition) std::abort();
}

void MakeSharedApplication() {
    objc::Id defaults = objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                             gnustep::AutoreleasedString("YES"), gnustep::AutoreleasedString("GSSuppressAppIcon"));
    // Must come before sharedApplication, so the setting is in place when the application starts.
    objc::send(objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"), "registerDefaults:", defaults);
    objc::send<objc::Id>(objc::lookUpClass("NSApplication"), "sharedApplication");
}

int Prepare(std::initializer_list<const char*> classes, Body body, std::string_view warmUp, void (*setUp)()) {
    // Declared before the pool, so it is destroyed after it: the pool drains with the checker
    // still off.
    __lsan::ScopedDisabler disabled;
    objc::AutoreleasePool pool;
    // A class's first message runs its +initialize, so sending "class" is enough.
    for (const char* name : {"NSObject", "NSString", "NSMutableString", "NSNumber", "NSArray", "NSMutableArray", "NSDictionary",
                             "NSMutableDictionary", "NSData", "NSMutableData", "NSDate", "NSException", "NSError", "NSCharacterSet"})
        objc::send<objc::ClassRef>(objc::lookUpClass(name), "class");
    for (const char* name : classes) objc::send<objc::ClassRef>(objc::lookUpClass(name), "class");
    if (setUp) setUp();
    body(reinterpret_cast<const uint8_t*>(warmUp.data()), warmUp.size());
    return 0;
}

int RunOne(Body body, const uint8_t* data, std::size_t size) {
    objc::AutoreleasePool pool;
    body(data, size);
    return 0;
}

CFStringEncoding EncodingAt(uint8_t index) {
    static constexpr std::array kEncodings = {
        kCFStringEncodingUTF8,       kCFStringEncodingMacRoman,  kCFStringEncodingISOLatin1, kCFStringEncodingWindowsLatin1,
        kCFStringEncodingASCII,      kCFStringEncodingUTF16,     kCFStringEncodingUTF16BE,   kCFStringEncodingUTF16LE,
        kCFStringEncodingUTF32,      kCFStringEncodingNonLossyASCII, kCFStringEncodingNextStepLatin};
    // The remainder keeps any byte in range: with 11 entries, 11 wraps to UTF-8 and 255 gives ISO
    // Latin 1.
    return kEncodings[index % kEncodings.size()];
}

CFStringRef NewString(const std::string& bytes, CFStringEncoding encoding) {
    // The length is passed, so zero bytes inside the text are kept. The caller must release the
    // result.
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<CFIndex>(bytes.size()),
                                   encoding, 0);
}

const std::string& ScratchFolder() {
    // Kept for the whole run, so that the removal at its end still has the name.
    static const std::string& folder = *[] {
        auto* made = new std::string((std::filesystem::temp_directory_path() / "corvane-fuzz.XXXXXX").string());
        // mkdtemp overwrites the X's in place, so the string then holds the real name.
        Require(mkdtemp(made->data()) != nullptr);
        std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
        return made;
    }();
    return folder;
}

}  // namespace fuzz
