/*
 * Checks that a class method can be replaced before the class has received any message, without
 * touching other classes in the same state. Two fresh classes get their own "answer"; one is
 * replaced, and the distinct numbers 1, 2 and 3 tell which function ran.
 */
#include <gtest/gtest.h>

#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace {

objc::NSInteger one(objc::Id, objc::Sel) { return 1; }
objc::NSInteger two(objc::Id, objc::Sel) { return 2; }
objc::NSInteger three(objc::Id, objc::Sel) { return 3; }

// A class with its own class method "answer", which no message has reached yet.
objc::ClassRef unmessagedClass(const char* name, objc::NSInteger (*answer)(objc::Id, objc::Sel)) {
    objc::ClassRef cls = objc_allocateClassPair(objc::lookUpClass("NSObject"), name, 0);
    // Class methods live in the metaclass, hence object_getClass of the class. The type string
    // says a 64-bit integer result, then self and the selector.
    class_addMethod(object_getClass(objc::as_id(cls)), objc::selector("answer"), objc::function_cast<objc::Imp>(answer),
                    "q@:");
    objc_registerClassPair(cls);
    return cls;
}

}  // namespace

TEST(Replacement, BeforeFirstUseOnlyTheClassItselfAnswersWithTheReplacement) {
    objc::ClassRef replaced = unmessagedClass("CorvaneTestReplacedAtLoad", &one);
    objc::ClassRef other = unmessagedClass("CorvaneTestLeftAlone", &three);

    gnustep::Original original =
        gnustep::replaceBeforeFirstUse(gnustep::metaclassOf("CorvaneTestReplacedAtLoad"), "answer",
                                       objc::function_cast<objc::Imp>(&two));
    // The returned Original still calls the first function directly, without sending a message.
    EXPECT_EQ(original.call<objc::NSInteger>(objc::as_id(replaced), objc::selector("answer")), 1);

    EXPECT_EQ(objc::send<objc::NSInteger>(replaced, "answer"), 2);
    EXPECT_EQ(objc::send<objc::NSInteger>(other, "answer"), 3);  // the shared table of unmessaged classes is untouched
    // A method the class does not have yields a null imp, so callers can tell that there was
    // nothing to replace.
    EXPECT_EQ(gnustep::replaceBeforeFirstUse(gnustep::metaclassOf("CorvaneTestLeftAlone"), "missing",
                                             objc::function_cast<objc::Imp>(&two))
                  .imp,
              nullptr);
}
