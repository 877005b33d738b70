/*
 * Opens the library at the first symbol request; a failed open is not tried again, and later
 * requests answer nullptr.
 */
#include "platform/framework/LibraryOnDemand.h"

#include <dlfcn.h>

namespace framework {

void* LibraryOnDemand::Symbol(const char* name) {
    std::call_once(opened_, [this] { handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL); });
    return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace framework
