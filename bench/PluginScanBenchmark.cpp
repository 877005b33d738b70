// The whole "Scan Plugins" handler over 2,000 bundles, half with XML and half with binary Info.plists,
// against a baseline that walks the same folders and reads each Info.plist straight with
// NSPropertyListSerialization. The handler's road goes through XML text on purpose; it should cost at
// most three times the baseline. Run under a display (scripts/xvfb-session), from a build of every target:
// the road binds functions by name from the platform libraries, and a missing one is searched for anew
// at every call.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/App.h"
#include "app/MainMenuBar.h"
#include "app/mainwindow.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/SpecialFolder.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace fs = std::filesystem;

namespace {

constexpr int kBundlesPerFolder = 500;

const char* const kFolders[][2] = {{"Digidesign/Plug-Ins", ".dpm"},
                                   {"Digidesign/Plug-Ins (Unused)", ".dpm"},
                                   {"Avid/Audio/Plug-Ins", ".aaxplugin"},
                                   {"Avid/Audio/Plug-Ins (Unused)", ".aaxplugin"}};

objc::Id versionDictionary(const std::string& version) {
    objc::Owned key = objc::toNSString("CFBundleShortVersionString"), value = objc::toNSString(version);
    objc::Id keys[] = {key.get()};
    objc::Id values[] = {value.get()};
    return objc::send<objc::Id>(objc::lookUpClass("NSDictionary"), "dictionaryWithObjects:forKeys:count:", values,
                                keys, objc::NSUInteger{1});
}

void writePlist(const fs::path& file, const std::string& version, objc::NSUInteger format) {
    objc::Id error = nullptr;
    objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                         "dataWithPropertyList:format:options:error:", versionDictionary(version),
                                         format, objc::NSUInteger{0}, &error);
    std::ofstream(file, std::ios::binary)
        .write(objc::send<const char*>(data, "bytes"), static_cast<std::streamsize>(objc::send<objc::NSUInteger>(data, "length")));
}

// The four plug-in folders under a machine root of their own, half the bundles XML, half binary.
struct Fixture {
    fs::path root = fs::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid()));
    fs::path shared = root / "Library" / "Application Support";
    Fixture() {
        objc::AutoreleasePool pool;
        for (auto& [folder, extension] : kFolders) {
            for (int n = 0; n < kBundlesPerFolder; ++n) {
                fs::path contents = shared / folder / ("Plugin" + std::to_string(n) + extension) / "Contents";
                fs::create_directories(contents);
                writePlist(contents / "Info.plist", "1.2." + std::to_string(n), n % 2 ? 200 : 100);
            }
        }
        framework::SpecialFolder::SetRootsForTesting(std::getenv("HOME"), root.string(), "");
    }
    ~Fixture() { fs::remove_all(root); }
};

Fixture& fixture() {
    static Fixture shared;
    return shared;
}

void ScanPluginsHandler(benchmark::State& state) {
    fixture();
    objc::AutoreleasePool pool;
    App app;
    auto window = mainwindow::mainwindow::implicitinstance();
    window->Show();
    window->scanrtasplugins()->SetValue(true);
    window->scanaaxplugins()->SetValue(true);
    for (auto _ : state) {
        objc::AutoreleasePool perScan;
        window->scanpluginsbutton()->Push();
        window->oslabel()->DeleteAllRows();
    }
    state.counters["rows"] = window->pluginlist()->RowCount();
}

void DirectNSPropertyListRead(benchmark::State& state) {
    const fs::path shared = fixture().shared;
    objc::AutoreleasePool pool;
    objc::Owned key = objc::toNSString("CFBundleShortVersionString");
    for (auto _ : state) {
        objc::AutoreleasePool perScan;
        int versions = 0;
        for (auto& [folder, extension] : kFolders) {
            for (auto it = fs::recursive_directory_iterator(shared / folder); it != fs::recursive_directory_iterator(); ++it) {
                if (it->path().extension() != extension) continue;
                it.disable_recursion_pending();  // a bundle's contents are not searched
                objc::Owned path = objc::toNSString((it->path() / "Contents" / "Info.plist").string());
                objc::Id data = objc::send<objc::Id>(objc::lookUpClass("NSData"), "dataWithContentsOfFile:", path.get());
                objc::Id error = nullptr;
                objc::Id plist = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                                      "propertyListWithData:options:format:error:", data,
                                                      objc::NSUInteger{0}, static_cast<void*>(nullptr), &error);
                versions += objc::send<objc::Id>(plist, "objectForKey:", key.get()) != nullptr;
            }
        }
        benchmark::DoNotOptimize(versions);
    }
}

BENCHMARK(ScanPluginsHandler)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectNSPropertyListRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
