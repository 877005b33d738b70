#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/carbon/Errors.h"
#include "platform/carbon/Processes.h"
#include "platform/carbon/ReferenceTable.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/Owned.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/RunningProcess.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

constexpr UInt32 runningProcess = 1;  // the high word of every serial number this layer hands out

bool isRunning(pid_t pid) { return gnustep::RunningProcess(pid).IsRunning(); }

bool pidOf(const ProcessSerialNumber* psn, pid_t& pid) {
    if (!psn) return false;
    if (psn->highLongOfPSN == kNoProcess && psn->lowLongOfPSN == kCurrentProcess) pid = getpid();
    else if (psn->highLongOfPSN == runningProcess) pid = static_cast<pid_t>(psn->lowLongOfPSN);
    else return false;
    return isRunning(pid);
}

using Dictionary = CoreFoundation::Owned<CFMutableDictionaryRef>;

void setValue(const Dictionary& info, const char* key, CFTypeRef value) {
    CoreFoundation::Owned<CFStringRef> name{CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8)};
    CFDictionarySetValue(info.get(), name.get(), value);
}

void setText(const Dictionary& info, const char* key, const std::string& text) {
    CoreFoundation::Owned<CFStringRef> value{CFStringCreateWithCString(nullptr, text.c_str(), kCFStringEncodingUTF8)};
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
    objc::Owned path = objc::toNSString(framework::String(bundle + "/Contents/Info.plist"));
    objc::Owned plist = objc::retained(
        objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithContentsOfFile:", path.get()));
    if (!plist.get()) return;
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
    if (!psn) return paramErr;
    pid_t after = 0;
    if (psn->highLongOfPSN == runningProcess) after = static_cast<pid_t>(psn->lowLongOfPSN);
    else if (psn->highLongOfPSN != kNoProcess || psn->lowLongOfPSN != kNoProcess) return paramErr;
    std::vector<pid_t> pids = gnustep::RunningProcess::AllIds();
    for (auto next = std::upper_bound(pids.begin(), pids.end(), after); next != pids.end(); ++next) {
        if (!isRunning(*next)) continue;
        *psn = {runningProcess, static_cast<UInt32>(*next)};
        return noErr;
    }
    return procNotFound;
}

OSErr GetCurrentProcess(ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    *psn = {runningProcess, static_cast<UInt32>(getpid())};
    return noErr;
}

OSErr GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid) {
    pid_t found = 0;
    if (!pid) return paramErr;
    if (!pidOf(psn, found)) return procNotFound;
    *pid = found;
    return noErr;
}

OSStatus GetProcessForPID(pid_t pid, ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    if (!isRunning(pid)) return procNotFound;
    *psn = {runningProcess, static_cast<UInt32>(pid)};
    return noErr;
}

OSErr SameProcess(const ProcessSerialNumber* first, const ProcessSerialNumber* second, Boolean* result) {
    pid_t a = 0, b = 0;
    if (!first || !second || !result) return paramErr;
    if (!pidOf(first, a) || !pidOf(second, b)) return procNotFound;
    *result = a == b;
    return noErr;
}

OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name) {
    pid_t pid = 0;
    if (!name) return paramErr;
    if (!pidOf(psn, pid)) return procNotFound;
    std::string text = gnustep::RunningProcess(pid).Name();
    if (!isRunning(pid)) return procNotFound;  // it quit while its name was read
    *name = static_cast<CFStringRef>(static_cast<const void*>(objc::toNSString(framework::String(text)).take()));
    return noErr;
}

OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location) {
    pid_t pid = 0;
    if (!location) return paramErr;
    if (!pidOf(psn, pid)) return procNotFound;
    std::string program = gnustep::RunningProcess(pid).Program();
    if (program.empty()) return afpAccessDenied;
    std::string bundle = gnustep::RunningProcess::BundleOf(program);
    carbon::ReferenceTable::Shared().Fill(bundle.empty() ? program : bundle, location);
    return noErr;
}

CFDictionaryRef ProcessInformationCopyDictionary(const ProcessSerialNumber* psn, UInt32) {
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
}

OSErr KillProcess(const ProcessSerialNumber* psn) {
    pid_t pid = 0;
    if (!pidOf(psn, pid)) return procNotFound;
    return static_cast<OSErr>(carbon::StatusForErrno(kill(pid, SIGKILL) == 0 ? 0 : errno));
}

OSErr GetFrontProcess(ProcessSerialNumber* psn) {
    if (!psn) return paramErr;
    *psn = {kNoProcess, kNoProcess};
    return procNotFound;
}

OSErr SetFrontProcess(const ProcessSerialNumber* psn) { return SetFrontProcessWithOptions(psn, 0); }

OSStatus SetFrontProcessWithOptions(const ProcessSerialNumber* psn, OptionBits) {
    pid_t pid = 0;
    return pidOf(psn, pid) ? noErr : procNotFound;
}

OSErr ShowHideProcess(const ProcessSerialNumber* psn, Boolean) {
    pid_t pid = 0;
    return pidOf(psn, pid) ? noErr : procNotFound;
}

Boolean IsProcessVisible(const ProcessSerialNumber* psn) {
    pid_t pid = 0;
    return pidOf(psn, pid);
}

}  // extern "C"
