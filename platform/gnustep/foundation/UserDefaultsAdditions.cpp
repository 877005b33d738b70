#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/framework/PathText.h"
#include "platform/framework/RegularFile.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/FreshName.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/URLAdditions.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

constexpr objc::NSUInteger utf8 = 4;  // NSUTF8StringEncoding

Original domainSynchronize, defaultsSynchronize, setPersistentDomainOriginal, removePersistentDomainOriginal,
    persistentDomainOriginal, addSuiteOriginal;

objc::Id constant(const char* symbol) {
    auto* value = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, symbol));
    return value ? *value : nullptr;
}

bool isKind(objc::Id object, const char* className) {
    return objc::send<objc::BOOL>(object, "isKindOfClass:", objc::lookUpClass(className)) & 1;
}

void report(const char* method, const std::exception* caught) {
    std::fprintf(stderr, "%s: %s\n", method, caught ? caught->what() : "an unknown exception");
}

// -[NSUserDefaults URLForKey:]: a stored path gives a file URL (a leading "~" is the home folder);
// stored data gives the URL whose text it holds; anything else gives nil.
objc::Id URLForKey(objc::Id self, objc::Sel, objc::Id key) noexcept {
    try {
        objc::Id value = objc::send<objc::Id>(self, "objectForKey:", key);
        if (isKind(value, "NSURL")) return value;
        if (isKind(value, "NSString")) {
            objc::Id path = objc::send<objc::Id>(value, "stringByExpandingTildeInPath");
            return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", path);
        }
        if (isKind(value, "NSData")) {
            objc::Owned allocated{objc::send<objc::Id>(objc::lookUpClass("NSString"), "alloc")};
            objc::Owned text{objc::send<objc::Id>(allocated.get(), "initWithData:encoding:", value, utf8)};
            allocated.take();  // the initialiser consumed it
            return objc::send<objc::Id>(objc::lookUpClass("NSURL"), "URLWithString:", text.get());
        }
    } catch (const std::exception& caught) {
        report("URLForKey:", &caught);
    } catch (...) {
        report("URLForKey:", nullptr);
    }
    return nullptr;
}

// -[NSUserDefaults setURL:forKey:]: a file URL is kept as its absolute path with the home folder as
// "~", so that the value stays readable as text; another URL is kept as the bytes of its text, so that it
// never reads as a path. Nil removes.
void setURLForKey(objc::Id self, objc::Sel, objc::Id url, objc::Id key) noexcept {
    try {
        if (!url) {
            objc::send(self, "removeObjectForKey:", key);
            return;
        }
        objc::Id stored = nullptr;
        if (std::string path = FilePath(url); !path.empty()) {
            stored = objc::send<objc::Id>(AutoreleasedString(path), "stringByAbbreviatingWithTildeInPath");
        } else {
            objc::Id text = objc::send<objc::Id>(url, "absoluteString");
            stored = objc::send<objc::Id>(text, "dataUsingEncoding:", utf8);
        }
        objc::send(self, "setObject:forKey:", stored, key);
    } catch (const std::exception& caught) {
        report("setURL:forKey:", &caught);
    } catch (...) {
        report("setURL:forKey:", nullptr);
    }
}

// -[NSUserDefaults objectIsForcedForKey:]: a value given on the command line overrides every value the
// program stores, so the key is forced exactly when the argument domain holds it.
objc::BOOL objectIsForcedForKey(objc::Id self, objc::Sel, objc::Id key) noexcept {
    try {
        objc::Id arguments = objc::send<objc::Id>(self, "volatileDomainForName:", constant("NSArgumentDomain"));
        return objc::send<objc::Id>(arguments, "objectForKey:", key) != nullptr ? 1 : 0;
    } catch (const std::exception& caught) {
        report("objectIsForcedForKey:", &caught);
    } catch (...) {
        report("objectIsForcedForKey:", nullptr);
    }
    return 0;
}

// Whether GNUstep finds the domain of the name again by its file's name, which its path rules must split
// into the name and "plist": they take a leading "~" for a home folder's and find no extension after it.
bool isFoundAgain(objc::Id name) {
    // A path of its own, such as one from a home folder, is asked no extension: GNUstep would complain.
    if (objc::send<objc::BOOL>(name, "isAbsolutePath") & 1) return false;
    objc::AutoreleasePool pool;
    objc::Id extension = AutoreleasedString("plist");
    objc::Id file = objc::send<objc::Id>(name, "stringByAppendingPathExtension:", extension);
    return (objc::send<objc::BOOL>(objc::send<objc::Id>(file, "pathExtension"), "isEqualToString:", extension) & 1) &&
           (objc::send<objc::BOOL>(objc::send<objc::Id>(file, "stringByDeletingPathExtension"), "isEqualToString:", name) & 1);
}

// A persistent domain is kept as "<name>.plist" in the Defaults folder: a name that is no single file name
// there ("", ".", "..", one holding "/" or NUL, or text no file name carries) would reach another file, and
// one GNUstep does not find again by its file would stay there for good.
bool isDomainName(objc::Id name) noexcept {
    return guarded("domain name", false, [&] {
        return isKind(name, "NSString") && !objc::holdsLoneSurrogate(name) &&
               framework::PathText::IsOneName(objc::toUTF8(name)) && isFoundAgain(name);
    });
}

// -[NSUserDefaults setPersistentDomain:forName:] and -[NSUserDefaults addSuiteNamed:] raise for a name no
// domain can have, as they do for a name they cannot take.
void requireDomainName(objc::Id name) {
    if (!isDomainName(name)) Raise("NSInvalidArgumentException", "The domain name is no single file name");
}

// -[NSUserDefaults setPersistentDomain:forName:] takes a domain no file can hold (a string with an unpaired
// surrogate, a key that is no string, an object of no property list), and every later synchronize then fails
// to write it and answers NO. It raises instead: what the property-list writer refuses is no domain.
void requireStorableDomain(objc::Id domain) {
    constexpr objc::NSUInteger binary = 200;  // NSPropertyListBinaryFormat_v1_0, which holds every string a file can
    if (!domain) return;  // GNUstep's own answer for no domain stays
    std::string reason;
    {
        objc::AutoreleasePool pool;  // given back before the exception is raised
        objc::Id error = nullptr;
        if (objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                 "dataWithPropertyList:format:options:error:", domain, binary, objc::NSUInteger{0}, &error))
            return;
        reason = error ? objc::toUTF8(objc::send<objc::Id>(error, "localizedDescription")) : "no reason given";
    }
    Raise("NSInvalidArgumentException", "The domain cannot be stored: " + reason);
}

void setPersistentDomain(objc::Id self, objc::Sel selector, objc::Id domain, objc::Id name) {
    requireDomainName(name);
    requireStorableDomain(domain);
    setPersistentDomainOriginal.call<void>(self, selector, domain, name);
}

void addSuiteNamed(objc::Id self, objc::Sel selector, objc::Id name) {
    requireDomainName(name);
    addSuiteOriginal.call<void>(self, selector, name);
}

// -[NSUserDefaults persistentDomainForName:]: no domain has such a name.
objc::Id persistentDomainForName(objc::Id self, objc::Sel selector, objc::Id name) {
    return isDomainName(name) ? persistentDomainOriginal.call<objc::Id>(self, selector, name) : nullptr;
}

// -[NSUserDefaults removePersistentDomainForName:]: there is nothing of such a name to remove.
void removePersistentDomainForName(objc::Id self, objc::Sel selector, objc::Id name) {
    if (isDomainName(name)) removePersistentDomainOriginal.call<void>(self, selector, name);
}

// Changes a persistent domain holds that its file does not have yet: GNUstep clears them once the file is
// written, and keeps them when the write fails.
bool hasUnsavedChanges(objc::Id domain) {
    for (const char* changes : {"added", "modified", "removed"})
        if (objc::send<objc::NSUInteger>(instanceVariable<objc::Id>(domain, changes), "count") > 0) return true;
    return false;
}

// A domain file that is there but cannot be read as a dictionary: cut short, empty, no regular file, a
// link loop. A missing file is no damage: the domain has no file yet, or it was removed.
bool isDamaged(const std::string& path) {
    framework::RegularFile file(path);
    if (!file.IsOpen()) return file.Error() != ENOENT;
    auto bytes = file.ReadAll();
    if (!bytes) return true;
    objc::AutoreleasePool pool;
    objc::Id data = AutoreleasedData({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    objc::Id list = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                         "propertyListWithData:options:format:error:", data, objc::NSUInteger{0},
                                         static_cast<objc::NSUInteger*>(nullptr), static_cast<objc::Id*>(nullptr));
    return !isKind(list, "NSDictionary");
}

// Moves a damaged domain file to the first free name beside it, never over an earlier one, so that what it
// held can still be looked at. No ".plist" name: GNUstep would read that as a domain of its own.
bool keepAside(const std::string& path) {
    for (int number = 1; number <= 1000; ++number) {
        std::string aside = path + ".damaged" + (number > 1 ? "." + std::to_string(number) : "");
        int moved = renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE);
        struct stat taken {};
        // FUSE volumes refuse the flag: there the free name is looked for first.
        if (moved != 0 && errno == EINVAL && lstat(aside.c_str(), &taken) != 0 && errno == ENOENT)
            moved = rename(path.c_str(), aside.c_str());
        if (moved == 0) {
            std::fprintf(stderr, "The defaults file %s could not be read; it is kept as %s\n", path.c_str(),
                         aside.c_str());
            return true;
        }
        if (errno != EEXIST && errno != EINVAL) break;
    }
    std::fprintf(stderr, "The damaged defaults file %s could not be kept aside: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
}

// The defaults' file lock is an flock on a file of the Defaults folder, which the kernel gives back when its
// holder dies; GNUstep's lock folder outlives a killed holder, and the next process waits 20 s to break it.

// The open lock file of each defaults object that holds the lock.
struct HeldLocks {
    std::mutex lock;
    std::map<objc::Id, int> files;
};

HeldLocks& heldLocks() {
    static auto* held = new HeldLocks;  // a defaults object may synchronize while the program exits
    return *held;
}

// A live holder stores in well under this; one that holds the lock longer is stuck, and the store fails.
constexpr auto kLongestWait = std::chrono::seconds(20);

// The lock file, made where it is missing, as its folder is; a read-only folder still lets the one there be
// locked.
int openLockFile(const std::string& folder) {
    std::string path = folder + "/.defaults.lock";
    auto made = [&] { return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600); };
    int file = made();
    std::error_code failure;
    if (file < 0 && errno == ENOENT && std::filesystem::create_directories(folder, failure)) file = made();
    if (file < 0 && (errno == EROFS || errno == EACCES))
        file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0) std::fprintf(stderr, "The defaults' lock file %s: %s\n", path.c_str(), std::strerror(errno));
    return file;
}

// Waits for the lock up to the longest wait; false where it is not taken.
bool takeLock(int file) {
    for (auto deadline = std::chrono::steady_clock::now() + kLongestWait; flock(file, LOCK_EX | LOCK_NB) != 0;) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// -[NSUserDefaults _lockDefaultsFile:] answers whether the lock is held, and whether it was held before.
objc::BOOL lockDefaultsFile(objc::Id self, objc::Sel, objc::BOOL* wasLocked) noexcept {
    return guarded("_lockDefaultsFile:", objc::BOOL{0}, [&]() -> objc::BOOL {
        bool held = false;
        {
            std::lock_guard guard(heldLocks().lock);
            held = heldLocks().files.contains(self);
        }
        if (wasLocked) *wasLocked = held ? 1 : 0;
        if (held) return 1;
        objc::AutoreleasePool pool;
        objc::Id folder = objc::send<objc::Id>(self, "_directory");
        const char* path = objc::send<const char*>(folder, "fileSystemRepresentation");
        int file = path ? openLockFile(path) : -1;
        if (file < 0) return 0;
        if (!takeLock(file)) {
            std::fprintf(stderr, "The defaults in %s stay locked by another process\n", path);
            close(file);
            return 0;
        }
        // Under the lock no store is writing here: a working file beside the domains is a killed store's.
        RemoveLeftWorkingFiles(path);
        std::lock_guard guard(heldLocks().lock);
        heldLocks().files[self] = file;
        return 1;
    });
}

// -[NSUserDefaults _unlockDefaultsFile]
void unlockDefaultsFile(objc::Id self, objc::Sel) noexcept {
    std::lock_guard guard(heldLocks().lock);
    if (auto held = heldLocks().files.find(self); held != heldLocks().files.end()) {
        close(held->second);  // gives the lock back
        heldLocks().files.erase(held);
    }
}

// The defaults' file lock, taken unless the caller holds it already, and given back when this goes.
class FileLock {
public:
    explicit FileLock(objc::Id defaults) : defaults_(defaults) {
        taken_ = objc::send<objc::BOOL>(defaults, "_lockDefaultsFile:", &heldBefore_) & 1;
    }
    ~FileLock() {
        if (taken_ && !(heldBefore_ & 1)) objc::send(defaults_, "_unlockDefaultsFile");
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Taken() const { return taken_; }

private:
    objc::Id defaults_;
    objc::BOOL heldBefore_ = 0;
    bool taken_ = false;
};

// -[GSPersistentDomain synchronize] reads a file it cannot parse as an empty domain, drops every key this
// process holds and writes its own changes over the file. Here such a file is left alone until this process
// has a change to store; then it is kept aside and the domain is written whole, the keys read from the file
// before it was damaged included.
objc::BOOL synchronizeDomain(objc::Id self, objc::Sel selector) noexcept {
    return guarded("synchronize", objc::BOOL{0}, [&]() -> objc::BOOL {
        objc::Id name = instanceVariable<objc::Id>(self, "path");
        const char* path = objc::send<const char*>(name, "fileSystemRepresentation");
        objc::Id owner = instanceVariable<objc::Id>(self, "owner");
        bool holdsKeys = instanceVariable<objc::BOOL>(self, "loaded") & 1;
        if (!path || !holdsKeys) return domainSynchronize.call<objc::BOOL>(self, selector);
        if (!hasUnsavedChanges(self) || (objc::send<objc::BOOL>(owner, "_readOnly") & 1))
            return isDamaged(path) ? 0 : domainSynchronize.call<objc::BOOL>(self, selector);
        FileLock lock(owner);
        if (!lock.Taken()) return 0;
        if (isDamaged(path)) {
            if (!keepAside(path)) return 0;
            objc::Id contents = instanceVariable<objc::Id>(self, "contents");
            objc::send(instanceVariable<objc::Id>(self, "added"), "addObjectsFromArray:",
                       objc::send<objc::Id>(contents, "allKeys"));
        }
        return domainSynchronize.call<objc::BOOL>(self, selector);
    });
}

// The defaults object's own lock, held while this lives.
class DefaultsLock {
public:
    explicit DefaultsLock(objc::Id defaults) : lock_(instanceVariable<objc::Id>(defaults, "_lock")) {
        objc::send(lock_, "lock");
    }
    ~DefaultsLock() { objc::send(lock_, "unlock"); }
    DefaultsLock(const DefaultsLock&) = delete;
    DefaultsLock& operator=(const DefaultsLock&) = delete;

private:
    objc::Id lock_;
};

// GNUstep forgets which domains changed once it has tried to write them: a domain whose file could not be
// written is named again, so that the next synchronize stores what the last one could not. The caller holds
// the defaults' lock.
void nameUnsavedDomains(objc::Id self) {
    objc::Id domains = instanceVariable<objc::Id>(self, "_persDomains");
    objc::Id names = objc::send<objc::Id>(domains, "allKeys");
    objc::Id& changed = instanceVariable<objc::Id>(self, "_changedDomains");
    for (objc::NSUInteger i = 0, count = objc::send<objc::NSUInteger>(names, "count"); i < count; ++i) {
        objc::Id name = objc::send<objc::Id>(names, "objectAtIndex:", i);
        if (!hasUnsavedChanges(objc::send<objc::Id>(domains, "objectForKey:", name))) continue;
        if (!changed) changed = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "new");
        if (!(objc::send<objc::BOOL>(changed, "containsObject:", name) & 1)) objc::send(changed, "addObject:", name);
    }
}

// -[NSUserDefaults synchronize] answers YES when a domain's file could not be written; the domain's changes
// are then still unsaved, and NO says that they were not stored. The defaults' lock is held from the store to
// that look, so that a change another thread makes meanwhile is not taken for one the store failed to write.
objc::BOOL synchronize(objc::Id self, objc::Sel selector) noexcept {
    return guarded("synchronize", objc::BOOL{0}, [&]() -> objc::BOOL {
        objc::AutoreleasePool pool;
        DefaultsLock lock(self);  // recursive: the original takes it again
        nameUnsavedDomains(self);
        objc::BOOL answer = defaultsSynchronize.call<objc::BOOL>(self, selector);
        objc::Id domains = objc::send<objc::Id>(instanceVariable<objc::Id>(self, "_persDomains"), "allValues");
        for (objc::NSUInteger i = 0, count = objc::send<objc::NSUInteger>(domains, "count"); i < count; ++i)
            if (hasUnsavedChanges(objc::send<objc::Id>(domains, "objectAtIndex:", i))) return 0;
        return answer;
    });
}

}  // namespace

void AddUserDefaultsMethods() {
    objc::ClassRef defaults = objc_getClass("NSUserDefaults");
    class_addMethod(defaults, sel_registerName("URLForKey:"), objc::function_cast<objc::Imp>(&URLForKey), "@24@0:8@16");
    class_addMethod(defaults, sel_registerName("setURL:forKey:"), objc::function_cast<objc::Imp>(&setURLForKey),
                    "v32@0:8@16@24");
    class_addMethod(defaults, sel_registerName("objectIsForcedForKey:"),
                    objc::function_cast<objc::Imp>(&objectIsForcedForKey), "C24@0:8@16");
    // No message has reached either class at load: their own method entries are replaced.
    domainSynchronize = replaceBeforeFirstUse(objc_getClass("GSPersistentDomain"), "synchronize",
                                              objc::function_cast<objc::Imp>(&synchronizeDomain));
    defaultsSynchronize = replaceBeforeFirstUse(defaults, "synchronize", objc::function_cast<objc::Imp>(&synchronize));
    replaceBeforeFirstUse(defaults, "_lockDefaultsFile:", objc::function_cast<objc::Imp>(&lockDefaultsFile));
    replaceBeforeFirstUse(defaults, "_unlockDefaultsFile", objc::function_cast<objc::Imp>(&unlockDefaultsFile));
    setPersistentDomainOriginal = replaceBeforeFirstUse(defaults, "setPersistentDomain:forName:",
                                                        objc::function_cast<objc::Imp>(&setPersistentDomain));
    addSuiteOriginal =
        replaceBeforeFirstUse(defaults, "addSuiteNamed:", objc::function_cast<objc::Imp>(&addSuiteNamed));
    persistentDomainOriginal = replaceBeforeFirstUse(defaults, "persistentDomainForName:",
                                                     objc::function_cast<objc::Imp>(&persistentDomainForName));
    removePersistentDomainOriginal = replaceBeforeFirstUse(
        defaults, "removePersistentDomainForName:", objc::function_cast<objc::Imp>(&removePersistentDomainForName));
}

}  // namespace gnustep
