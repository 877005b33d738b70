#include <gtest/gtest.h>

#include "platform/objc/Classes.h"
#include "platform/objc/ObjCException.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/objc/Strings.h"

namespace {

struct Rect {
    double x, y, width, height;
};
struct Range {
    objc::NSUInteger location, length;
};

objc::Owned newObject(const char* className) {
    return objc::Owned(objc::send<objc::Id>(objc::lookUpClass(className), "new"));
}

TEST(Send, NilReceiverAnswersZeroOfEveryResultType) {
    objc::Id none = nullptr;
    EXPECT_EQ(objc::send<int>(none, "intValue"), 0);
    EXPECT_EQ(objc::send<double>(none, "doubleValue"), 0.0);
    EXPECT_EQ(objc::send<objc::Id>(none, "description"), nullptr);
    Rect rect = objc::send<Rect>(none, "frame");
    EXPECT_EQ(rect.x, 0.0);
    EXPECT_EQ(rect.y, 0.0);
    EXPECT_EQ(rect.width, 0.0);
    EXPECT_EQ(rect.height, 0.0);
}

TEST(Send, FloatingPointAndStructureResultsComeBackByTheABI) {
    objc::Id number = objc::send<objc::Id>(objc::lookUpClass("NSNumber"), "numberWithDouble:", 2.75);
    EXPECT_EQ(objc::send<double>(number, "doubleValue"), 2.75);

    objc::Owned text = objc::toNSString("corvane maintenance");
    objc::Owned find = objc::toNSString("maint");
    Range range = objc::send<Range>(text.get(), "rangeOfString:", find.get());
    EXPECT_EQ(range.location, 8u);
    EXPECT_EQ(range.length, 5u);
}

TEST(Send, NativeExceptionsBecomeObjCExceptionWithNameAndReason) {
    objc::Owned empty = newObject("NSArray");
    try {
        objc::send<objc::Id>(empty.get(), "objectAtIndex:", objc::NSUInteger{5});
        FAIL() << "objectAtIndex: 5 of an empty array must raise";
    } catch (const objc::ObjCException& e) {
        EXPECT_EQ(e.Name, framework::String("NSRangeException"));
        EXPECT_FALSE(e.Reason.IsEmpty());
        EXPECT_NE(std::string(e.what()).find("NSRangeException"), std::string::npos);
        EXPECT_NE(e.Message.ToUTF8().find(e.Reason.ToUTF8()), std::string::npos);
    }
    try {
        objc::send<objc::Id>(empty.get(), "noSuchSelectorAnywhere");
        FAIL() << "an unknown selector must raise";
    } catch (const objc::ObjCException& e) {
        EXPECT_NE(e.Message.ToUTF8().find("NSInvalidArgumentException"), std::string::npos) << e.what();
    }
}

TEST(Send, ObjCExceptionIsAFrameworkRuntimeException) {
    objc::Owned empty = newObject("NSArray");
    EXPECT_THROW(objc::send<objc::Id>(empty.get(), "objectAtIndex:", objc::NSUInteger{0}), framework::RuntimeException);
}

TEST(Owned, ReleasesOnEveryExitPath) {
    objc::Owned object = newObject("NSObject");
    objc::NSUInteger before = objc::retainCount(object.get());
    try {
        objc::Owned extra = objc::retained(object.get());
        EXPECT_EQ(objc::retainCount(object.get()), before + 1);
        throw std::runtime_error("leaving early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(objc::retainCount(object.get()), before);

    objc::Owned moved = objc::retained(object.get());
    objc::Owned target;
    target = std::move(moved);
    EXPECT_EQ(moved.get(), nullptr);
    EXPECT_EQ(objc::retainCount(object.get()), before + 1);
}

TEST(Strings, TextCrossesBothWays) {
    const char* samples[] = {"", "Pro Tools", "Größe – 日本"};
    for (const char* sample : samples) {
        objc::Owned native = objc::toNSString(sample);
        EXPECT_EQ(objc::toString(native.get()).Bytes(), sample);
    }
    EXPECT_TRUE(objc::toString(nullptr).IsEmpty());
}

}  // namespace
