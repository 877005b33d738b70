/*
 * Checks printer lookup, table reading and device description on a machine where no print server
 * can be reached. The fixture redirects the CUPS connection once for the suite, which leaves a
 * single known printer, so names, types and paper sizes can be compared exactly. The fixture
 * shares its name with the wrapper class, which is why the wrapper is written with its namespace
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/services/NSPrinter.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/corefoundation/CFDictionary.h"

using framework::String;

namespace {

// No print server is reached: the platform then knows its one stand-in printer.
class NSPrinter : public ::testing::Test {
protected:
    // Runs before the first test of the suite, so the variable is in place before a printer is
    // asked for. The final 1 replaces a value already set in the environment.
    static void SetUpTestSuite() { setenv("CUPS_SERVER", "/nonexistent/corvane-cups.sock", 1); }
};

// For lists whose other entries do not matter to the test.
bool holds(const std::vector<String>& list, const String& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST_F(NSPrinter, ListsAndFindsOnlyTheKnownPrinters) {
    EXPECT_EQ(Cocoa::NSPrinter::Names(), (std::vector<String>{"GSCUPSDummyPrinter"}));
    EXPECT_EQ(Cocoa::NSPrinter::Types(), (std::vector<String>{"Unknown"}));
    EXPECT_EQ(Cocoa::NSPrinter::CreateWithName("NoSuchPrinter"), nullptr);
    EXPECT_EQ(Cocoa::NSPrinter::Get("NoSuchPrinter"), nullptr);
    EXPECT_EQ(Cocoa::NSPrinter::CreateWithType("NoSuchType"), nullptr);

    auto printer = Cocoa::NSPrinter::CreateWithName("GSCUPSDummyPrinter");
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->Name(), "GSCUPSDummyPrinter");
    EXPECT_EQ(printer->Type(), "Unknown");
    EXPECT_GT(printer->LanguageLevel(), 0);
    EXPECT_EQ(Cocoa::NSPrinter::CreateWithType("Unknown")->id(), printer->id());
    // Given only the native id, the conversion must still produce the printer wrapper and not the
    // root one.
    EXPECT_EQ(Cocoa::NSObjectFromID(printer->id(), false, true)->ClassName(), "Cocoa.NSPrinter");
}

TEST_F(NSPrinter, ReadsItsTablesKeyFirst) {
    auto printer = Cocoa::NSPrinter::Get("GSCUPSDummyPrinter");
    ASSERT_NE(printer, nullptr);
    Cocoa::NSSize a4 = printer->PageSize("A4");
    // A4 is 210 by 297 mm; at 72 points to the inch that is 595.28 by 841.89, rounded here to 595
    // by 842.
    EXPECT_DOUBLE_EQ(a4.width, 595);
    EXPECT_DOUBLE_EQ(a4.height, 842);
    EXPECT_EQ(printer->TableStatus("PPD"), Cocoa::NSPrinter::NSPrinterTableOK);
    EXPECT_EQ(printer->TableStatus("NoSuchTable"), Cocoa::NSPrinter::NSPrinterTableNotFound);
    EXPECT_TRUE(holds(printer->StringListValue("PageSize", "PPD"), "A4"));
    EXPECT_TRUE(printer->IsKeyInTable("PageSize", "PPD"));
    // The same two names swapped: this looks for a key "PPD" in a table "PageSize", so it would
    // catch a wrapper that passed its arguments in the wrong order.
    EXPECT_FALSE(printer->IsKeyInTable("PPD", "PageSize"));

    // What the tables do not hold comes back as the platform's empty answers.
    EXPECT_EQ(printer->StringListValue("NoSuchKey", "PPD"), std::vector<String>{});
    EXPECT_EQ(printer->StringValue("NoSuchKey", "PPD"), "");
    EXPECT_FALSE(printer->BooleanValue("NoSuchKey", "PPD"));
    EXPECT_EQ(printer->IntegerValue("NoSuchKey", "PPD"), 0);
    EXPECT_EQ(printer->SingleValue("NoSuchKey", "PPD"), 0.0f);
    EXPECT_EQ(printer->NSSizeValue("NoSuchKey", "PPD").width, 0);
    EXPECT_EQ(printer->NSRectValue("NoSuchKey", "PPD").size.height, 0);
}

TEST_F(NSPrinter, DescribesItsDevice) {
    auto printer = Cocoa::NSPrinter::Get("GSCUPSDummyPrinter");
    ASSERT_NE(printer, nullptr);
    auto description = printer->DeviceDescription();
    ASSERT_NE(description, nullptr);
    EXPECT_GT(description->Count(), 0);
    // A wrapper around nil returns a dictionary here and does not raise.
    EXPECT_NE(framework::New<Cocoa::NSPrinter>(nullptr, false)->DeviceDescription(), nullptr);
}

// Belongs to the printer fixture, unlike the ownership tests of the other wrappers, because its
// factory looks up type "Unknown" and needs the redirected server. The lookup returns an unowned
// reference, hence the explicit retain.
TEST_F(NSPrinter, WrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSPrinter",
                                [] {
                                    return objc::send<objc::Id>(
                                        objc::send<objc::Id>(objc::lookUpClass("NSPrinter"), "printerWithType:",
                                                             objc::toNSString("Unknown").get()),
                                        "retain");
                                },
                                ownership::wrapAs<Cocoa::NSPrinter>()}});
}

}  // namespace
