#include "platform/coregraphics/QuartzObject.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Send.h"

namespace coregraphics {

namespace {

// Quartz objects are made and released on any thread.
std::mutex& tableMutex() {
    static auto& mutex = *new std::mutex;
    return mutex;
}

// Kept for the whole run: objects are still released while the process's statics go.
std::unordered_map<objc::Id, std::unique_ptr<QuartzObject>>& states() {
    static auto& table = *new std::unordered_map<objc::Id, std::unique_ptr<QuartzObject>>;
    return table;
}

void releaseState(objc::Id self) {
    std::unique_ptr<QuartzObject> released;
    {
        std::lock_guard lock(tableMutex());
        auto at = states().find(self);
        if (at == states().end()) return;
        released = std::move(at->second);
        states().erase(at);
    }
    released.reset();  // outside the lock: a state may release Quartz objects of its own
}

struct Registered {
    objc::ClassRef cls;
    CFTypeID type;
};

// Built once per type name, so every object of a type shares its class and type id.
Registered registered(const char* typeName) {
    static auto& mutex = *new std::mutex;
    static auto& made = *new std::unordered_map<std::string, Registered>;
    std::lock_guard lock(mutex);
    auto at = made.find(typeName);
    if (at != made.end()) return at->second;
    std::string className = std::string("Corvane") + typeName;
    objc::ClassRef cls = objc::lookUpClass(className.c_str());
    if (!cls) {
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), className.c_str());
        builder.AddDealloc<&releaseState>();
        cls = builder.Register();
    }
    Registered entry{cls, CorvaneCFRegisterType(className.c_str(), typeName)};
    made.emplace(typeName, entry);
    return entry;
}

}  // namespace

CFTypeID QuartzObject::TypeID(const char* typeName) { return registered(typeName).type; }

const void* QuartzObject::Make(const char* typeName, std::unique_ptr<QuartzObject> state) {
    objc::Id object = objc::send<objc::Id>(objc::send<objc::Id>(objc::as_id(registered(typeName).cls), "alloc"), "init");
    std::lock_guard lock(tableMutex());
    states()[object] = std::move(state);
    return object;
}

QuartzObject* QuartzObject::Of(const void* reference) {
    if (!reference) return nullptr;
    std::lock_guard lock(tableMutex());
    auto at = states().find(objc::as_id(reference));
    return at == states().end() ? nullptr : at->second.get();
}

}  // namespace coregraphics
