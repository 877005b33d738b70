/*
 * Builds an Objective-C class at run time from a superclass name, a list of protocol names and a
 * list of method tuples. MethodTuple packs a selector name, a function pointer and a type
 * encoding, and CreateObjCClass unpacks them again from positions 0, 1 and 2. Protocols and
 * methods go into an open builder and registration comes last, so an exception on the way leaves
 * before the class is registered.
 */
#include "wrappers/core/CreateObjCClass.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/LibraryExceptions.h"

namespace Cocoa {

namespace {

void addProtocols(objc::ClassBuilder& builder, const framework::String& className,
                  const std::vector<framework::String>& protocols) {
    for (const auto& name : protocols) {
        // This runtime knows only the protocols that compiled code references; a class that
        // implements the methods works without the declaration, so an unknown protocol is passed over.
        if (void* protocol = objc::lookUpProtocol(name.ToUTF8().c_str())) {
            if (!builder.AddProtocol(protocol))
                throw orvalisException("Could not add protocol " + name + " to class " + className);
        }
        framework::YieldToScheduler();
    }
}

// A nil tuple, or a method the builder refuses, raises an exception that ends the whole build, not
// just the adding of this one method.
void addMethods(objc::ClassBuilder& builder, const framework::String& className,
                const std::vector<framework::Ref<Tuple>>& methods) {
    for (const auto& method : methods) {
        if (!method) throw framework::NilObjectException("A method description is nil");
        // The selector and type texts are held in local strings because the pointers from c_str()
        // must stay valid until AddMethod returns.
        std::string selector = method->Operator_Subscript(0).StringValue().ToUTF8();
        auto implementation = reinterpret_cast<objc::Imp>(method->Operator_Subscript(1).PtrValue());
        std::string types = method->Operator_Subscript(2).StringValue().ToUTF8();
        if (!builder.AddMethod(objc::selector(selector.c_str()), implementation, types.c_str()))
            throw orvalisException("Could not add delegate method(s) to new class " + className);
        framework::YieldToScheduler();
    }
}

}  // namespace

objc::ClassRef CreateObjCClass(const framework::String& className, const framework::String& superclassName,
                               const std::vector<framework::Ref<Tuple>>& methods,
                               const std::vector<framework::String>& protocols) {
    // Without its superclass the class would become a root class that cannot even be allocated.
    objc::ClassRef superclass = NSClassFromString(superclassName);
    if (!superclass) throw orvalisException("Could not create new class " + className);
    objc::ClassBuilder builder(superclass, className.ToUTF8().c_str());
    if (!builder.Valid()) throw orvalisException("Could not create new class " + className);
    addProtocols(builder, className, protocols);
    addMethods(builder, className, methods);
    return builder.Register();
}

// The nested pairs (selector, (code, types)) become the three flat elements that addMethods reads
// by index. The code travels as an untyped pointer and is cast back to objc::Imp there.
framework::Ref<Tuple> MethodTuple(const char* selector, objc::Imp implementation, const char* types) {
    void* code = reinterpret_cast<void*>(implementation);
    return framework::New<Tuple>(
        framework::MakePair(selector, framework::MakePair(framework::Variant::FromPtr(code), types)));
}

}  // namespace Cocoa
