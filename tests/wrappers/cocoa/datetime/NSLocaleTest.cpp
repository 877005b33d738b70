#include <gtest/gtest.h>

#include "wrappers/cocoa/datetime/NSLocale.h"

using Cocoa::NSLocale;
using framework::New;

namespace {

TEST(NSLocale, MadeFromAnIdentifierAndAskedForIt) {
    EXPECT_EQ(New<NSLocale>(framework::String("en_US"))->LocaleIdentifier(), "en_US");
    EXPECT_TRUE(New<NSLocale>()->LocaleIdentifier().IsEmpty());

    auto first = NSLocale::CurrentLocale(), second = NSLocale::CurrentLocale();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    ASSERT_NE(NSLocale::SystemLocale(), nullptr);
}

}  // namespace
