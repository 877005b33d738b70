#include <cstdio>

#include "platform/objc/AutoreleasePool.h"
#include "wrappers/core/SystemVersion.h"

// The application's window and its services are not built yet; the program starts its run time and
// reports the platform version it runs on.
int main() {
    objc::AutoreleasePool pool;
    std::printf("Corvane: running on macOS %d\n", SystemVersion::Number());
    return 0;
}
