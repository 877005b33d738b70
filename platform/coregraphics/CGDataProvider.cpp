#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

#include "platform/coregraphics/DataProvider.h"

using coregraphics::DataProvider;

namespace {

// The whole contents of a regular file as new data; nil when it cannot be read.
CoreFoundation::Owned<CFDataRef> readFile(const char* path) {
    int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return {};
    struct stat info {};
    std::vector<uint8_t> bytes;
    bool read = fstat(file, &info) == 0 && S_ISREG(info.st_mode);
    if (read) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (read && done < bytes.size()) {
            ssize_t got = ::read(file, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            read = got > 0;
            if (read) done += static_cast<std::size_t>(got);
        }
    }
    close(file);
    if (!read) return {};
    return CoreFoundation::Owned<CFDataRef>(CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size())));
}

}  // namespace

extern "C" {

CGDataProviderRef CGDataProviderCreateWithCFData(CFDataRef data) {
    if (!data) return nullptr;
    CoreFoundation::Owned<CFDataRef> held(static_cast<CFDataRef>(CFRetain(data)));
    return coregraphics::make<CGDataProviderRef, DataProvider>(std::move(held));
}

// Only file URLs name bytes here; the file is read whole when the provider is made.
CGDataProviderRef CGDataProviderCreateWithURL(CFURLRef url) {
    uint8_t path[PATH_MAX];
    if (!url || !CFURLGetFileSystemRepresentation(url, 1, path, sizeof path)) return nullptr;
    CoreFoundation::Owned<CFDataRef> bytes = readFile(reinterpret_cast<const char*>(path));
    return bytes.get() ? coregraphics::make<CGDataProviderRef, DataProvider>(std::move(bytes)) : nullptr;
}

// A new buffer of the bytes, so that the caller's copy is held by its reference alone.
CFDataRef CGDataProviderCopyData(CGDataProviderRef provider) {
    const DataProvider* state = coregraphics::stateOf<DataProvider>(provider);
    if (!state) return nullptr;
    return CFDataCreate(nullptr, CFDataGetBytePtr(state->Data()), CFDataGetLength(state->Data()));
}

}  // extern "C"
