#pragma once
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/objc/Runtime.h"

namespace gnustep {

// A method GNUstep answers wrongly: its own implementation, kept to be called where it is right.
struct Original {
    objc::Imp imp = nullptr;

    template <typename R, typename... Args>
    R call(objc::Id self, objc::Sel selector, Args... args) const {
        return objc::function_cast<R (*)(objc::Id, objc::Sel, Args...)>(imp)(self, selector, args...);
    }
};

// Puts the replacement in place of the class's method (inherited or its own) and answers what was there.
Original replace(objc::ClassRef cls, const char* selector, objc::Imp replacement);
// What each member of a cluster ran before a replacement, for a method its members implement differently.
// Made at load and never freed: GNUstep's own exit handlers still send the method once this library's
// objects are gone.
struct MemberOriginals {
    const std::vector<std::pair<objc::ClassRef, objc::Imp>>* imps = nullptr;  // sorted by class
    // The class's, or that of the nearest member above it (a class made after the replacement).
    Original of(objc::ClassRef cls) const;
};
// The same on the class and on every subclass the runtime knows, for a cluster whose concrete classes are
// what real objects are: this runtime keeps a copy of an inherited method in a messaged subclass's dispatch
// table and does not always renew it when the superclass's method is replaced, so those objects would go on
// running the old one. Each member gets the replacement as its own method, under the class's type encoding
// or, for a method the class lacks, the one given. Answers the class's implementation, and each member's in
// `originals` when given.
Original replaceInCluster(objc::ClassRef cls, const char* selector, objc::Imp replacement,
                          const char* types = nullptr, MemberOriginals* originals = nullptr);
// Puts the implementation in place, whether the class had the method or not, under the given type
// encoding, and answers what was there.
Original put(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types);
// For a class no message has reached yet, as at load: puts the replacement into the class's own method
// entry. This runtime's method_setImplementation also writes it into the dispatch table that every class
// not yet messaged shares, which would hand it to all of them. Answers what was there (nothing when the
// class has no such method of its own, and then nothing is put).
Original replaceBeforeFirstUse(objc::ClassRef cls, const char* selector, objc::Imp replacement);
// Adds a method the class lacks; types is the method's type encoding.
void add(objc::ClassRef cls, const char* selector, objc::Imp implementation, const char* types);
objc::ClassRef metaclassOf(const char* name);

// An instance variable of a GNUstep object, for state its class gives no method for.
template <typename T>
T& instanceVariable(objc::Id object, const char* name) {
    Ivar ivar = class_getInstanceVariable(object_getClass(object), name);
    if (!ivar) throw std::logic_error(std::string("No instance variable ") + name);
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + ivar_getOffset(ivar));
}

// The platform answers a failure with its default: no exception leaves a native call.
template <typename R, typename Body>
R guarded(const char* name, R fallback, Body body) noexcept {
    try {
        return body();
    } catch (const std::exception& caught) {
        std::fprintf(stderr, "%s: %s\n", name, caught.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unknown exception\n", name);
    }
    return fallback;
}

}  // namespace gnustep
