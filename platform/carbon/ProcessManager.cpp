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
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

constexpr UInt32 runningProcess = 1;  // the high word of every serial number this layer hands out

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string procPath(pid_t pid, const char* entry) { return "/proc/" + std::to_string(pid) + "/" + entry; }

// A process that runs a program: kernel threads and processes that have quit have no command line.
bool isRunning(pid_t pid) {
    if (pid <= 0) return false;
    int fd = open(procPath(pid, "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char first = 0;
    bool running = read(fd, &first, 1) == 1;
    close(fd);
    return running;
}

bool pidOf(const ProcessSerialNumber* psn, pid_t& pid) {
    if (!psn) return false;
    if (psn->highLongOfPSN == kNoProcess && psn->lowLongOfPSN == kCurrentProcess) pid = getpid();
    else if (psn->highLongOfPSN == runningProcess) pid = static_cast<pid_t>(psn->lowLongOfPSN);
    else return false;
    return isRunning(pid);
}

// Every process id, in ascending order; whether each runs a program is asked only as needed, since
// reading a busy process's command line can take a while.
std::vector<pid_t> processIds() {
    std::vector<pid_t> pids;
    std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
    while (dirent* entry = proc ? readdir(proc.get()) : nullptr) {
        std::string name = entry->d_name;
        if (!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) pids.push_back(std::stoi(name));
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

// The program file; empty when it cannot be read (another user's process).
std::string programOf(pid_t pid) {
    std::vector<char> buffer(4096);
    ssize_t length = readlink(procPath(pid, "exe").c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "";
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// ".../Name.app/Contents/MacOS/program" lies in the bundle ".../Name.app".
std::string bundleOf(const std::string& program) {
    const std::string inside = ".app/Contents/MacOS/";
    std::size_t at = program.rfind(inside);
    return at == std::string::npos ? "" : program.substr(0, at + 4);
}

// Not the kernel's 15-byte name: a program called "Pro Tools" must be found by its whole name.
std::string nameOf(pid_t pid) {
    std::string program = programOf(pid);
    if (std::string bundle = bundleOf(program); !bundle.empty()) return baseName(bundle.substr(0, bundle.size() - 4));
    if (!program.empty()) return baseName(program);
    std::string commandLine = readFile(procPath(pid, "cmdline"));
    return baseName(commandLine.substr(0, commandLine.find('\0')));
}


// The parent's process id, from the fields after the program name in /proc/<pid>/stat; 0 when unknown.
pid_t parentOf(pid_t pid) {
    std::string stat = readFile(procPath(pid, "stat"));
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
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
    std::vector<pid_t> pids = processIds();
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
    std::string text = nameOf(pid);
    if (!isRunning(pid)) return procNotFound;  // it quit while its name was read
    *name = static_cast<CFStringRef>(static_cast<const void*>(objc::toNSString(framework::String(text)).take()));
    return noErr;
}

OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location) {
    pid_t pid = 0;
    if (!location) return paramErr;
    if (!pidOf(psn, pid)) return procNotFound;
    std::string program = programOf(pid);
    if (program.empty()) return afpAccessDenied;
    std::string bundle = bundleOf(program);
    carbon::ReferenceTable::Shared().Fill(bundle.empty() ? program : bundle, location);
    return noErr;
}

CFDictionaryRef ProcessInformationCopyDictionary(const ProcessSerialNumber* psn, UInt32) {
    pid_t pid = 0;
    if (!pidOf(psn, pid)) return nullptr;
    Dictionary info{CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks)};
    setNumber(info, "pid", pid);
    pid_t parent = parentOf(pid);
    setNumber(info, "ParentPSN", isRunning(parent) ? (SInt64{runningProcess} << 32) | parent : 0);
    setText(info, "CFBundleName", nameOf(pid));
    setBoolean(info, "IsHiddenAttr", false);
    setBoolean(info, "RequiresCarbon", false);
    std::string program = programOf(pid);
    if (!program.empty()) setText(info, "CFBundleExecutable", program);
    if (std::string bundle = bundleOf(program); !bundle.empty()) {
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
