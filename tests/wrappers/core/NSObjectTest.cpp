/*
 * Checks the base wrapper around a native object: its effect on the retain count, its behavior
 * without an object, comparison, and the basic messages. The second constructor argument decides
 * ownership: with false the wrapper adds a reference of its own, with true it takes over one the
 * caller already holds, and in both cases it releases one when it is destroyed. The tests
 * therefore compare counts taken before and after a scope, with an Owned keeping the object alive
 * throughout.
 */
#include <gtest/gtest.h>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "wrappers/core/NSObject.h"

using Cocoa::NSObject;

namespace {

objc::Owned newObject() { return objc::Owned(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new")); }

TEST(NSObject, WrapperLeavesTheRetainCountAsItFoundIt) {
    objc::Owned object = newObject();
    objc::NSUInteger before = objc::retainCount(object.get());
    {
        auto wrapper = framework::New<NSObject>(object.get(), false);
        EXPECT_EQ(objc::retainCount(object.get()), before + 1);
    }
    EXPECT_EQ(objc::retainCount(object.get()), before);

    objc::send<objc::Id>(object.get(), "retain");  // the reference the wrapper takes over
    { auto owner = framework::New<NSObject>(object.get(), true); }
    // The count is back where it was because the owner added no reference and released the one it
    // had been given.
    EXPECT_EQ(objc::retainCount(object.get()), before);
}

TEST(NSObject, HasOwnershipWrapperReleasesOnceAlsoWhenAnExceptionLeavesItsScope) {
    objc::Owned object = newObject();
    objc::send<objc::Id>(object.get(), "retain");
    objc::NSUInteger withExtra = objc::retainCount(object.get());
    // Both wrappers are alive when the message raises, so unwinding has to destroy them. With a
    // count of 2 on entry, the borrower makes it 3, then its release and the owner's bring it to
    // 1, which is withExtra - 1.
    try {
        auto owner = framework::New<NSObject>(object.get(), true);
        auto borrower = framework::New<NSObject>(object.get(), false);
        objc::send<objc::Id>(owner->id(), "objectAtIndex:", objc::NSUInteger{0});  // NSObject has no such method
        FAIL();
    } catch (const framework::ObjCException&) {
    }
    EXPECT_EQ(objc::retainCount(object.get()), withExtra - 1);
}

TEST(NSObject, NilIdIsAValidQuietState) {
    // A wrapper without an object raises nothing here: each call answers with nil, an empty string
    // or false, and it compares as equal to a null pointer.
    auto empty = framework::New<NSObject>(nullptr, false);
    EXPECT_EQ(empty->Retain(), nullptr);
    EXPECT_TRUE(empty->Description().IsEmpty());
    EXPECT_FALSE(empty->RespondsToSelector("description"));
    EXPECT_EQ(empty->Operator_Compare(nullptr), 0);
    EXPECT_EQ(empty->Copy_(), nullptr);
}

TEST(NSObject, ComparesByIdentity) {
    objc::Owned a = newObject(), b = newObject();
    auto a1 = framework::New<NSObject>(a.get(), false);
    auto a2 = framework::New<NSObject>(a.get(), false);
    auto b1 = framework::New<NSObject>(b.get(), false);
    auto nil1 = framework::New<NSObject>();
    auto nil2 = framework::New<NSObject>();
    EXPECT_EQ(a1->Operator_Compare(a2.get()), 0);
    EXPECT_TRUE(*a1 == *a2);
    // Only the identity of the native objects counts, so two wrappers of one object are equal. For
    // different objects the sign follows their addresses, and swapping the sides exactly negates
    // the result, which keeps an order built on it consistent.
    int32_t ab = a1->Operator_Compare(b1.get());
    EXPECT_NE(ab, 0);
    EXPECT_EQ(b1->Operator_Compare(a1.get()), -ab);
    EXPECT_EQ((ab > 0), reinterpret_cast<uintptr_t>(a.get()) > reinterpret_cast<uintptr_t>(b.get()));
    EXPECT_NE(a1->Operator_Compare(nullptr), 0);
    EXPECT_NE(a1->Operator_Compare(nil1.get()), 0);
    EXPECT_EQ(nil1->Operator_Compare(nil2.get()), 0);
}

TEST(NSObject, BasicMessages) {
    objc::Owned object = newObject();
    auto wrapper = framework::New<NSObject>(object.get(), false);
    EXPECT_TRUE(wrapper->RespondsToSelector("description"));
    EXPECT_FALSE(wrapper->RespondsToSelector("noSuchSelectorAnywhere"));
    EXPECT_EQ(wrapper->ClassObjectID(), objc::lookUpClass("NSObject"));
    // NSObject is a root class, so there is no superclass to return.
    EXPECT_EQ(wrapper->Superclass(), nullptr);
    EXPECT_NE(wrapper->Description().ToUTF8().find("NSObject"), std::string::npos);
    // Retain returns the same wrapper, which allows chaining, and adds a reference that the
    // Release after it has to balance.
    EXPECT_EQ(wrapper->Retain(), wrapper);
    wrapper->Release();

    objc::Owned string(objc::send<objc::Id>(objc::lookUpClass("NSString"), "new"));
    auto text = framework::New<NSObject>(string.get(), false);
    // MutableCopy hands over a raw reference that the caller must release, so each copy goes into
    // an Owned. Two copies are two objects, even of an empty string.
    objc::Owned copy1(text->MutableCopy()), copy2(text->MutableCopy());
    EXPECT_NE(copy1.get(), copy2.get());

    // The argument may not be nil, even for a selector such as description that takes none.
    EXPECT_THROW(wrapper->PerformSelectorOnMainThread("description", nullptr, false), framework::NilObjectException);
    // With true the call waits until the message has been handled, while the wrapper and its
    // argument are still alive.
    wrapper->PerformSelectorOnMainThread("isEqual:", text, true);
}

TEST(NSObject, VariantValueHoldsTheWrapperItself) {
    objc::Owned object = newObject();
    auto wrapper = framework::New<NSObject>(object.get(), false);
    framework::Variant value = wrapper->VariantValue();
    EXPECT_EQ(value.Type(), framework::Variant::TypeObject);
    EXPECT_EQ(value.ObjectAs<NSObject>(), wrapper);
}

TEST(NSObject, AllocateAndInitializeHandTheCallerOneReference) {
    // The reference from Allocate passes through Initialize to the caller. A count of exactly 1
    // shows that neither step keeps one or adds another.
    objc::Owned made(NSObject::Initialize(NSObject::Allocate(framework::String("NSObject"))));
    ASSERT_NE(made.get(), nullptr);
    EXPECT_EQ(objc::retainCount(made.get()), 1u);
    // An unknown class name gives nil and no exception, so the result has to be tested before use.
    EXPECT_EQ(NSObject::Allocate(framework::String("NoSuchClassAnywhere")), nullptr);
}

}  // namespace
