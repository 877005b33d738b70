#pragma once
#include <cstdint>
#include <vector>

#include "platform/carbon/Processes.h"
#include "platform/framework/FolderItem.h"
#include "wrappers/corefoundation/CFDictionary.h"

namespace ProcessManager {

using ProcessSerialNumber = ::ProcessSerialNumber;

// One running process as the Carbon Process Manager names it, by its serial number. A process that
// has quit is no error: its members answer "", 0, False or nil.
class Process : public framework::Object {
public:
    Process() = default;  // names no process: (0, 0)
    explicit Process(ProcessSerialNumber psn) : mPSN(psn) {}

    // Every running process, in the Process Manager's order.
    static std::vector<framework::Ref<Process>> ProcessList();
    static framework::Ref<Process> CurrentProcess();  // nil when the Process Manager reports an error
    static framework::Ref<Process> FrontProcess();    // whatever the Process Manager reported
    static void FrontProcess(const framework::Ref<Process>& process, bool frontWindowOnly);
    static bool IsBundleRunning(const framework::String& bundleID);

    virtual framework::Ref<framework::FolderItem> BundleLocation() const;
    virtual bool Equals(const framework::Ref<Process>& other) const;
    virtual void Kill() const;
    virtual framework::Ref<Process> NextProcess() const;  // nil at the end of the list
    virtual framework::Ref<Process> ParentProcess();

    // Asked of the Process Manager at every read.
    framework::String Name() const;
    int32_t PID() const;
    ProcessSerialNumber PSN() const { return mPSN; }
    bool Visible() const;
    void Visible(bool visible) const;

    // The information dictionary, fetched on the first read and then kept; nil (and fetched again next
    // time) while the process gives none.
    framework::Ref<CoreFoundation::CFDictionary> procInformation();
    framework::String BundleID();
    framework::String FileCreator();
    framework::String FileType();
    bool IsBackgroundProcess();
    bool IsHidden();
    bool IsUIElement();
    bool RequiresCarbon();

    framework::String ClassName() const override { return "ProcessManager.Process"; }

private:
    framework::String informationText(const char* key);
    bool informationFlag(const char* key);

    ProcessSerialNumber mPSN{kNoProcess, kNoProcess};
    framework::Ref<CoreFoundation::CFDictionary> mprocInformation;
};

}  // namespace ProcessManager
