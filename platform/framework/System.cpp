#include "platform/framework/System.h"

#include <dlfcn.h>

#include <map>
#include <string>

#include "platform/framework/FrameworkExceptions.h"

namespace framework::System {

namespace {

Version emulated{10, 10, 0};
uint32_t generation = 0;

// The folder of this library: Corvane's platform libraries are built beside it.
std::string libraryFolder() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&libraryFolder), &info);
    std::string path = info.dli_fname ? info.dli_fname : "";
    auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The handle for a platform library name (RTLD_DEFAULT for the linked GNUstep libraries); false when it
// names nothing we have.
bool libraryHandle(const String& library, void*& handle) {
    static const std::map<std::string, std::string> ours = {
        {"carbon.framework", "libcorvane_carbon.so"},
        {"corefoundation.framework", "libcorvane_corefoundation.so"},
        {"coremedia.framework", "libcorvane_coremedia.so"},
    };
    std::string name = library.CaseFolded();
    if (auto slash = name.find(".framework"); slash != std::string::npos) {
        name = name.substr(0, slash + 10);
        name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    }
    if (name == "cocoa.framework") {
        handle = RTLD_DEFAULT;  // the GNUstep libraries are linked in
        return true;
    }
    auto at = ours.find(name);
    if (at == ours.end()) return false;
    handle = dlopen(at->second.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle) handle = dlopen((libraryFolder() + "/" + at->second).c_str(), RTLD_NOW | RTLD_GLOBAL);
    return handle != nullptr;
}

}  // namespace

void* FunctionAddress(const String& function, const String& library) {
    void* handle = nullptr;
    void* address = libraryHandle(library, handle) ? dlsym(handle, function.ToUTF8().c_str()) : nullptr;
    if (!address) throw FunctionNotFoundException("Could not find " + function + " in " + library);
    return address;
}

bool IsFunctionAvailable(const String& function, const String& library) {
    try {
        FunctionAddress(function, library);
        return true;
    } catch (const FunctionNotFoundException&) {
        return false;
    }
}

bool Gestalt(const String& selector, int32_t& result) {
    if (selector == String("sys1")) result = emulated.Major;
    else if (selector == String("sys2")) result = emulated.Minor;
    else if (selector == String("sys3")) result = emulated.Patch;
    else return false;
    return true;
}

Version EmulatedVersion() { return emulated; }
uint32_t EmulatedVersionGeneration() { return generation; }

void SetEmulatedVersionForTesting(int32_t major, int32_t minor, int32_t patch) {
    emulated = {major, minor, patch};
    ++generation;
}

}  // namespace framework::System
