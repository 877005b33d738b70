/*
 * Brings up the shared application before each test and supplies small helpers that put a font
 * into an attribute dictionary and fetch it back from a string.
 */
#pragma once
#include <gtest/gtest.h>

#include "tests/harness/SharedApplication.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "wrappers/cocoa/text/NSFont.h"

// What the styled-text tests share: the platform's constants, font attributes and the font at an index.
namespace styled {

// The address is that of the platform's global variable, not of the object, so one dereference
// gives the attribute key itself.
inline objc::Id constant(void* address) { return *static_cast<objc::Id*>(address); }

inline framework::Ref<Cocoa::NSDictionary> withFont(const char* name, float size) {
    return Cocoa::NSDictionary::CreateFromObject(constant(Cocoa::NSAttributedString::NSFontAttributeName()),
                                                 Cocoa::NSFont::FontWithName(name, size)->id());
}

inline framework::Ref<Cocoa::NSFont> fontAt(const Cocoa::NSAttributedString& text, int32_t index) {
    // Receives the extent of the font's run, which is dropped.
    Cocoa::NSRange run;
    return text.AttributeAtIndex("NSFontAttributeName", index, run).ObjectAs<Cocoa::NSFont>();
}

class Test : public testing::Test {
protected:
    void SetUp() override { testing_support::SharedApplication(); }
};

}  // namespace styled
