#pragma once
#include "platform/coregraphics/CoreGraphics.h"
#include "wrappers/coregraphics/CGDataProvider.h"
#include "wrappers/coregraphics/CGPDFArray.h"
#include "wrappers/coregraphics/CGPDFDictionary.h"
#include "wrappers/corefoundation/CFType.h"
#include "wrappers/corefoundation/CFURL.h"

namespace CoreGraphics {

class CGPDFPage;

// Quartz's numbering of a page's boxes, passed unchanged.
using CGPDFBox = ::CGPDFBox;

// An opened PDF document. A wrapper without a document answers each member with its empty value and binds
// nothing.
class CGPDFDocument : public CoreFoundation::CFType {
public:
    CGPDFDocument() = default;
    CGPDFDocument(CoreFoundation::CFTypeRef ref, bool hasOwnership) { Constructor(ref, hasOwnership); }

    // Nil for a nil source, one without a reference, or one that holds no readable PDF.
    static framework::Ref<CGPDFDocument> Create(const framework::Ref<CoreFoundation::CFURL>& url);
    static framework::Ref<CGPDFDocument> Create(const framework::Ref<CGDataProvider>& provider);

    virtual framework::Ref<CGPDFDictionary> Catalog() const;
    virtual framework::Ref<CGPDFArray> ID() const;
    virtual framework::Ref<CGPDFDictionary> Info() const;
    // Pages count from 1; nil outside the document.
    virtual framework::Ref<CGPDFPage> Page(int32_t pageNumber) const;
    // The outcome is read from IsUnlocked.
    virtual void Unlock(const framework::String& password);
    bool AllowsCopying() const;
    bool AllowsPrinting() const;
    bool IsEncrypted() const;
    bool IsUnlocked() const;
    int32_t MajorVersion() const;
    int32_t MinorVersion() const;
    int32_t PageCount() const;

    static CFTypeID ClassID();
    framework::String ClassName() const override { return "CoreGraphics.CGPDFDocument"; }

protected:
    CFTypeID Event_ClassID() const override { return ClassID(); }

private:
    CGPDFDocumentRef ref() const { return static_cast<CGPDFDocumentRef>(const_cast<void*>(Reference())); }
    bool Ask(const char* function) const;
    int32_t Version(bool major) const;
};

}  // namespace CoreGraphics
