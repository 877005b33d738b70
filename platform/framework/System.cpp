#include "platform/framework/System.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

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

// The handles for a platform library name (RTLD_DEFAULT for the linked GNUstep libraries), in the order
// they are searched; empty when it names nothing we have. Carbon is an umbrella: it reaches CoreFoundation.
std::vector<void*> libraryHandles(const String& library) {
    // Kept for the whole run: symbols are still looked up while the process's statics are destroyed.
    static const auto& ours = *new std::map<std::string, std::vector<std::string>>{
        {"carbon.framework", {"libcorvane_carbon.so", "libcorvane_corefoundation.so"}},
        {"corefoundation.framework", {"libcorvane_corefoundation.so"}},
        {"coremedia.framework", {"libcorvane_coremedia.so"}},
        {"opendirectory.framework", {"libcorvane_opendirectory.so"}},
    };
    std::string name = library.CaseFolded();
    if (auto slash = name.find(".framework"); slash != std::string::npos) {
        name = name.substr(0, slash + 10);
        name = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    }
    if (name == "cocoa.framework") return {RTLD_DEFAULT};  // the GNUstep libraries are linked in
    std::vector<void*> handles;
    auto at = ours.find(name);
    if (at == ours.end()) return handles;
    for (const std::string& file : at->second) {
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) handle = dlopen((libraryFolder() + "/" + file).c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (handle) handles.push_back(handle);
    }
    return handles;
}

void* searchedAddress(const std::string& symbol, const String& library) {
    void* address = nullptr;
    for (void* handle : libraryHandles(library))
        if ((address = dlsym(handle, symbol.c_str()))) break;
    // A program that names a library's data symbol holds the one live copy of it (a copy relocation),
    // and the library's own code uses that copy: answer it, not the library's idle original.
    if (address)
        if (void* canonical = dlsym(RTLD_DEFAULT, symbol.c_str())) address = canonical;
    return address;
}

}  // namespace

// Wrappers bind at every call, so a found address is kept: no library is ever unloaded, and one loaded
// later comes after it in the search order, so the answer stays true. A symbol not found is searched anew.
void* SymbolAddress(const String& symbol, const String& library) {
    // Kept for the whole run, like the handles above.
    static auto& mutex = *new std::mutex;
    static auto& found = *new std::map<std::pair<std::string, std::string>, void*>;
    std::pair<std::string, std::string> key{symbol.ToUTF8(), library.ToUTF8()};
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto at = found.find(key); at != found.end()) return at->second;
    }
    // Searched unlocked: loading a library runs its initialisers, which may bind functions themselves.
    void* address = searchedAddress(key.first, library);
    std::lock_guard<std::mutex> lock(mutex);
    if (address) found.emplace(std::move(key), address);
    return address;
}

void* FunctionAddress(const String& function, const String& library) {
    void* address = SymbolAddress(function, library);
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
