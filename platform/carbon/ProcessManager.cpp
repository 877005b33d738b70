#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/carbon/Errors.h"
#include "platform/carbon/Processes.h"
#include "platform/carbon/ReferenceTable.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Guard.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/BundleLayout.h"
#include "platform/gnustep/foundation/RunningProcess.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

using framework::guarded;

namespace {

constexpr UInt32 runningProcess = 1;  // the high word of every serial number this layer hands out

bool isRunning(pid_t pid) { return gnustep::RunningProcess(pid).IsRunning(); }

// The process a serial number names, running or not.
bool pidNamed(const ProcessSerialNumber* psn, pid_t& pid) {
    if (!psn) return false;
    if (psn->highLongOfPSN == kNoProcess && psn->lowLongOfPSN == kCurrentProcess) pid = getpid();
    else if (psn->highLongOfPSN == runningProcess) pid = static_cast<pid_t>(psn->lowLongOfPSN);
    else return false;
    return true;
}

bool pidOf(const ProcessSerialNumber* psn, pid_t& pid) { return pidNamed(psn, pid) && isRunning(pid); }

// The processes of the walk under way, read from /proc once: listing /proc again at every step made a
// walk's cost grow with the square of the process count. A step from a process of the listing goes on in
// it, passing over the processes that have quit since; a step from elsewhere, or from a listing older
// than a second (a walk taken up again later), reads /proc afresh.
class Walk {
public:
    // The first running process after the one given (0: from the start), or 0 at the end.
    pid_t Next(pid_t after) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (after == 0 || std::chrono::steady_clock::now() - read_ > std::chrono::seconds(1) ||
            !std::binary_search(pids_.begin(), pids_.end(), after)) {
            pids_ = gnustep::RunningProcess::AllIds();
            read_ = std::chrono::steady_clock::now();
        }
        for (auto next = std::upper_bound(pids_.begin(), pids_.end(), after); next != pids_.end(); ++next)
            if (isRunning(*next)) return *next;
        return 0;
    }

private:
    std::mutex mutex_;
    std::vector<pid_t> pids_;
    std::chrono::steady_clock::time_point read_;
};

Walk& walk() {
    static auto& shared = *new Walk;  // kept for the whole run: walks may go on while statics are destroyed
    return shared;
}

using Dictionary = CoreFoundation::Owned<CFMutableDictionaryRef>;

void setValue(const Dictionary& info, const char* key, CFTypeRef value) {
    CoreFoundation::Owned<CFStringRef> name{CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8)};
    CFDictionarySetValue(info.get(), name.get(), value);
}

// A name or path as the file system holds it: a Linux file name need not be UTF-8, and bytes that are not
// read as Latin-1 (as the layer's reasons do), so that every name reads.
CFStringRef newText(const std::string& bytes) { return corefoundation::newReason(bytes.c_str()); }

void setText(const Dictionary& info, const char* key, const std::string& text) {
    CoreFoundation::Owned<CFStringRef> value{newText(text)};
    if (value.get()) setValue(info, key, value.get());
}

void setNumber(const Dictionary& info, const char* key, SInt64 number) {
    CoreFoundation::Owned<CFNumberRef> value{CFNumberCreate(nullptr, kCFNumberSInt64Type, &number)};
    setValue(info, key, value.get());
}

void setBoolean(const Dictionary& info, const char* key, bool value) {
    setValue(info, key, value ? kCFBooleanTrue : kCFBooleanFalse);
}

// What the bundle's Info.plist says of the application; an unreadable list adds nothing.
void addBundleKeys(const Dictionary& info, const std::string& bundle) {
    objc::Owned plist = gnustep::BundleLayout(bundle).ReadInfo();
    auto value = [&](const char* key) {
        objc::Owned name = objc::toNSString(framework::String(key));
        return objc::send<objc::Id>(plist.get(), "objectForKey:", name.get());
    };
    objc::ClassRef text = objc::lookUpClass("NSString");
    if (objc::Id identifier = value("CFBundleIdentifier");
        identifier && objc::send<objc::BOOL>(identifier, "isKindOfClass:", text))
        setText(info, "CFBundleIdentifier", objc::toString(identifier).ToUTF8());
    for (const char* key : {"LSBackgroundOnly", "LSUIElement"})
        if (objc::Id flag = value(key); flag && objc::send<objc::BOOL>(flag, "respondsToSelector:", objc::selector("boolValue")))
            setBoolean(info, key, objc::send<objc::BOOL>(flag, "boolValue"));
}

}  // namespace

extern "C" {

OSErr GetNextProcess(ProcessSerialNumber* psn) {
    return guarded(paramErr, [&]() -> OSErr {
        if (!psn) return paramErr;
        pid_t after = 0;
        if (psn->highLongOfPSN == runningProcess) after = static_cast<pid_t>(psn->lowLongOfPSN);
        else if (psn->highLongOfPSN != kNoProcess || psn->lowLongOfPSN != kNoProcess) return paramErr;
        pid_t next = walk().Next(after);
        if (next == 0) return procNotFound;
        *psn = {runningProcess, static_cast<UInt32>(next)};
        return noErr;
    });
}

OSErr GetCurrentProcess(ProcessSerialNumber* psn) {
    return guarded(paramErr, [&]() -> OSErr {
        if (!psn) return paramErr;
        *psn = {runningProcess, static_cast<UInt32>(getpid())};
        return noErr;
    });
}

OSErr GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid) {
    return guarded(paramErr, [&]() -> OSErr {
        pid_t found = 0;
        if (!pid) return paramErr;
        if (!pidOf(psn, found)) return procNotFound;
        *pid = found;
        return noErr;
    });
}

OSStatus GetProcessForPID(pid_t pid, ProcessSerialNumber* psn) {
    return guarded(paramErr, [&]() -> OSStatus {
        if (!psn) return paramErr;
        if (!isRunning(pid)) return procNotFound;
        *psn = {runningProcess, static_cast<UInt32>(pid)};
        return noErr;
    });
}

OSErr SameProcess(const ProcessSerialNumber* first, const ProcessSerialNumber* second, Boolean* result) {
    return guarded(paramErr, [&]() -> OSErr {
        pid_t a = 0, b = 0;
        if (!first || !second || !result) return paramErr;
        if (!pidOf(first, a) || !pidOf(second, b)) return procNotFound;
        *result = a == b;
        return noErr;
    });
}

OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name) {
    return guarded(paramErr, [&]() -> OSStatus {
        pid_t pid = 0;
        if (!name) return paramErr;
        // The name is read in one look, which itself tells a process that has quit.
        std::optional<std::string> text;
        if (!pidNamed(psn, pid) || !(text = gnustep::RunningProcess(pid).RunningName())) return procNotFound;
        *name = newText(*text);
        return noErr;
    });
}

OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location) {
    return guarded(paramErr, [&]() -> OSStatus {
        pid_t pid = 0;
        if (!location) return paramErr;
        if (!pidOf(psn, pid)) return procNotFound;
        std::string program = gnustep::RunningProcess(pid).Program();
        if (program.empty()) return afpAccessDenied;
        std::string bundle = gnustep::RunningProcess::BundleOf(program);
        carbon::ReferenceTable::Shared().Fill(bundle.empty() ? program : bundle, location);
        return noErr;
    });
}

CFDictionaryRef ProcessInformationCopyDictionary(const ProcessSerialNumber* psn, UInt32) {
    return guarded(nullptr, [&]() -> CFDictionaryRef {
        pid_t pid = 0;
        if (!pidOf(psn, pid)) return nullptr;
        Dictionary info{CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)};
        setNumber(info, "pid", pid);
        pid_t parent = gnustep::RunningProcess(pid).Parent();
        setNumber(info, "ParentPSN", isRunning(parent) ? (SInt64{runningProcess} << 32) | parent : 0);
        setText(info, "CFBundleName", gnustep::RunningProcess(pid).Name());
        setBoolean(info, "IsHiddenAttr", false);
        setBoolean(info, "RequiresCarbon", false);
        std::string program = gnustep::RunningProcess(pid).Program();
        if (!program.empty()) setText(info, "CFBundleExecutable", program);
        if (std::string bundle = gnustep::RunningProcess::BundleOf(program); !bundle.empty()) {
            setText(info, "BundlePath", bundle);
            addBundleKeys(info, bundle);
        }
        if (!isRunning(pid)) return nullptr;  // it quit while it was read
        return info.take();
    });
}

OSErr KillProcess(const ProcessSerialNumber* psn) {
    return guarded(paramErr, [&]() -> OSErr {
        pid_t pid = 0;
        if (!pidOf(psn, pid)) return procNotFound;
        return static_cast<OSErr>(carbon::StatusForErrno(kill(pid, SIGKILL) == 0 ? 0 : errno));
    });
}

OSErr GetFrontProcess(ProcessSerialNumber* psn) {
    return guarded(paramErr, [&]() -> OSErr {
        if (!psn) return paramErr;
        *psn = {kNoProcess, kNoProcess};
        return procNotFound;
    });
}

OSErr SetFrontProcess(const ProcessSerialNumber* psn) { return SetFrontProcessWithOptions(psn, 0); }

OSStatus SetFrontProcessWithOptions(const ProcessSerialNumber* psn, OptionBits) {
    return guarded(paramErr, [&]() -> OSStatus {
        pid_t pid = 0;
        return pidOf(psn, pid) ? noErr : procNotFound;
    });
}

OSErr ShowHideProcess(const ProcessSerialNumber* psn, Boolean) {
    return guarded(paramErr, [&]() -> OSErr {
        pid_t pid = 0;
        return pidOf(psn, pid) ? noErr : procNotFound;
    });
}

Boolean IsProcessVisible(const ProcessSerialNumber* psn) {
    return guarded(false, [&]() -> Boolean {
        pid_t pid = 0;
        return pidOf(psn, pid);
    });
}

}  // extern "C"
