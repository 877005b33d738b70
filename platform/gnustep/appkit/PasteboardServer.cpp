#include "platform/gnustep/appkit/PasteboardServer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <exception>
#include <string>
#include <thread>

#include "platform/framework/ObjCException.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/NativeException.h"
#include "platform/objc/NativeStrings.h"

extern "C" {
void objc_exception_throw(objc::Id exception);
objc::Id NSSearchPathForDirectoriesInDomains(objc::NSUInteger directory, objc::NSUInteger domains, objc::BOOL expand);
}
extern char** environ;

namespace gnustep {

namespace server {

namespace {

using objc::Id;

thread_local int depth = 0;

struct Attempt {
    void (*run)(void*);
    void* work;
    std::string name, reason;
    bool failed = false;
};

// C++ failures are caught here, inside the frame, which only native exceptions may leave.
void runCaught(void* context) {
    auto* attempt = static_cast<Attempt*>(context);
    auto fail = [attempt](std::string name, std::string reason) {
        attempt->name = std::move(name);
        attempt->reason = std::move(reason);
        attempt->failed = true;
    };
    try {
        attempt->run(attempt->work);
    } catch (const framework::ObjCException& caught) {
        fail(caught.Name.ToUTF8(), caught.Reason.ToUTF8());
    } catch (const objc::NativeException& caught) {
        fail(caught.Name, caught.Reason);
    } catch (const std::exception& caught) {
        fail("NSInternalInconsistencyException", caught.what());
    }
}

objc::ClassRef pasteboardClass() { return objc::lookUpClass("NSPasteboard"); }

bool isClass(Id receiver) { return class_isMetaClass(object_getClass(receiver)); }

bool connected(Id pasteboard) {
    Id target = objc::send<Id>(pasteboard, "_target");
    return target && objc::send<objc::BOOL>(objc::send<Id>(target, "connectionForProxy"), "isValid");
}

bool lost(Id receiver, Id failure) {
    if (objc::toUTF8(objc::send<Id>(failure, "name")) == "NSPasteboardCommunicationException") return true;
    return !isClass(receiver) && !connected(receiver);
}

}  // namespace

Outermost::Outermost() : outermost(depth++ == 0) {}
Outermost::~Outermost() { --depth; }

Id FailureOf(void (*run)(void*), void* work) {
    Attempt attempt{run, work, {}, {}};
    if (Id caught = corvane_objc_try(&runCaught, &attempt)) return caught;
    if (!attempt.failed) return nullptr;
    return objc::send<Id>(objc::lookUpClass("NSException"), "exceptionWithName:reason:userInfo:",
                          AutoreleasedString(attempt.name), AutoreleasedString(attempt.reason), Id{nullptr});
}

// GNUstep forgets its server when the connection dies: asking for a pasteboard by name connects to a
// server anew (starting one where none runs) and hands the pasteboard of that name a proxy on it.
bool Reconnected(Id receiver, Id failure) {
    try {
        if (!lost(receiver, failure)) return false;
        if (isClass(receiver)) return objc::send<Id>(pasteboardClass(), "_pbs") != nullptr;
        objc::send<Id>(pasteboardClass(), "pasteboardWithName:", objc::send<Id>(receiver, "name"));
        return connected(receiver);
    } catch (const std::exception&) {
        return false;
    }
}

void Raise(Id failure) {
    objc_exception_throw(failure);
    __builtin_unreachable();
}

}  // namespace server

namespace {

using objc::Id;
using objc::Sel;

// The name gpbs registers under, and the folder GNUstep starts its tools from.
constexpr const char* kServerName = "GNUstepGSPasteboardServer";
constexpr objc::NSUInteger kToolsDirectory = 1001, kSystemDomain = 8;

bool serverRegistered() {
    Id names = objc::send<Id>(objc::lookUpClass("NSPortNameServer"), "systemDefaultPortNameServer");
    return objc::send<Id>(names, "portForName:", AutoreleasedString(kServerName)) != nullptr;
}

std::string serverProgram() {
    Id folders = NSSearchPathForDirectoriesInDomains(kToolsDirectory, kSystemDomain, 1);
    if (!folders || objc::send<objc::NSUInteger>(folders, "count") == 0) return {};
    return objc::toUTF8(objc::send<Id>(folders, "objectAtIndex:", objc::NSUInteger{0})) + "/gpbs";
}

// GNUstep starts a missing server with --auto, which makes it end as soon as any one of its clients
// goes, taking the other clients' connections and everything copied with it. Started without, it
// serves until it is ended. Its output goes nowhere: it outlives the process that started it.
void startServer() {
    std::string program = serverProgram();
    if (program.empty()) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        posix_spawn_file_actions_addopen(&actions, descriptor, "/dev/null", O_RDWR, 0);
    char* arguments[] = {program.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return;
    // It starts its daemon and ends at once; GNUstep's child handler may have reaped it already.
    waitpid(pid, nullptr, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!serverRegistered() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

Original originalServer;
Id pasteboardServer(Id self, Sel selector) {
    guarded<int>("+[NSPasteboard _pbs]", 0, [] {
        if (!serverRegistered()) startServer();
        return 0;
    });
    return originalServer.call<Id>(self, selector);
}

// GNUstep's own methods that go to the server, each kept to be called through OverServer.
Original originals[18];

template <int index, typename R, typename... Args>
R overServer(Id self, Sel selector, Args... args) {
    return OverServer<R>(self, [&] { return originals[index].call<R>(self, selector, args...); });
}

template <int index, typename R, typename... Args>
void wrap(objc::ClassRef cls, const char* selector) {
    static_assert(index < int(sizeof originals / sizeof originals[0]));
    originals[index] = replace(cls, selector, objc::function_cast<objc::Imp>(&overServer<index, R, Args...>));
}

}  // namespace

void AddPasteboardServerMethods() {
    objc::ClassRef cls = server::pasteboardClass();
    if (!cls) return;
    // Its +initialize runs first, so that the replacements go into its own dispatch table.
    objc::send<objc::ClassRef>(cls, "class");
    objc::ClassRef meta = metaclassOf("NSPasteboard");
    originalServer = replace(meta, "_pbs", objc::function_cast<objc::Imp>(&pasteboardServer));
    wrap<0, Id>(meta, "generalPasteboard");
    wrap<1, Id>(meta, "pasteboardWithUniqueName");
    wrap<2, Id, Id>(meta, "pasteboardWithName:");
    wrap<3, Id, Id>(meta, "pasteboardByFilteringTypesInPasteboard:");
    wrap<4, Id, Id>(meta, "pasteboardByFilteringFile:");
    wrap<5, Id, Id, Id>(meta, "pasteboardByFilteringData:ofType:");
    wrap<6, int, Id, Id>(cls, "declareTypes:owner:");
    wrap<7, int, Id, Id>(cls, "addTypes:owner:");
    wrap<8, Id, Id>(cls, "availableTypeFromArray:");
    wrap<9, Id, Id>(cls, "dataForType:");
    wrap<10, Id, Id>(cls, "stringForType:");
    wrap<11, Id, Id>(cls, "propertyListForType:");
    wrap<12, int>(cls, "changeCount");
    wrap<13, void>(cls, "releaseGlobally");
    wrap<14, objc::BOOL, Id>(cls, "writeFileContents:");
    wrap<15, Id, Id, Id>(cls, "readFileContentsType:toFile:");
    wrap<16, objc::BOOL, Id>(cls, "writeFileWrapper:");
    wrap<17, Id>(cls, "readFileWrapper");
}

}  // namespace gnustep
