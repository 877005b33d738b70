// Reading a 64 MiB file in 64 KiB pieces through the file-handle wrapper, against the same message sent
// directly: the wrapper should cost at most a fifth more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/bundles/NSFileHandle.h"
#include "wrappers/cocoa/collections/NSData.h"

namespace {

constexpr uint32_t kPiece = 64 * 1024;
constexpr std::size_t kFile = 64u * 1024 * 1024;

const std::string& bigFile() {
    static const std::string path = [] {
        std::string name = "/tmp/corvane-filehandle-bench.bin";
        std::vector<char> piece(kPiece, 'x');
        if (FILE* file = std::fopen(name.c_str(), "wb")) {
            for (std::size_t written = 0; written < kFile; written += kPiece) std::fwrite(piece.data(), 1, kPiece, file);
            std::fclose(file);
        }
        return name;
    }();
    return path;
}

void WrapperRead(benchmark::State& state) {
    for (auto _ : state) {
        objc::AutoreleasePool pool;
        auto handle = Cocoa::NSFileHandle::NewReadHandle(bigFile());
        while (handle->Read(static_cast<int32_t>(kPiece))->Length() > 0) {
        }
        handle->Close();
    }
}

void readDirectly() {
    objc::AutoreleasePool pool;
    objc::Owned path = objc::toNSString(bigFile());
    objc::Id handle = objc::send<objc::Id>(objc::lookUpClass("NSFileHandle"), "fileHandleForReadingAtPath:", path.get());
    while (objc::send<objc::NSUInteger>(objc::send<objc::Id>(handle, "readDataOfLength:", kPiece), "length") > 0) {
    }
    objc::send(handle, "closeFile");
}

void DirectRead(benchmark::State& state) {
    for (auto _ : state) readDirectly();
}

}  // namespace

BENCHMARK(WrapperRead)->Unit(benchmark::kMillisecond);
BENCHMARK(DirectRead)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    readDirectly();  // the file is written and the first, slow pass over it made before the clocks run
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(bigFile().c_str());
    return 0;
}
