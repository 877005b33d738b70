/*
 * Makes NSRunningApplication's class methods answer objects of a subclass that is built at run
 * time and holds one pid. The three replaced lookups go through applicationFor, which makes an
 * object only for a process that runs at that moment. Questions about the process build a
 * RunningProcess from the stored pid at each call, so answers follow the process as it changes or
 * ends. Questions about the GUI go to NSApp when the pid is this process's own, and get a fixed
 * answer otherwise. AddRunningApplicationMethods installs the lookups; the subclass itself is
 * registered at the first lookup that finds a running process.
 */
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/ElfFile.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/gnustep/foundation/RunningProcess.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

// GNUstep's running application knows no process: ours holds a pid and reads the rest from /proc.
constexpr const char* kClassName = "CorvaneRunningApplication";
// The one instance variable. The name here and the type pid_t must agree between AddIvar in
// applicationClass and each instanceVariable call.
constexpr const char* kPid = "corvanePid";

// Reads the pid afresh for each question; the object itself keeps nothing else about the process.
RunningProcess processOf(Id self) { return RunningProcess(instanceVariable<pid_t>(self, kPid)); }

// Declared ahead because applicationFor needs the class, while the class's definition needs the
// method functions that follow.
objc::ClassRef applicationClass();

// Nil for a pid that is not running, otherwise an autoreleased object. The process may still end
// later: the object then stays valid and isTerminated tells.
Id applicationFor(pid_t pid) {
    if (!RunningProcess(pid).IsRunning()) return nullptr;
    Id made = objc::send<Id>(objc::send<Id>(applicationClass(), "alloc"), "init");
    // A new object's instance variables are zero, so the pid has to be written before the object
    // is handed out.
    instanceVariable<pid_t>(made, kPid) = pid;
    return objc::send<Id>(made, "autorelease");
}

Id withProcessIdentifier(Id, Sel, pid_t pid) noexcept {
    return guarded<Id>("runningApplicationWithProcessIdentifier:", nullptr, [&] { return applicationFor(pid); });
}

Id currentApplication(Id, Sel) noexcept {
    return guarded<Id>("currentApplication", nullptr, [] { return applicationFor(getpid()); });
}

// Nil for an empty path, for a path where NSBundle finds no bundle, and for a bundle without an
// identifier. The owned path string lives until the end of the function, past the send that uses
// it.
Id bundleIdentifierOfBundle(const std::string& bundle) {
    if (bundle.empty()) return nullptr;
    objc::Owned path = objc::toNSString(bundle);
    Id found = objc::send<Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", path.get());
    return found ? objc::send<Id>(found, "bundleIdentifier") : nullptr;
}

// Goes from the program's path to the bundle around it, then to that bundle's identifier; a
// program outside a bundle has none.
Id bundleIdentifierOf(const RunningProcess& process) {
    return bundleIdentifierOfBundle(RunningProcess::BundleOf(process.Program()));
}

// Every running application of that bundle, in pid order.
Id withBundleIdentifier(Id, Sel, Id identifier) noexcept {
    return guarded<Id>("runningApplicationsWithBundleIdentifier:", nullptr, [&] {
        Id found = objc::send<Id>(objc::lookUpClass("NSMutableArray"), "array");
        // A nil identifier matches nothing and gives an empty array, not nil.
        if (!identifier) return found;
        for (pid_t pid : RunningProcess::AllIds()) {
            RunningProcess process(pid);
            // The list of pids is a snapshot: a process in it may have ended by the time its turn
            // comes.
            if (!process.IsRunning()) continue;
            Id own = bundleIdentifierOf(process);
            // A process without a bundle has no identifier and is passed over. applicationFor
            // looks again whether the process runs and may answer nil, which must not reach
            // addObject:, since an array raises on nil.
            if (own && objc::send<objc::BOOL>(own, "isEqualToString:", identifier))
                if (Id application = applicationFor(pid)) objc::send(found, "addObject:", application);
        }
        return found;
    });
}

// Answers the stored pid even after the process has ended.
pid_t processIdentifier(Id self, Sel) noexcept { return instanceVariable<pid_t>(self, kPid); }

Id localizedName(Id self, Sel) noexcept {
    return guarded<Id>("localizedName", nullptr, [&] {
        std::string name = processOf(self).Name();
        // take() gives up the string's ownership, so that the autorelease is its only release. An
        // unknown name is nil, not an empty string.
        return name.empty() ? nullptr : objc::send<Id>(objc::toNSString(name).take(), "autorelease");
    });
}

// An empty path stands for an unknown program or bundle and gives nil instead of a URL.
Id fileURL(const std::string& path) {
    if (path.empty()) return nullptr;
    objc::Owned text = objc::toNSString(path);
    return objc::send<Id>(objc::lookUpClass("NSURL"), "fileURLWithPath:", text.get());
}

Id executableURL(Id self, Sel) noexcept {
    return guarded<Id>("executableURL", nullptr, [&] { return fileURL(processOf(self).Program()); });
}

Id bundleURL(Id self, Sel) noexcept {
    return guarded<Id>("bundleURL", nullptr,
                       [&] { return fileURL(RunningProcess::BundleOf(processOf(self).Program())); });
}

Id bundleIdentifier(Id self, Sel) noexcept {
    return guarded<Id>("bundleIdentifier", nullptr, [&] { return bundleIdentifierOf(processOf(self)); });
}

Id launchDate(Id self, Sel) noexcept {
    return guarded<Id>("launchDate", nullptr, [&]() -> Id {
        std::optional<double> started = processOf(self).LaunchTime();
        // LaunchTime is in seconds since 1970, as NSDate takes it here; without one the date is
        // nil.
        if (!started) return nullptr;
        return objc::send<Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSince1970:", *started);
    });
}

objc::NSInteger executableArchitecture(Id self, Sel) noexcept {
    return guarded<objc::NSInteger>("executableArchitecture", 0, [&]() -> objc::NSInteger {
        std::optional<ElfFile> elf = ElfFile::Read(processOf(self).Program());
        // 0 stands both for a program file that could not be read as ELF and for an architecture
        // that has no number here.
        return elf ? elf->Architecture().value_or(0) : 0;
    });
}

objc::BOOL isTerminated(Id self, Sel) noexcept { return processOf(self).HasTerminated() ? 1 : 0; }

// 1 means that the signal was sent, not that the process has ended: it may still be running when
// this returns. A process that has already terminated, or one this user may not signal, gives 0.
objc::BOOL signalled(Id self, int signal) {
    RunningProcess process = processOf(self);
    return !process.HasTerminated() && kill(process.Id(), signal) == 0 ? 1 : 0;
}

objc::BOOL terminate(Id self, Sel) noexcept { return signalled(self, SIGTERM); }
// SIGKILL cannot be caught or ignored, where SIGTERM lets the process clean up or refuse.
objc::BOOL forceTerminate(Id self, Sel) noexcept { return signalled(self, SIGKILL); }

// Only this process's own application can be brought forward or hidden: nil for another's.
Id ownApplication(Id self) {
    // NSApp is looked up by name at run time; dlsym gives the address of the variable, hence the
    // extra dereference. The result is also nil in this process while the symbol is absent or no
    // application object has been made.
    auto* shared = static_cast<Id*>(dlsym(RTLD_DEFAULT, "NSApp"));
    return processOf(self).Id() == getpid() && shared ? *shared : nullptr;
}

// A method implementation has no room for extra data, so the selector is a template argument and
// each selector gets a function of its own.
template <const char* Selector>
objc::BOOL actOnOwnApplication(Id self, Sel) noexcept {
    return guarded<objc::BOOL>(Selector, 0, [&]() -> objc::BOOL {
        Id application = ownApplication(self);
        if (application) objc::send(application, Selector, Id{});
        // 1 says that the request reached the application, not that its state changed.
        return application ? 1 : 0;
    });
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kHide[] = "hide:";
constexpr char kUnhide[] = "unhide:";

// The options are not looked at: the application is activated over the others whatever they say.
objc::BOOL activateWithOptions(Id self, Sel, objc::NSUInteger) noexcept {
    return guarded<objc::BOOL>("activateWithOptions:", 0, [&]() -> objc::BOOL {
        Id application = ownApplication(self);
        if (application) objc::send(application, "activateIgnoringOtherApps:", objc::BOOL{1});
        return application ? 1 : 0;
    });
}

// Another process's GUI is not knowable from here, so it answers as a plain process does: no dock
// presence, never active or hidden, no menu bar, nothing left to launch, no icon.
constexpr objc::NSInteger kProhibitedPolicy = 2;

// Reads GNUstep's own instance variable directly, so the name must match the one in its
// NSApplication.
objc::BOOL launched(Id application) { return instanceVariable<objc::BOOL>(application, "_app_is_launched"); }

objc::NSInteger activationPolicy(Id self, Sel) noexcept {
    return guarded<objc::NSInteger>("activationPolicy", kProhibitedPolicy, [&] {
        Id application = ownApplication(self);
        return application ? objc::send<objc::NSInteger>(application, "activationPolicy") : kProhibitedPolicy;
    });
}

// Passes the question on under the same selector; another process's application gets 0.
template <const char* Selector>
objc::BOOL askOwnApplication(Id self, Sel) noexcept {
    return guarded<objc::BOOL>(Selector, 0, [&]() -> objc::BOOL {
        Id application = ownApplication(self);
        return application ? objc::send<objc::BOOL>(application, Selector) : 0;
    });
}

constexpr char kIsActive[] = "isActive";
constexpr char kIsHidden[] = "isHidden";

// This process's application counts as owner of the menu bar once it has launched, whether or not
// it is active.
objc::BOOL ownsMenuBar(Id self, Sel) noexcept {
    return guarded<objc::BOOL>("ownsMenuBar", 0, [&]() -> objc::BOOL {
        Id application = ownApplication(self);
        return application ? launched(application) : 0;
    });
}

objc::BOOL isFinishedLaunching(Id self, Sel) noexcept {
    return guarded<objc::BOOL>("isFinishedLaunching", 0, [&]() -> objc::BOOL {
        // The pid is compared first because a nil from ownApplication has two meanings: another
        // process, which counts as launched, and this process before its NSApp exists, which does
        // not.
        if (processOf(self).Id() != getpid()) return 1;
        Id application = ownApplication(self);
        return application ? launched(application) : 0;
    });
}

Id icon(Id self, Sel) noexcept {
    return guarded<Id>("icon", nullptr, [&]() -> Id {
        Id application = ownApplication(self);
        return application ? objc::send<Id>(application, "applicationIconImage") : nullptr;
    });
}

objc::ClassRef applicationClass() {
    // Built once, at the first use; later calls get the same class. If the runtime already knows a
    // class of that name, it is used as it is.
    static objc::ClassRef cls = [] {
        if (objc::ClassRef existing = objc::lookUpClass(kClassName)) return existing;
        // As a subclass of NSRunningApplication, its objects pass for one and inherit the methods
        // not overridden here.
        objc::ClassBuilder builder(objc::lookUpClass("NSRunningApplication"), kClassName);
        builder.AddIvar(kPid, sizeof(pid_t), 2, "i");  // aligned to 2^2 bytes
        auto method = [&](const char* selector, objc::Imp imp, const char* types) {
            builder.AddMethod(objc::selector(selector), imp, types);
        };
        // The type strings give the result, the size of the arguments and each argument's offset:
        // "i16@0:8" is an int result and 16 bytes of arguments, self at 0 and the selector at 8.
        // They must match the C++ signatures.
        method("processIdentifier", objc::function_cast<objc::Imp>(&processIdentifier), "i16@0:8");
        method("localizedName", objc::function_cast<objc::Imp>(&localizedName), "@16@0:8");
        method("executableURL", objc::function_cast<objc::Imp>(&executableURL), "@16@0:8");
        method("bundleURL", objc::function_cast<objc::Imp>(&bundleURL), "@16@0:8");
        method("bundleIdentifier", objc::function_cast<objc::Imp>(&bundleIdentifier), "@16@0:8");
        method("launchDate", objc::function_cast<objc::Imp>(&launchDate), "@16@0:8");
        method("executableArchitecture", objc::function_cast<objc::Imp>(&executableArchitecture), "q16@0:8");
        method("isTerminated", objc::function_cast<objc::Imp>(&isTerminated), "c16@0:8");
        method("terminate", objc::function_cast<objc::Imp>(&terminate), "c16@0:8");
        method("forceTerminate", objc::function_cast<objc::Imp>(&forceTerminate), "c16@0:8");
        // One more 8-byte argument, the unsigned options, at offset 16 makes 24 bytes.
        method("activateWithOptions:", objc::function_cast<objc::Imp>(&activateWithOptions), "c24@0:8Q16");
        method("hide", objc::function_cast<objc::Imp>(&actOnOwnApplication<kHide>), "c16@0:8");
        method("unhide", objc::function_cast<objc::Imp>(&actOnOwnApplication<kUnhide>), "c16@0:8");
        method("activationPolicy", objc::function_cast<objc::Imp>(&activationPolicy), "q16@0:8");
        method("isActive", objc::function_cast<objc::Imp>(&askOwnApplication<kIsActive>), "c16@0:8");
        method("isHidden", objc::function_cast<objc::Imp>(&askOwnApplication<kIsHidden>), "c16@0:8");
        method("ownsMenuBar", objc::function_cast<objc::Imp>(&ownsMenuBar), "c16@0:8");
        method("isFinishedLaunching", objc::function_cast<objc::Imp>(&isFinishedLaunching), "c16@0:8");
        method("icon", objc::function_cast<objc::Imp>(&icon), "@16@0:8");
        // Comes last: the runtime takes no new instance variables once a class is registered.
        return builder.Register();
    }();
    return cls;
}

}  // namespace

void AddRunningApplicationMethods() {
    // Class methods live in the metaclass, so the replacements go there. GNUstep's own versions
    // are not kept, as nothing here calls them.
    objc::ClassRef meta = metaclassOf("NSRunningApplication");
    if (!meta) return;
    replace(meta, "runningApplicationWithProcessIdentifier:", objc::function_cast<objc::Imp>(&withProcessIdentifier));
    replace(meta, "currentApplication", objc::function_cast<objc::Imp>(&currentApplication));
    replace(meta, "runningApplicationsWithBundleIdentifier:", objc::function_cast<objc::Imp>(&withBundleIdentifier));
}

}  // namespace gnustep
