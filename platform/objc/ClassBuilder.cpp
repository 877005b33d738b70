/*
 * Wraps the runtime's class-pair calls: the constructor allocates an unregistered class, the Add
 * methods fill it and Register publishes it. class_ is null after a refused allocation and after
 * Register, so the destructor disposes of a pair only while it is unregistered.
 */
#include "platform/objc/ClassBuilder.h"

#include <cstdio>

extern "C" void NSDeallocateObject(objc::Id object);

namespace objc {

namespace detail {

void deallocateObject(Id object) { NSDeallocateObject(object); }

void reportReleaseFailure(Id object, const char* reason) {
    std::fprintf(stderr, "Releasing a %s failed: %s\n", object_getClassName(object), reason);
}

}  // namespace detail

ClassBuilder::ClassBuilder(ClassRef superclass, const char* name)
    : class_(objc_allocateClassPair(superclass, name, 0)) {}

ClassBuilder::~ClassBuilder() {
    if (class_) objc_disposeClassPair(class_);
}

bool ClassBuilder::AddMethod(Sel selector, Imp implementation, const char* types) {
    return class_addMethod(class_, selector, implementation, types);
}

bool ClassBuilder::AddIvar(const char* name, unsigned size, unsigned char alignment, const char* types) {
    return class_addIvar(class_, name, size, alignment, types);
}

bool ClassBuilder::AddProtocol(void* protocol) {
    return class_addProtocol(class_, static_cast<Protocol*>(protocol));
}

ClassRef ClassBuilder::Register() {
    objc_registerClassPair(class_);
    ClassRef registered = class_;
    // Cleared so that the destructor does not dispose of a class the runtime now has registered.
    class_ = nullptr;
    return registered;
}

void* lookUpProtocol(const char* name) { return objc_getProtocol(name); }

}  // namespace objc
