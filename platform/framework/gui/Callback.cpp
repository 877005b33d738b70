/*
 * Lets native objects call C++ functions and keeps exceptions from crossing into native code. Each
 * ActionTarget files its function in a map under the pointer of its native object, and fire looks
 * it up there when the message arrives.
 */
#include "platform/framework/gui/Callback.h"

#include <cstdio>
#include <unordered_map>

#include "platform/framework/gui/Application.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

// The application's handler may throw as well; Guarded is noexcept, so an exception leaving here
// would end the program.
void ReportUnhandled(const char* where, const std::exception* caught) {
    try {
        Application::HandleUnhandled(where, caught);
    } catch (...) {
        std::fprintf(stderr, "Corvane: an exception escaped %s and its handling\n", where);
    }
}

namespace {

std::unordered_map<objc::Id, std::function<void(objc::Id)>>& targets() {
    static std::unordered_map<objc::Id, std::function<void(objc::Id)>> map;
    return map;
}

void fire(objc::Id self, objc::Sel, objc::Id sender) noexcept {
    Guarded("an action", [&] {
        auto found = targets().find(self);
        if (found == targets().end()) return;  // its owner is gone
        auto handler = found->second;          // a copy: the handler may destroy its owner
        handler(sender);
    });
}

objc::ClassRef targetClass() {
    static objc::ClassRef registered = [] {
        // Class names are global to the Objective-C runtime, so a class already registered under
        // this name is used again.
        if (objc::ClassRef existing = objc::lookUpClass("CorvaneActionTarget")) return existing;
        objc::ClassBuilder builder(native::cls("NSObject"), "CorvaneActionTarget");
        // The type string must match the signature of fire: no result, and one object after self
        // and the selector.
        builder.AddMethod(ActionTarget::Action(), objc::function_cast<objc::Imp>(&fire), "v24@0:8@16");
        return builder.Register();
    }();
    return registered;
}

}  // namespace

objc::Sel ActionTarget::Action() { return objc::selector("fire:"); }

ActionTarget::ActionTarget(std::function<void(objc::Id)> fire)
    : target_(objc::send<objc::Id>(objc::send<objc::Id>(targetClass(), "alloc"), "init")) {
    targets()[target_.get()] = std::move(fire);
}

// The entry goes before target_ is released, so a new native object at the same address cannot
// find the old function.
ActionTarget::~ActionTarget() { targets().erase(target_.get()); }

}  // namespace framework::gui
