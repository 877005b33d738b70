// A client of the CoreFoundation layer alone whose threads meet its shared tables at once, from the first call
// of the process: the race is on what the first calls fill. It answers 0 when every answer was right; a
// sanitizer's report or a crash ends it otherwise.
//   types                  eight threads ask the types of objects of about 24 classes while types are registered
//   tables                 eight threads make, add, signal and drop run-loop sources, bundles and streams
//   defaults <name>        eight threads each store a key "<name>.<thread>" in the user defaults and synchronize
//   has-defaults <names…>  every key of those processes is in the user defaults
#include <barrier>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

constexpr int kThreads = 8;

bool checked(bool right, const char* what) {
    if (!right) std::fprintf(stderr, "wrong: %s\n", what);
    return right;
}

// Each thread waits for the others, then runs its work; the answer is how many threads saw a wrong value.
int raceThreads(const std::function<bool(int)>& work) {
    std::barrier start(kThreads);
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int index = 0; index < kThreads; ++index)
        threads.emplace_back([&, index] {
            start.arrive_and_wait();
            wrong[index] = work(index) ? 0 : 1;
        });
    for (std::thread& thread : threads) thread.join();
    int failed = 0;
    for (int value : wrong) failed += value;
    return failed;
}

CFStringRef newString(const char* text) { return CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8); }

struct Typed {
    CFTypeRef object;
    CFTypeID (*expected)();
    bool owned = true;
};

int types() {
    int small = 7;
    long long wide = 1LL << 40;
    double real = 0.5;
    const uint8_t bytes[] = {1, 2, 3};
    const void* one[] = {kCFBooleanTrue};
    CFStringRef key = newString("key");
    const void* keys[] = {key};
    CFStringRef address = newString("https://example.org/");
    std::vector<Typed> objects = {
        {kCFNull, CFNullGetTypeID, false},
        {kCFBooleanTrue, CFBooleanGetTypeID, false},
        {CFNumberCreate(nullptr, kCFNumberIntType, &small), CFNumberGetTypeID},
        {CFNumberCreate(nullptr, kCFNumberDoubleType, &real), CFNumberGetTypeID},
        {CFNumberCreate(nullptr, kCFNumberLongLongType, &wide), CFNumberGetTypeID},
        {key, CFStringGetTypeID},
        {CFStringCreateMutableCopy(nullptr, 0, key), CFStringGetTypeID},
        {CFStringCreateWithBytes(nullptr, bytes, 3, kCFStringEncodingISOLatin1, 0), CFStringGetTypeID},
        {CFArrayCreate(nullptr, one, 1, &kCFTypeArrayCallBacks), CFArrayGetTypeID},
        {CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks), CFArrayGetTypeID},
        {CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks), CFArrayGetTypeID},
        {CFDictionaryCreate(nullptr, keys, one, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks),
         CFDictionaryGetTypeID},
        {CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks),
         CFDictionaryGetTypeID},
        {CFDataCreate(nullptr, bytes, 3), CFDataGetTypeID},
        {CFDataCreateMutable(nullptr, 0), CFDataGetTypeID},
        {CFDateCreate(nullptr, 10), CFDateGetTypeID},
        {CFURLCreateWithString(nullptr, address, nullptr), CFURLGetTypeID},
        {CFErrorCreate(nullptr, kCFErrorDomainCocoa, 4, nullptr), CFErrorGetTypeID},
        {CFUUIDCreate(nullptr), CFUUIDGetTypeID},
        {CFBundleGetMainBundle(), CFBundleGetTypeID, false},
        {newString("Grüße 😀"), CFStringGetTypeID},
        {CFReadStreamCreateWithBytesNoCopy(nullptr, bytes, 3, kCFAllocatorNull), CFReadStreamGetTypeID},
        {CFWriteStreamCreateWithAllocatedBuffers(nullptr, nullptr), CFWriteStreamGetTypeID},
        {CFAttributedStringCreate(nullptr, key, nullptr), CFAttributedStringGetTypeID},
    };
    std::vector<std::vector<CFTypeID>> answers(kThreads);
    int failed = raceThreads([&](int index) {
        // Two threads register the run loops' families while the others classify.
        if (index < 2) (index ? CFRunLoopGetTypeID : CFRunLoopSourceGetTypeID)();
        for (std::size_t at = 0; at < objects.size(); ++at)
            answers[index].push_back(CFGetTypeID(objects[(at + index * 3) % objects.size()].object));
        return true;
    });
    for (int index = 0; index < kThreads; ++index)
        for (std::size_t at = 0; at < objects.size(); ++at) {
            const Typed& typed = objects[(at + index * 3) % objects.size()];
            if (answers[index][at] != typed.expected()) {
                std::fprintf(stderr, "thread %d: object %zu answered type %lu, not %lu\n", index, at, answers[index][at],
                             typed.expected());
                ++failed;
            }
        }
    for (const Typed& typed : objects)
        if (typed.owned) CFRelease(typed.object);
    CFRelease(address);
    return failed;
}

int tables() {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("threaded-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Contents");
    std::FILE* info = std::fopen((folder / "Contents/Info.plist").c_str(), "w");
    std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>CFBundleIdentifier</key>"
               "<string>org.example.threaded</string></dict></plist>",
               info);
    std::fclose(info);
    std::string path = folder.string();
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);  // GNUstep fills its debug settings at a loop's first run
    int failed = raceThreads([&](int) {
        bool right = true;
        for (int round = 0; round < 40; ++round) {
            int performed = 0;
            CFRunLoopSourceContext context{};
            context.info = &performed;
            context.perform = [](void* counter) { ++*static_cast<int*>(counter); };
            CFRunLoopSourceRef source = CFRunLoopSourceCreate(nullptr, 0, &context);
            CFRunLoopRef loop = CFRunLoopGetCurrent();
            CFRunLoopAddSource(loop, source, kCFRunLoopCommonModes);
            right &= checked(CFRunLoopContainsSource(loop, source, kCFRunLoopDefaultMode), "a source in the common modes");
            CFRunLoopSourceSignal(source);
            CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, true);
            CFRunLoopSourceInvalidate(source);
            right &= checked(!CFRunLoopSourceIsValid(source) && performed == 1, "a signalled source performs once");
            CFRelease(source);

            CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(path.data()),
                                                                   static_cast<CFIndex>(path.size()), true);
            CFBundleRef bundle = CFBundleCreate(nullptr, url);
            right &= checked(bundle && CFStringGetLength(CFBundleGetIdentifier(bundle)) == 20, "a bundle's identifier");
            CFStringRef system = newString(round % 2 ? "com.apple.CoreFoundation" : "com.apple.Carbon");
            right &= checked(CFBundleGetBundleWithIdentifier(system), "a system bundle");
            CFRelease(system);
            if (bundle) CFRelease(bundle);
            CFRelease(url);

            static int released = 0;
            CFWriteStreamRef stream = CFWriteStreamCreateWithAllocatedBuffers(nullptr, nullptr);
            CorvaneCFStreamKeepUntilDestroyed(stream, &released, [](void*) {});
            CFRelease(stream);
        }
        return right;
    });
    std::filesystem::remove_all(folder);
    return failed;
}

objc::Id defaults() { return objc::send<objc::Id>(objc::lookUpClass("NSUserDefaults"), "standardUserDefaults"); }

int storeDefaults(const std::string& name) {
    defaults();  // made first, as a program's main thread makes it: GNUstep's own making of it is not for threads
    return raceThreads([&](int index) {
        objc::AutoreleasePool pool;
        std::string key = name + "." + std::to_string(index);
        objc::Owned text = objc::toNSString(key.c_str());
        // Values of several classes, whose types the store's check asks for the first time.
        objc::Id values[] = {text.get(),
                             objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithInt:", index),
                             objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObject:", text.get()),
                             objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObject:forKey:",
                                                  text.get(), text.get())};
        objc::send(defaults(), "setObject:forKey:", values[index % 4], text.get());
        objc::send<objc::BOOL>(defaults(), "synchronize");  // NO where another thread's key came after it stored
        return true;
    });
}

int hasDefaults(int count, char** names) {
    int missing = 0;
    for (int at = 0; at < count; ++at)
        for (int index = 0; index < kThreads; ++index) {
            std::string key = std::string(names[at]) + "." + std::to_string(index);
            if (objc::send<objc::Id>(defaults(), "objectForKey:", objc::toNSString(key.c_str()).get())) continue;
            std::fprintf(stderr, "the key %s is missing\n", key.c_str());
            ++missing;
        }
    return missing;
}

}  // namespace

int main(int argc, char** argv) {
    objc::AutoreleasePool pool;
    std::string mode = argc > 1 ? argv[1] : "";
    int failed = 1;
    if (mode == "types") failed = types();
    if (mode == "tables") failed = tables();
    if (mode == "defaults" && argc == 3) failed = storeDefaults(argv[2]);
    if (mode == "has-defaults") failed = hasDefaults(argc - 2, argv + 2);
    std::fflush(stderr);
    return failed ? 1 : 0;
}
