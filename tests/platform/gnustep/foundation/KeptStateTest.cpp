/*
 * Exercises KeptState, which keeps named integer, real and object rows for Objective-C objects and
 * drops them when the object goes. The fixture registers a base class and its subclass before each
 * test, since writing a row for an object of an unregistered class throws. Retain counts taken
 * around each step show when a kept object is held and when it is let go.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/gnustep/foundation/KeptState.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

namespace {

using gnustep::KeptState;

// Runtime classes outlive the fixture, which is built anew for each test, so a class made by an
// earlier test is found by name and used again.
objc::ClassRef runtimeClass(const char* name, objc::ClassRef superclass) {
    if (objc::ClassRef existing = objc::lookUpClass(name)) return existing;
    objc::ClassBuilder builder(superclass, name);
    return builder.Register();
}

// A base class whose objects keep rows, and a subclass registered after it: both wrapped -deallocs run
// in the chain and each object's rows go with it.
struct KeptStateTest : testing::Test {
    // Members are initialised in the order they are declared, so base must stay above derived,
    // which takes it as its superclass.
    objc::ClassRef base = runtimeClass("KeptStateTestBase", objc::lookUpClass("NSObject"));
    objc::ClassRef derived = runtimeClass("KeptStateTestDerived", base);
    void SetUp() override {
        KeptState::RegisterClass(base);
        KeptState::RegisterClass(derived);
        KeptState::RegisterClass(base);  // a second registration changes nothing
    }
};

TEST_F(KeptStateTest, RowsAnswerWhatWasKeptAndTheirFallbacksOtherwise) {
    objc::Owned object(objc::send<objc::Id>(base, "new"));
    // Nothing is kept yet, so the integer read answers the fallback 7 and the object read answers
    // null.
    EXPECT_EQ(KeptState::Integer(object.get(), "policy", 7), 7);
    EXPECT_EQ(KeptState::Object(object.get(), "menu"), nullptr);
    KeptState::SetInteger(object.get(), "policy", 2);
    KeptState::SetReal(object.get(), "edge.1", 24.5);
    EXPECT_EQ(KeptState::Integer(object.get(), "policy", 7), 2);
    EXPECT_EQ(KeptState::Real(object.get(), "edge.1", 0), 24.5);
    EXPECT_EQ(KeptState::Real(object.get(), "policy", -1), -1) << "a row of another kind reads as absent";
    // Only the two writes count: the reads with fallbacks, including the one of the wrong kind,
    // added no row.
    EXPECT_EQ(KeptState::RowCount(object.get()), 2u);
}

TEST_F(KeptStateTest, AnObjectsDeallocDropsItsRowsAndReleasesWhatTheyKept) {
    // The derived object passes through both wrapped deallocs, and the kept object must still lose
    // exactly one reference.
    for (objc::ClassRef cls : {base, derived}) {
        objc::Owned kept(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new"));
        auto before = objc::retainCount(kept.get());
        objc::Id object = objc::send<objc::Id>(cls, "new");
        KeptState::SetObject(object, "menu", kept.get());
        EXPECT_EQ(KeptState::Object(object, "menu"), kept.get());
        EXPECT_EQ(objc::retainCount(kept.get()), before + 1);
        objc::send(object, "release");
        EXPECT_EQ(KeptState::RowCount(object), 0u) << objc::className(cls);
        EXPECT_EQ(objc::retainCount(kept.get()), before) << objc::className(cls);
    }
}

TEST_F(KeptStateTest, ReplacingOrRemovingAKeptObjectReleasesIt) {
    objc::Owned object(objc::send<objc::Id>(derived, "new"));
    objc::Owned first(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new"));
    objc::Owned second(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new"));
    auto before = objc::retainCount(first.get());
    KeptState::SetObject(object.get(), "menu", first.get());
    KeptState::SetObject(object.get(), "menu", second.get());
    EXPECT_EQ(objc::retainCount(first.get()), before);
    // Keeping null removes the row altogether, so the count below falls to 0.
    KeptState::SetObject(object.get(), "menu", nullptr);
    EXPECT_EQ(objc::retainCount(second.get()), before);
    EXPECT_EQ(KeptState::RowCount(object.get()), 0u);
}

TEST_F(KeptStateTest, ObjectsOfAClassNotRegisteredKeepNothing) {
    objc::Owned object(objc::send<objc::Id>(objc::lookUpClass("NSObject"), "new"));
    EXPECT_THROW(KeptState::SetInteger(object.get(), "policy", 1), std::logic_error);
    // Registering subclasses of NSObject does not register NSObject itself.
    EXPECT_FALSE(KeptState::IsRegistered(objc::lookUpClass("NSObject")));
    EXPECT_TRUE(KeptState::IsRegistered(derived));
}

}  // namespace
