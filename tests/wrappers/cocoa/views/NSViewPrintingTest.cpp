/*
 * Checks the printing side of a view: PDF and EPS data, writing to a pasteboard, page brackets,
 * pagination and page texts. Generated data is judged only by its leading signature. For
 * pagination a native NSView subclass is registered at run time; its methods write fixed numbers
 * through the pointers they get, and the wrapper has to carry those numbers back to the caller's
 * variables. Its print override leaves the sender in a global that the test reads afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/ObjCException.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/services/NSPasteboard.h"
#include "wrappers/cocoa/text/NSAttributedString.h"
#include "wrappers/cocoa/views/NSView.h"

extern "C" objc::Id NSPDFPboardType;

namespace {

using Cocoa::NSView;

// Copies at most size bytes from the start of the data. The count is capped by the data's length
// because the bytes need not end in a zero: 3 bytes with a size of 4 give 3 characters. A null
// bytes pointer gives an empty string.
std::string prefixOf(objc::Id data, std::size_t size) {
    const char* bytes = objc::send<const char*>(data, "bytes");
    auto length = objc::send<objc::NSUInteger>(data, "length");
    return bytes ? std::string(bytes, std::min<std::size_t>(size, length)) : std::string();
}

TEST(NSView, PDFAndEPSDataHaveTheirSignatures) {
    auto view = framework::New<NSView>(0, 0, 40, 30);
    auto pdf = view->DataWithPDFInsideRect(view->Bounds());
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(prefixOf(pdf->id(), 4), "%PDF");
    auto eps = view->DataWithEPSInsideRect(view->Bounds());
    ASSERT_NE(eps, nullptr);
    EXPECT_EQ(prefixOf(eps->id(), 10), "%!PS-Adobe");
}

TEST(NSView, WritingPDFFillsThePasteboard) {
    auto view = framework::New<NSView>(0, 0, 40, 30);
    // The pasteboard comes back autoreleased, so the wrapper is made with false; the view built
    // with alloc and init further down passes true instead.
    auto pasteboard = framework::New<Cocoa::NSPasteboard>(
        objc::send<objc::Id>(objc::lookUpClass("NSPasteboard"), "pasteboardWithUniqueName"), false);
    view->WritePDFInsideRectToPasteboard(view->Bounds(), pasteboard);
    objc::Id data = objc::send<objc::Id>(pasteboard->id(), "dataForType:", NSPDFPboardType);
    EXPECT_EQ(prefixOf(data, 4), "%PDF");
    EXPECT_THROW(view->WritePDFInsideRectToPasteboard(view->Bounds(), nullptr), framework::NilObjectException);
    EXPECT_THROW(view->WriteEPSInsideRectToPasteboard(view->Bounds(), nullptr), framework::NilObjectException);
    // A uniquely named pasteboard outlives the object that stands for it, so it has to be released
    // globally by hand.
    objc::send(pasteboard->id(), "releaseGlobally");
}

TEST(NSView, PageBracketsOutsidePrintingRaise) {
    auto view = framework::New<NSView>(0, 0, 40, 30);
    // No print operation is running, so the platform raises, and the wrapper must turn the native
    // exception into an ObjCException.
    EXPECT_THROW(view->BeginPageInRectAtPlacement(view->Bounds(), {0, 0}), framework::ObjCException);
    EXPECT_THROW(view->EndPage(), framework::ObjCException);
    EXPECT_THROW(view->BeginDocument(), framework::ObjCException);
}

// A view built at run time that writes into the addresses that pagination hands it, and records the
// sender of a print in place of the platform's modal print panel.
objc::Id printedBy = nullptr;
// Writes location 1 and length 7, that is pages 1 to 7, and answers yes.
objc::BOOL knowsPageRange(objc::Id, objc::Sel, Cocoa::NSRange* range) {
    *range = {1, 7};
    return 1;
}
// Serves both the height and the width selector, since the two share one signature: an out pointer
// and three numbers. It ignores the limits and writes 12.5, a value that is none of the numbers
// passed in.
void adjustPage(objc::Id, objc::Sel, double* edge, double, double, double) { *edge = 12.5; }
void print(objc::Id, objc::Sel, objc::Id sender) { printedBy = sender; }

// Builds the class on the first call and keeps it, because a class name can be registered only
// once in a process.
objc::ClassRef paginatingViewClass() {
    static const objc::ClassRef cls = [] {
        objc::ClassRef made = objc_allocateClassPair(objc::lookUpClass("NSView"), "CorvanePaginatingView", 0);
        // The type string must agree with the function: a BOOL result, self, the selector, then a
        // pointer to a range of two 64-bit unsigned numbers at offset 16.
        class_addMethod(made, objc::selector("knowsPageRange:"), objc::function_cast<objc::Imp>(&knowsPageRange),
                        "C24@0:8^{_NSRange=QQ}16");
        class_addMethod(made, objc::selector("adjustPageHeightNew:top:bottom:limit:"),
                        objc::function_cast<objc::Imp>(&adjustPage), "v48@0:8^d16d24d32d40");
        class_addMethod(made, objc::selector("adjustPageWidthNew:left:right:limit:"),
                        objc::function_cast<objc::Imp>(&adjustPage), "v48@0:8^d16d24d32d40");
        class_addMethod(made, objc::selector("print:"), objc::function_cast<objc::Imp>(&print), "v24@0:8@16");
        objc_registerClassPair(made);
        return made;
    }();
    return cls;
}

TEST(NSView, PaginationHandsBackWhatTheViewWrote) {
    auto view = framework::New<NSView>(
        objc::send<objc::Id>(objc::send<objc::Id>(paginatingViewClass(), "alloc"), "initWithFrame:",
                             Cocoa::NSRect{{0, 0}, {40, 30}}),
        true);
    Cocoa::NSRange range{};
    EXPECT_TRUE(view->KnowsPageRange(range));
    EXPECT_EQ(range, (Cocoa::NSRange{1, 7}));
    // Both start at 0, so a 12.5 can only have come back through the out pointers.
    objc::CGFloat bottom = 0, right = 0;
    view->AdjustPageHeightNewTopBottomLimit(bottom, 0, 100, 50);
    view->AdjustPageWidthNewLeftRightLimit(right, 0, 100, 50);
    EXPECT_EQ(bottom, 12.5);
    EXPECT_EQ(right, 12.5);
    view->Print(view->id());
    EXPECT_EQ(printedBy, view->id());
}

TEST(NSView, PageTextsAnswerWrappersEvenWhenEmpty) {
    auto view = framework::New<NSView>(0, 0, 40, 30);
    EXPECT_NE(view->PageHeader(), nullptr);
    EXPECT_NE(view->PageFooter(), nullptr);
    EXPECT_NE(view->PrintJobTitle(), nullptr);
}

}  // namespace
