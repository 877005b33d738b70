/*
 * Looks up native classes by name and picks a wrapper for a native object from its class.
 * ClassNameChain lists the names from the object's own class up to the root; the inheritance test
 * searches that list, and NSObjectFromID walks it in order, so the nearest registered ancestor
 * decides the wrapper.
 */
#include "wrappers/core/CocoaClasses.h"

#include <algorithm>

#include "platform/framework/Scheduler.h"
#include "platform/objc/Classes.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

objc::ClassRef NSClassFromString(const framework::String& className) {
    return objc::lookUpClass(className.ToUTF8().c_str());
}

std::vector<framework::String> ClassNameChain(objc::Id id) {
    std::vector<framework::String> names;
    for (objc::ClassRef cls = objc::classOf(id); cls; cls = objc::superclassOf(cls)) {
        names.emplace_back(objc::className(cls));
        framework::YieldToScheduler();
    }
    return names;
}

bool InheritsFromClass(objc::Id id, const framework::String& className) {
    auto names = ClassNameChain(id);
    return std::find(names.begin(), names.end(), className) != names.end();
}

NSRange NSMakeRange(uint32_t location, uint32_t length) { return {location, length}; }

framework::Ref<NSObject> NSObjectFromID(objc::Id id, bool hasOwnership, bool excludeNSObject) {
    for (const framework::String& name : ClassNameChain(id)) {
        std::string native = name.ToUTF8();
        // Tested before the registry, so with excludeNSObject an object that has no closer wrapper
        // gives nil instead of a plain NSObject.
        if (native == "NSObject" && excludeNSObject) return nullptr;
        if (WrapperRegistry::Maker make = WrapperRegistry::Find(native)) {
            framework::Ref<NSObject> wrapper = make();
            wrapper->Constructor(id, hasOwnership);
            return wrapper;
        }
        framework::YieldToScheduler();
    }
    return nullptr;
}

}  // namespace Cocoa
