/*
 * Reads a PDF through two sides of poppler over the same bytes: the C++ one for facts such as the
 * version, info and page boxes, the GLib one for drawing. ReadObjects must run on the unlocked
 * document before Page gives anything, since Page takes its count from the dictionaries made
 * there. Pages share the contents, so they can still draw after the document has gone; the first
 * one drawn opens the drawing side for the rest.
 */
#include "platform/coregraphics/PDFDocument.h"

#include <poppler-document.h>
#include <poppler-page.h>
#include <poppler.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace coregraphics {

namespace {

int rotationOf(poppler::page::orientation_enum orientation) {
    switch (orientation) {
        case poppler::page::landscape: return 90;
        case poppler::page::upside_down: return 180;
        case poppler::page::seascape: return 270;
        default: return 0;
    }
}

// Poppler draws a page turned by its rotation, y-down from the top-left of its crop box; this is the map from
// the page's own y-up space into that.
cairo_matrix_t popplerSpace(const CGRect& crop, int rotation) {
    double w = crop.size.width, h = crop.size.height;
    cairo_matrix_t turn;
    // The fields are xx, yx, xy, yy, x0, y0. Unturned, (x, y) goes to (x, h - y); at 90 it goes to
    // (y, x), so the bottom-left corner lands at the top-left.
    switch (rotation) {
        case 90: turn = {0, 1, 1, 0, 0, 0}; break;
        case 180: turn = {-1, 0, 0, 1, w, 0}; break;
        case 270: turn = {0, -1, -1, 0, h, w}; break;
        default: turn = {1, 0, 0, -1, 0, h}; break;
    }
    cairo_matrix_t fromCrop{1, 0, 0, 1, -crop.origin.x, -crop.origin.y}, result;
    // Cairo applies the first matrix first: the crop box's corner moves to the origin, then the
    // page turns. With the crop at (10, 20) and 100 high, unturned, (10, 20) becomes (0, 100).
    cairo_matrix_multiply(&result, &fromCrop, &turn);
    return result;
}

// The "%PDF-M.m" a file starts with, looked for where readers look: within its first kilobyte.
std::pair<int, int> headerVersion(const std::vector<uint8_t>& bytes) {
    const std::string_view start(reinterpret_cast<const char*>(bytes.data()), std::min<std::size_t>(bytes.size(), 1024));
    const std::size_t found = start.find("%PDF-");
    if (found == std::string_view::npos) return {0, 0};
    auto digit = [&](std::size_t at) { return at < start.size() && std::isdigit(static_cast<unsigned char>(start[at])); };
    const std::size_t at = found + 5;
    if (!digit(at) || at + 1 >= start.size() || start[at + 1] != '.' || !digit(at + 2)) return {0, 0};
    // One digit is read on each side of the point: "%PDF-1.7" gives {1, 7}.
    return {start[at] - '0', start[at + 2] - '0'};
}

}  // namespace

// Defined here because the unique_ptr needs poppler::document complete. Members go in reverse
// order, so both poppler documents close before the bytes.
PDFContents::~PDFContents() = default;

PDFDocument::~PDFDocument() {
    // Pages may keep the contents alive, so the pointer back to the document is cleared, under its
    // lock.
    std::lock_guard lock(contents_->documentLock);
    contents_->document = nullptr;
}

void PDFDocument::ReadObjects() {
    PDFContents& contents = *contents_;
    if (contents.facts->is_locked()) return;
    // Emptied first, so that reading again replaces the entries instead of doubling them.
    contents.info.entries.clear();
    for (const std::string& key : contents.facts->info_keys()) {
        auto value = contents.facts->info_key(key).to_utf8();
        contents.info.entries.emplace_back(key, std::string(value.begin(), value.end()));
    }
    std::string permanent, update;
    contents.id.items.clear();
    if (contents.facts->get_pdf_id(&permanent, &update)) contents.id.items = {permanent, update};
    contents.pageDictionaries.resize(std::size_t(contents.facts->pages()));
    // Dictionaries already made stay, because their addresses may have been given out; growing the
    // vector moves only the pointers.
    for (auto& dictionary : contents.pageDictionaries)
        if (!dictionary) dictionary = std::make_unique<CGPDFDictionary>();
}

// Poppler reads no version of a locked document (asked, it follows a catalog it has not got).
std::pair<int, int> PDFDocument::Version() const {
    if (contents_->facts->is_locked()) return headerVersion(contents_->bytes);
    int major = 0, minor = 0;
    contents_->facts->get_pdf_version(&major, &minor);
    return {major, minor};
}

CGPDFPageRef PDFDocument::Page(std::size_t number) {
    if (number == 0 || number > contents_->pageDictionaries.size() || contents_->facts->is_locked()) return nullptr;
    if (pages_.size() < contents_->pageDictionaries.size()) pages_.resize(contents_->pageDictionaries.size());
    auto& page = pages_[number - 1];
    if (!page.get()) page = CoreFoundation::Owned<CGPDFPageRef>{make<CGPDFPageRef, PDFPage>(contents_, number)};
    // pages_ keeps the reference, so a caller who needs the page beyond the document must retain
    // it.
    return page.get();
}

PDFPage::PDFPage(std::shared_ptr<PDFContents> contents, std::size_t number)
    : contents_(std::move(contents)), number_(number) {
    // Poppler counts pages from 0. If it gives no page, the rotation is 0 and the boxes are empty.
    std::unique_ptr<poppler::page> page(contents_->facts->create_page(int(number - 1)));
    rotation_ = page ? rotationOf(page->orientation()) : 0;
    // The order must follow the values of CGPDFBox, with which Box indexes the result.
    const poppler::page_box_enum kinds[] = {poppler::media_box, poppler::crop_box, poppler::bleed_box, poppler::trim_box,
                                            poppler::art_box};
    for (int box = 0; box < 5; ++box) {
        poppler::rectf r = page ? page->page_rect(kinds[box]) : poppler::rectf();
        boxes_[box] = {{r.left(), r.top()}, {r.width(), r.height()}};
    }
}

// The cast turns a negative value into a large one, so one test covers both ends.
CGRect PDFPage::Box(CGPDFBox box) const { return unsigned(box) < 5 ? boxes_[box] : CGRectNull; }

// Opened once per document and page, with the password that unlocked the document.
_PopplerPage* PDFPage::Drawn() const {
    PDFContents& contents = *contents_;
    if (!contents.drawn) {
        // The bytes are not copied, so contents.bytes must stay unchanged for as long as drawn
        // lives.
        GBytes* bytes = g_bytes_new_static(contents.bytes.data(), contents.bytes.size());
        const char* password = contents.password.empty() ? nullptr : contents.password.c_str();
        contents.drawn = {poppler_document_new_from_bytes(bytes, password, nullptr), g_object_unref};
        g_bytes_unref(bytes);
        // After a failure drawn is still empty, so the next call tries again.
        if (!contents.drawn) return nullptr;
    }
    if (!drawn_) drawn_ = {poppler_document_get_page(contents.drawn.get(), int(number_ - 1)), g_object_unref};
    return drawn_.get();
}

void PDFPage::Draw(cairo_t* cairo) const {
    PopplerPage* page = Drawn();
    if (!page) return;
    // Poppler renders in its turned, y-down space while cairo is set to the page's own, so the
    // inverse map goes in front to bring the two together.
    cairo_matrix_t toPoppler = popplerSpace(Box(kCGPDFCropBox), rotation_);
    if (cairo_matrix_invert(&toPoppler) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cairo);
    cairo_transform(cairo, &toPoppler);
    poppler_page_render(page, cairo);
    cairo_restore(cairo);
}

}  // namespace coregraphics
