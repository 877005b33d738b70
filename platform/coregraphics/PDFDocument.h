#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/corefoundation/Owned.h"
#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/QuartzObject.h"

namespace poppler {
class document;
}
struct _PopplerDocument;
struct _PopplerPage;

// The document's objects, owned by its contents: only their addresses leave the layer.
struct CGPDFDictionary {
    std::vector<std::pair<std::string, std::string>> entries;
};
struct CGPDFArray {
    std::vector<std::string> items;
};

namespace coregraphics {

// What a document's pages read and draw: its bytes, poppler's document over them, the password that opened
// it and its objects. The document and every page hold it, so a page outlives the document it came from.
struct PDFContents {
    std::vector<uint8_t> bytes;
    std::unique_ptr<poppler::document> facts;
    std::string password;
    CGPDFDictionary catalog, info;
    CGPDFArray id;
    std::vector<std::unique_ptr<CGPDFDictionary>> pageDictionaries;
    // Poppler's drawing side of the same bytes, opened on the first drawing (pages exist only once unlocked).
    std::unique_ptr<_PopplerDocument, void (*)(void*)> drawn{nullptr, nullptr};
    std::mutex documentLock;
    const void* document = nullptr;  // the live document reference; nullptr once it has gone
    ~PDFContents();
};

class PDFDocument : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGPDFDocument";

    explicit PDFDocument(std::shared_ptr<PDFContents> contents) : contents_(std::move(contents)) {}
    ~PDFDocument() override;

    PDFContents& Contents() const { return *contents_; }
    // Read anew once unlocked; none while locked.
    void ReadObjects();
    // The version the file declares; {0, 0} when it declares none.
    std::pair<int, int> Version() const;
    // The page of that number (from 1), made on the first call and kept; nullptr outside the document.
    CGPDFPageRef Page(std::size_t number);

private:
    std::shared_ptr<PDFContents> contents_;
    std::vector<CoreFoundation::Owned<CGPDFPageRef>> pages_;
};

class PDFPage : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGPDFPage";

    PDFPage(std::shared_ptr<PDFContents> contents, std::size_t number);

    PDFContents& Contents() const { return *contents_; }
    std::size_t Number() const { return number_; }
    int Rotation() const { return rotation_; }
    CGRect Box(CGPDFBox box) const;
    CGPDFDictionaryRef Dictionary() const { return contents_->pageDictionaries[number_ - 1].get(); }
    // Draws the page in its own y-up space on cairo, which is set to that space.
    void Draw(cairo_t* cairo) const;

private:
    _PopplerPage* Drawn() const;

    std::shared_ptr<PDFContents> contents_;
    mutable std::unique_ptr<_PopplerPage, void (*)(void*)> drawn_{nullptr, nullptr};
    std::size_t number_;
    int rotation_;
    CGRect boxes_[5];
};

}  // namespace coregraphics
