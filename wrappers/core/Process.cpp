/*
 * Wraps the Carbon Process Manager: a Process holds a serial number, and its members pass that
 * number to functions looked up by name. ProcessList and IsBundleRunning walk the system's list
 * through NextProcess, starting from a Process that names none. Name, PID and Visible ask the
 * system again at each read, while the bundle, file and flag members share one information
 * dictionary that procInformation fetches and keeps. Errors from the system mostly turn into nil,
 * 0 or False, but an information entry of an unexpected type raises IllegalCastException.
 */
#include "wrappers/core/Process.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/MemoryBlock.h"
#include "platform/framework/Scheduler.h"
#include "platform/framework/System.h"
#include "wrappers/core/FSRef.h"
#include "wrappers/core/FileManager.h"
#include "wrappers/corefoundation/CFBoolean.h"
#include "wrappers/corefoundation/CFNumber.h"
#include "wrappers/corefoundation/CFString.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace ProcessManager {

namespace {

// Every Process Manager function is bound by name at the call.
template <typename Signature>
Signature* carbon(const char* name) {
    // The signature comes from the declared function through decltype at the call site, so the
    // compiler still checks the arguments although the address is found by name at run time.
    return framework::System::BindFunction<Signature>(name, "Carbon.framework");
}

template <typename Wanted>
framework::Ref<Wanted> castTo(const framework::Ref<CoreFoundation::CFType>& value) {
    // A nil value passes through as nil, which leaves the default to the caller; a value of the
    // wrong type raises instead of being taken for a missing one.
    auto cast = std::dynamic_pointer_cast<Wanted>(value);
    if (value && !cast) throw framework::IllegalCastException("The process information holds another type");
    return cast;
}

}  // namespace

std::vector<framework::Ref<Process>> Process::ProcessList() {
    std::vector<framework::Ref<Process>> processes;
    // The empty Process holds (kNoProcess, kNoProcess), from which GetNextProcess starts the list.
    // The assignment is also the loop test: nil from NextProcess ends the walk.
    for (auto cursor = framework::New<Process>(); (cursor = cursor->NextProcess());) {
        processes.push_back(cursor);
        framework::YieldToScheduler();
    }
    return processes;
}

framework::Ref<Process> Process::CurrentProcess() {
    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    if (carbon<decltype(GetCurrentProcess)>("GetCurrentProcess")(&psn) != noErr) return nullptr;
    return framework::New<Process>(psn);
}

framework::Ref<Process> Process::FrontProcess() {
    ProcessSerialNumber psn{kNoProcess, kNoProcess};
    // The result code is not looked at, so the answer is a Process even on failure; if the call
    // wrote nothing, it holds (kNoProcess, kNoProcess).
    carbon<decltype(GetFrontProcess)>("GetFrontProcess")(&psn);
    return framework::New<Process>(psn);
}

void Process::FrontProcess(const framework::Ref<Process>& process, bool frontWindowOnly) {
    if (!process) return;
    ProcessSerialNumber psn = process->PSN();
    carbon<decltype(SetFrontProcessWithOptions)>("SetFrontProcessWithOptions")(
        &psn, frontWindowOnly ? kSetFrontProcessFrontWindowOnly : 0);
}

bool Process::IsBundleRunning(const framework::String& bundleID) {
    bool found = false;
    // found is tested before the cursor moves, so a match ends the walk without another system
    // call. NextProcess makes a new Process for each step, and with it a freshly fetched
    // information dictionary.
    for (auto cursor = framework::New<Process>(); !found && (cursor = cursor->NextProcess());) {
        found = cursor->BundleID() == bundleID;
        framework::YieldToScheduler();
    }
    return found;
}

framework::Ref<framework::FolderItem> Process::BundleLocation() const {
    auto ref = framework::New<FileManager::FSRef>();
    // The native call writes straight into the memory held by ref, so ref has to stay alive until
    // the folder item has been made from it.
    auto* bytes = reinterpret_cast<::FSRef*>(ref->Operator_Convert()->Data());
    if (carbon<decltype(GetProcessBundleLocation)>("GetProcessBundleLocation")(&mPSN, bytes) != noErr) return nullptr;
    return FileManager::FolderItemFromFSRef(ref);
}

bool Process::Equals(const framework::Ref<Process>& other) const {
    if (!other) return false;
    ProcessSerialNumber theirs = other->PSN();
    // Starts as false so that a call that fails without writing an answer counts as a different
    // process.
    Boolean same = false;
    carbon<decltype(SameProcess)>("SameProcess")(&mPSN, &theirs, &same);
    return same;
}

void Process::Kill() const { carbon<decltype(KillProcess)>("KillProcess")(&mPSN); }

framework::Ref<Process> Process::NextProcess() const {
    // GetNextProcess takes the current number and overwrites it with the following one; working on
    // a copy leaves mPSN unchanged.
    ProcessSerialNumber next = mPSN;
    if (carbon<decltype(GetNextProcess)>("GetNextProcess")(&next) != noErr) return nullptr;
    return framework::New<Process>(next);
}

framework::Ref<Process> Process::ParentProcess() {
    framework::Ref<CoreFoundation::CFDictionary> information = procInformation();
    if (!information) return nullptr;
    auto number = castTo<CoreFoundation::CFNumber>(
        information->Lookup(CoreFoundation::NewCFString("ParentPSN"), CoreFoundation::NewCFNumber(0)));
    // The serial number is stored high word first: read it back through a big-endian block.
    framework::MemoryBlock block(8);
    // The byte order must be set before the write and kept for the reads. The value
    // 0x0000000100000002 is stored as 00 00 00 01 00 00 00 02, so offset 0 gives the high word 1
    // and offset 4 the low word 2; in little-endian order the two would change places.
    block.LittleEndian = false;
    block.SetUInt64Value(0, static_cast<uint64_t>(number ? number->Int64Value() : 0));
    ProcessSerialNumber parent{block.UInt32Value(0), block.UInt32Value(4)};
    // A missing ParentPSN entry falls back to 0 above and so ends here as nil. The low word alone
    // decides.
    return parent.lowLongOfPSN == 0 ? nullptr : framework::New<Process>(parent);
}

framework::String Process::Name() const {
    CFStringRef name = nullptr;
    carbon<decltype(CopyProcessName)>("CopyProcessName")(&mPSN, &name);
    // A copied string: the holder takes it over and gives it back once it has been read.
    CoreFoundation::CFString owned(name, true);
    return owned.StringValue();
}

int32_t Process::PID() const {
    pid_t pid = 0;
    if (carbon<decltype(GetProcessPID)>("GetProcessPID")(&mPSN, &pid) != noErr) return 0;
    return pid;
}

bool Process::Visible() const { return carbon<decltype(IsProcessVisible)>("IsProcessVisible")(&mPSN); }

void Process::Visible(bool visible) const {
    carbon<decltype(ShowHideProcess)>("ShowHideProcess")(&mPSN, visible);
}

framework::Ref<CoreFoundation::CFDictionary> Process::procInformation() {
    if (mprocInformation) return mprocInformation;
    CFDictionaryRef information = carbon<decltype(ProcessInformationCopyDictionary)>(
        "ProcessInformationCopyDictionary")(&mPSN, kProcessDictionaryIncludeAllInformationMask);
    // A Copy function hands its caller a reference; true passes it to the wrapper, which would
    // otherwise retain a second one and leak the dictionary. A null result is not stored, so the
    // next read tries again.
    if (information) mprocInformation = framework::New<CoreFoundation::CFDictionary>(information, true);
    return mprocInformation;
}

framework::String Process::informationText(const char* key) {
    framework::Ref<CoreFoundation::CFDictionary> information = procInformation();
    if (!information) return "";
    // The default passed to Lookup covers a missing key, so castTo raises just for an entry that
    // is present but is no string.
    auto text = castTo<CoreFoundation::CFString>(information->Lookup(
        CoreFoundation::NewCFString(key), CoreFoundation::NewCFString("")));
    return text ? text->StringValue() : "";
}

bool Process::informationFlag(const char* key) {
    framework::Ref<CoreFoundation::CFDictionary> information = procInformation();
    if (!information) return false;
    // A flag stored as a number or a string raises here and is not read as False.
    auto flag = castTo<CoreFoundation::CFBoolean>(
        information->Lookup(CoreFoundation::NewCFString(key), CoreFoundation::CFBoolean::GetFalse()));
    return flag && flag->BooleanValue();
}

framework::String Process::BundleID() { return informationText("CFBundleIdentifier"); }
framework::String Process::FileCreator() { return informationText("FileCreator"); }
framework::String Process::FileType() { return informationText("FileType"); }
bool Process::IsBackgroundProcess() { return informationFlag("LSBackgroundOnly"); }
// Comes from the kept dictionary and so shows the state at the first fetch; Visible asks the
// system for the current one.
bool Process::IsHidden() { return informationFlag("IsHiddenAttr"); }
bool Process::IsUIElement() { return informationFlag("LSUIElement"); }
bool Process::RequiresCarbon() { return informationFlag("RequiresCarbon"); }

}  // namespace ProcessManager
