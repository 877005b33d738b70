#pragma once
#include <exception>

#include "platform/objc/Classes.h"
#include "platform/objc/Runtime.h"

namespace objc {

namespace detail {
void deallocateObject(Id object);
void reportReleaseFailure(Id object, const char* reason);

// The dealloc of a class whose native state lives outside its objects: the state goes first, then the
// object. Nothing unwinds into the runtime.
template <void (*Release)(Id)>
void deallocAfter(Id self, Sel) noexcept {
    try {
        Release(self);
    } catch (const std::exception& e) {
        reportReleaseFailure(self, e.what());
    } catch (...) {
        reportReleaseFailure(self, "an unknown exception");
    }
    deallocateObject(self);
}
}  // namespace detail

// Builds an Objective-C class at run time. Methods and protocols are added before the class is
// registered, so a build that fails part-way disposes of the class and leaves its name free.
class ClassBuilder {
public:
    ClassBuilder(ClassRef superclass, const char* name);   // Valid() is false when the name is taken
    ~ClassBuilder();
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

    bool Valid() const { return class_ != nullptr; }
    bool AddMethod(Sel selector, Imp implementation, const char* types);
    bool AddIvar(const char* name, unsigned size, unsigned char alignment, const char* types);
    // False when the class refuses the protocol.
    bool AddProtocol(void* protocol);
    // A dealloc that runs Release for the object, then frees it.
    template <void (*Release)(Id)>
    bool AddDealloc() {
        return AddMethod(selector("dealloc"), function_cast<Imp>(&detail::deallocAfter<Release>), "v16@0:8");
    }
    // Registers the class and hands it over; the builder lets go of it.
    ClassRef Register();

private:
    ClassRef class_;
};

// The protocol of that name, or nil: this runtime knows only protocols that compiled code references.
void* lookUpProtocol(const char* name);

}  // namespace objc
