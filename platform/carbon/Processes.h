#pragma once
// The Process Manager over /proc. A process serial number is (1, pid); (0, 0) names no process and
// (0, 2) the calling process. The listing holds the processes that run a program: kernel threads and
// processes that have quit (zombies) are left out.
#include <sys/types.h>

#include "platform/carbon/Files.h"

extern "C" {

struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};

enum { kNoProcess = 0, kSystemProcess = 1, kCurrentProcess = 2 };
enum { kSetFrontProcessFrontWindowOnly = 1 };

// The process after psn in ascending pid order; (0, 0) starts the listing. procNotFound at the end.
// A walk meets the processes that ran when it began and still run when it reaches them.
OSErr GetNextProcess(ProcessSerialNumber* psn);
OSErr GetCurrentProcess(ProcessSerialNumber* psn);
OSErr GetProcessPID(const ProcessSerialNumber* psn, pid_t* pid);
OSStatus GetProcessForPID(pid_t pid, ProcessSerialNumber* psn);
OSErr SameProcess(const ProcessSerialNumber* first, const ProcessSerialNumber* second, Boolean* result);
// The name a user sees: the application bundle's name (without ".app") when the program lies in one,
// else the program file's name, else the first word of its command line. A new NSString the caller
// releases; *name stays null on an error.
OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name);
// The application bundle that holds the program, else the program file itself.
OSStatus GetProcessBundleLocation(const ProcessSerialNumber* psn, FSRef* location);
// What the layer knows of a running process, as a new CF dictionary the caller releases; null for a
// process that is not running. Every kind of information is given whatever the mask asks: "pid",
// "ParentPSN" (the parent's serial number, high word first, as a 64-bit number; 0 when the parent is no
// listed process), "CFBundleName" (the name CopyProcessName gives), "CFBundleExecutable" (the program
// file, when it can be read), "IsHiddenAttr" and "RequiresCarbon" (always false on Linux), and for a
// program inside an application bundle "BundlePath" and, from the bundle's Info.plist, its
// "CFBundleIdentifier", "LSBackgroundOnly" and "LSUIElement".
enum : UInt32 { kProcessDictionaryIncludeAllInformationMask = 0xFFFFFFFFu };
CFDictionaryRef ProcessInformationCopyDictionary(const ProcessSerialNumber* psn, UInt32 infoToReturn);
// Ends the process at once (SIGKILL).
OSErr KillProcess(const ProcessSerialNumber* psn);

// Linux has no front process nor hidden processes: GetFrontProcess answers procNotFound with (0, 0);
// SetFrontProcess, SetFrontProcessWithOptions and ShowHideProcess change nothing and answer noErr for
// a running process; IsProcessVisible is true for every running process. All answer procNotFound for a
// process that is not running.
OSErr GetFrontProcess(ProcessSerialNumber* psn);
OSErr SetFrontProcess(const ProcessSerialNumber* psn);
OSStatus SetFrontProcessWithOptions(const ProcessSerialNumber* psn, OptionBits options);
OSErr ShowHideProcess(const ProcessSerialNumber* psn, Boolean visible);
Boolean IsProcessVisible(const ProcessSerialNumber* psn);

}  // extern "C"
