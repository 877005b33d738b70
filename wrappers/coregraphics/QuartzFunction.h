#pragma once
#include "platform/framework/System.h"

namespace CoreGraphics {

// A Quartz function bound by its symbol name from "Carbon.framework" at the call; FunctionNotFoundException
// naming the function and the library when it is missing.
template <typename F>
F* QuartzFunction(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}

}  // namespace CoreGraphics
