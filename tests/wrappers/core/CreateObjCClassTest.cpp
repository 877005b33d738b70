/*
 * Builds Objective-C classes at run time from a class name, a superclass name, a list of methods
 * and a list of protocol names, and checks what the runtime then knows of them. Each method
 * travels as a nested tuple that method() makes from a selector, a code pointer out of code() and
 * a type string. A built class stays registered in the process under its name, so the tests use
 * different names and judge a failed build by looking its name up again.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/core/CreateObjCClass.h"
#include "wrappers/core/LibraryExceptions.h"

using namespace framework;

namespace {

int calls = 0;
void controlTextDidChange(objc::Id, objc::Sel, objc::Id) { ++calls; }
void other(objc::Id, objc::Sel) {}

// The shape is selector, then a pair of code pointer and types. The type string gives the return
// type, self, the selector and then the arguments: "v@:@" is a void method with one object
// argument.
Ref<Tuple> method(const char* selector, void* implementation, const char* types) {
    return New<Tuple>(MakePair(selector, MakePair(Variant::FromPtr(implementation), types)));
}
void* code(auto function) { return reinterpret_cast<void*>(objc::function_cast<void (*)()>(function)); }

TEST(CreateObjCClass, BuildsAClassWhoseMethodRunsWhenItsSelectorIsSent) {
    objc::ClassRef cls = Cocoa::CreateObjCClass(
        "orvalisNSSearchFieldDelegate", "NSObject", {method("controlTextDidChange:", code(&controlTextDidChange), "v@:@")},
        {"NSTextFieldDelegate"});  // a protocol this runtime may not know is passed over
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(objc::lookUpClass("orvalisNSSearchFieldDelegate"), cls);
    objc::Owned instance(objc::send<objc::Id>(cls, "new"));
    EXPECT_TRUE(objc::send<objc::BOOL>(instance.get(), "respondsToSelector:", objc::selector("controlTextDidChange:")));
    objc::send(instance.get(), "controlTextDidChange:", instance.get());
    EXPECT_EQ(calls, 1);

    try {
        Cocoa::CreateObjCClass("orvalisNSSearchFieldDelegate", "NSObject", {}, {});
        FAIL() << "a second class of the same name must not be built";
    } catch (const orvalisException& e) {
        EXPECT_EQ(e.Message.Bytes(), "Could not create new class orvalisNSSearchFieldDelegate");
        EXPECT_EQ(e.ErrorNumber, -1);
    }
}

TEST(CreateObjCClass, EmptyListsGiveARegisteredClassWithoutMethodsOfItsOwn) {
    objc::ClassRef cls = Cocoa::CreateObjCClass("CorvaneEmptyClass", "NSObject", {}, {});
    EXPECT_EQ(objc::lookUpClass("CorvaneEmptyClass"), cls);
    EXPECT_EQ(objc::superclassOf(cls), objc::lookUpClass("NSObject"));
}

TEST(CreateObjCClass, AFailedBuildLeavesNothingRegistered) {
    // The second entry repeats the selector of the first, and a class takes a selector only once,
    // so the build fails after a method was already accepted. That is the case where a half-built
    // class could be left behind.
    std::vector<Ref<Tuple>> methods = {method("first", code(&other), "v@:"), method("first", code(&other), "v@:"),
                                       method("third", code(&other), "v@:")};
    try {
        Cocoa::CreateObjCClass("CorvaneRefusedClass", "NSObject", methods, {});
        FAIL() << "a refused method must raise";
    } catch (const orvalisException& e) {
        EXPECT_EQ(e.Message.Bytes(), "Could not add delegate method(s) to new class CorvaneRefusedClass");
    }
    EXPECT_EQ(objc::lookUpClass("CorvaneRefusedClass"), nullptr);
    // A nil entry raises a different exception from a refused method, but must leave the name just
    // as free.
    EXPECT_THROW(Cocoa::CreateObjCClass("CorvaneNilMethod", "NSObject", {nullptr}, {}), NilObjectException);
    EXPECT_EQ(objc::lookUpClass("CorvaneNilMethod"), nullptr);
    EXPECT_THROW(Cocoa::CreateObjCClass("CorvaneOrphan", "NoSuchSuperclass", {}, {}), orvalisException);

    // The name is free again.
    EXPECT_NE(Cocoa::CreateObjCClass("CorvaneRefusedClass", "NSObject", {methods[0]}, {}), nullptr);
}

}  // namespace
