#pragma once
#include "platform/objc/Runtime.h"

namespace objc {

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
    // Registers the class and hands it over; the builder lets go of it.
    ClassRef Register();

private:
    ClassRef class_;
};

// The protocol of that name, or nil: this runtime knows only protocols that compiled code references.
void* lookUpProtocol(const char* name);

}  // namespace objc
