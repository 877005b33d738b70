/*
 * Opens PDF documents from a URL or a data provider and asks Quartz about them. Both Create
 * overloads turn away a source without a reference and pass the native result through opened, so a
 * wrapper they return holds a document and owns it. The dictionaries and the array handed out
 * borrow from that document, so a caller must keep it alive while using them. The yes-or-no
 * questions share Ask, and the two version numbers share Version.
 */
#include "wrappers/coregraphics/CGPDFDocument.h"

#include "wrappers/coregraphics/CGPDFPage.h"
#include "wrappers/coregraphics/QuartzFunction.h"

namespace CoreGraphics {

namespace {

framework::Ref<CGPDFDocument> opened(CGPDFDocumentRef document) {
    return document ? framework::New<CGPDFDocument>(document, true) : nullptr;
}

}  // namespace

framework::Ref<CGPDFDocument> CGPDFDocument::Create(const framework::Ref<CoreFoundation::CFURL>& url) {
    if (!url || url->IsNULL()) return nullptr;
    auto create = QuartzFunction<decltype(::CGPDFDocumentCreateWithURL)>("CGPDFDocumentCreateWithURL");
    return opened(create(static_cast<CFURLRef>(url->Reference())));
}

framework::Ref<CGPDFDocument> CGPDFDocument::Create(const framework::Ref<CGDataProvider>& provider) {
    if (!provider || provider->IsNULL()) return nullptr;
    auto create = QuartzFunction<decltype(::CGPDFDocumentCreateWithProvider)>("CGPDFDocumentCreateWithProvider");
    return opened(create(static_cast<CGDataProviderRef>(const_cast<void*>(provider->Reference()))));
}

framework::Ref<CGPDFDictionary> CGPDFDocument::Catalog() const {
    if (IsNULL()) return nullptr;
    return framework::New<CGPDFDictionary>(QuartzFunction<decltype(::CGPDFDocumentGetCatalog)>("CGPDFDocumentGetCatalog")(ref()));
}

framework::Ref<CGPDFArray> CGPDFDocument::ID() const {
    if (IsNULL()) return nullptr;
    // The holder is made whatever Quartz returns: a document without an ID gives a holder around a
    // null pointer, not nil.
    return framework::New<CGPDFArray>(QuartzFunction<decltype(::CGPDFDocumentGetID)>("CGPDFDocumentGetID")(ref()));
}

framework::Ref<CGPDFDictionary> CGPDFDocument::Info() const {
    if (IsNULL()) return nullptr;
    return framework::New<CGPDFDictionary>(QuartzFunction<decltype(::CGPDFDocumentGetInfo)>("CGPDFDocumentGetInfo")(ref()));
}

framework::Ref<CGPDFPage> CGPDFDocument::Page(int32_t pageNumber) const {
    if (IsNULL()) return nullptr;
    auto get = QuartzFunction<decltype(::CGPDFDocumentGetPage)>("CGPDFDocumentGetPage");
    // Quartz answers null for a number outside the document, which the next line turns into nil. A
    // negative number becomes a huge size_t and so falls outside too.
    auto page = framework::New<CGPDFPage>(get(ref(), size_t(pageNumber)), false);
    return page->IsNULL() ? nullptr : page;
}

void CGPDFDocument::Unlock(const framework::String& password) {
    if (IsNULL()) return;
    auto unlock = QuartzFunction<decltype(::CGPDFDocumentUnlockWithPassword)>("CGPDFDocumentUnlockWithPassword");
    unlock(ref(), password.Bytes().c_str());  // the framework's C-string form
}

bool CGPDFDocument::Ask(const char* function) const {
    if (IsNULL()) return false;
    // One signature serves every name passed in, since these functions all take a document and
    // return bool. A function of another shape must not go through here.
    return QuartzFunction<decltype(::CGPDFDocumentIsEncrypted)>(function)(ref());
}

bool CGPDFDocument::AllowsCopying() const { return Ask("CGPDFDocumentAllowsCopying"); }

bool CGPDFDocument::AllowsPrinting() const { return Ask("CGPDFDocumentAllowsPrinting"); }

bool CGPDFDocument::IsEncrypted() const { return Ask("CGPDFDocumentIsEncrypted"); }

bool CGPDFDocument::IsUnlocked() const { return Ask("CGPDFDocumentIsUnlocked"); }

int32_t CGPDFDocument::Version(bool major) const {
    if (IsNULL()) return 0;
    int places[2] = {0, 0};
    // Quartz writes both numbers in one call: a PDF 1.7 document fills places with {1, 7}, so
    // major selects 1 and minor 7.
    QuartzFunction<decltype(::CGPDFDocumentGetVersion)>("CGPDFDocumentGetVersion")(ref(), &places[0], &places[1]);
    return major ? places[0] : places[1];
}

int32_t CGPDFDocument::MajorVersion() const { return Version(true); }

int32_t CGPDFDocument::MinorVersion() const { return Version(false); }

// Pages count from 1, so this is also the highest number Page can find.
int32_t CGPDFDocument::PageCount() const {
    if (IsNULL()) return 0;
    return int32_t(QuartzFunction<decltype(::CGPDFDocumentGetNumberOfPages)>("CGPDFDocumentGetNumberOfPages")(ref()));
}

CFTypeID CGPDFDocument::ClassID() {
    static const CFTypeID id = ::CGPDFDocumentGetTypeID();
    return id;
}

}  // namespace CoreGraphics
