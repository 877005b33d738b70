#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"
#include "platform/text/HTMLText.h"
#include "platform/text/RTFText.h"

// GNUstep's attributed strings have no HTML converter, no URL lookup, and number every paragraph of a
// list 0; its RTF converter crashes on damaged documents and loses text of valid ones. These read and
// write HTML, read RTF, answer a run's link as a URL, and count a list's paragraphs.

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

constexpr objc::NSUInteger kNotFound = static_cast<objc::NSUInteger>(-1) >> 1;

struct Range {
    objc::NSUInteger location = 0, length = 0;
};

Original originalDataFromRange, originalInitWithRTF;

bool equal(Id a, Id b) { return a && b && (objc::send<objc::BOOL>(a, "isEqual:", b) & 1); }
bool isHTML(Id type) { return equal(type, Constant("NSHTMLTextDocumentType")); }

// The string takes the text a reader made (owned), or is released for nil.
Id adopt(Id self, Id made) {
    objc::Owned read(made);
    if (!read.get()) {
        objc::send(self, "release");
        return nullptr;
    }
    return objc::send<Id>(self, "initWithAttributedString:", read.get());
}

Id readHTML(Id self, Id data, Id baseURL, Id* documentAttributes) {
    return adopt(self, ReadHTML(data, baseURL, documentAttributes));
}

// Any failure leaves nothing behind: the half-made string is released and nil answered.
template <typename Body>
Id initialising(const char* name, Id self, Body body) {
    bool failed = true;
    Id made = guarded<Id>(name, nullptr, [&] {
        Id result = body();
        failed = false;
        return result;
    });
    if (failed) objc::send(self, "release");
    return made;
}

Id initWithHTML(Id self, Sel, Id data, Id* documentAttributes) {
    return initialising("-[NSAttributedString initWithHTML:documentAttributes:]", self,
                        [&] { return readHTML(self, data, nullptr, documentAttributes); });
}

Id initWithHTMLBaseURL(Id self, Sel, Id data, Id baseURL, Id* documentAttributes) {
    return initialising("-[NSAttributedString initWithHTML:baseURL:documentAttributes:]", self,
                        [&] { return readHTML(self, data, baseURL, documentAttributes); });
}

Id initWithHTMLOptions(Id self, Sel, Id data, Id options, Id* documentAttributes) {
    return initialising("-[NSAttributedString initWithHTML:options:documentAttributes:]", self, [&] {
        Id baseURL = objc::send<Id>(options, "objectForKey:", Constant("NSBaseURLDocumentOption"));
        return readHTML(self, data, baseURL, documentAttributes);
    });
}

Id initWithRTF(Id self, Sel, Id data, Id* documentAttributes) {
    return initialising("-[NSAttributedString initWithRTF:documentAttributes:]", self,
                        [&] { return adopt(self, ReadRTF(data, documentAttributes)); });
}

// GNUstep's plain-text writer writes the whole text whatever the range: it is given the range's text alone,
// and a range past the end raises as its other writers do.
Id plainTextOfRange(Id self, Sel selector, Range range, Id documentAttributes, Id* error) {
    const auto length = objc::send<objc::NSUInteger>(self, "length");
    if (range.location > length || range.length > length - range.location)
        Raise("NSRangeException", "The range extends beyond the text");
    Id part = objc::send<Id>(self, "attributedSubstringFromRange:", range);
    return originalDataFromRange.call<Id>(part, selector, Range{0, range.length}, documentAttributes, error);
}

Id dataFromRange(Id self, Sel selector, Range range, Id documentAttributes, Id* error) {
    Id type = objc::send<Id>(documentAttributes, "objectForKey:", Constant("NSDocumentTypeDocumentAttribute"));
    if (equal(type, Constant("NSPlainTextDocumentType")))
        return plainTextOfRange(self, selector, range, documentAttributes, error);
    if (!isHTML(type)) return originalDataFromRange.call<Id>(self, selector, range, documentAttributes, error);
    return guarded<Id>("-[NSAttributedString dataFromRange:documentAttributes:error:]", nullptr,
                       [&] { return WriteHTML(self, range.location, range.length, documentAttributes); });
}

// The link at the index as a URL (a string link made one), with the range of that run.
Id URLAtIndex(Id self, Sel, objc::NSUInteger index, Range* effectiveRange) {
    Id link = objc::send<Id>(self, "attribute:atIndex:effectiveRange:", Constant("NSLinkAttributeName"), index,
                             effectiveRange);
    if (!link || (objc::send<objc::BOOL>(link, "isKindOfClass:", objc::lookUpClass("NSURL")) & 1)) return link;
    if (objc::send<objc::BOOL>(link, "isKindOfClass:", objc::lookUpClass("NSString")) & 1)
        return objc::send<Id>(objc::lookUpClass("NSURL"), "URLWithString:", link);
    return nullptr;
}

Id listsAt(Id self, objc::NSUInteger index) {
    Id style = objc::send<Id>(self, "attribute:atIndex:effectiveRange:", Constant("NSParagraphStyleAttributeName"),
                              index, static_cast<Range*>(nullptr));
    return objc::send<Id>(style, "textLists");
}

// Counts the list's own paragraphs back from the one at the index, from the list's starting number.
objc::NSInteger itemNumberInTextList(Id self, Sel, Id list, objc::NSUInteger index) {
    return guarded<objc::NSInteger>("-[NSAttributedString itemNumberInTextList:atIndex:]", kNotFound, [&] {
        if (!list || index >= objc::send<objc::NSUInteger>(self, "length")) return objc::NSInteger(kNotFound);
        Id string = objc::send<Id>(self, "string");
        if (!(objc::send<objc::BOOL>(listsAt(self, index), "containsObject:", list) & 1))
            return objc::NSInteger(kNotFound);
        objc::NSInteger items = 0;
        Range paragraph = objc::send<Range>(string, "paragraphRangeForRange:", Range{index, 0});
        for (;;) {
            Id lists = listsAt(self, paragraph.location);
            if (!(objc::send<objc::BOOL>(lists, "containsObject:", list) & 1)) break;
            if (objc::send<Id>(lists, "lastObject") == list) ++items;
            if (paragraph.location == 0) break;
            paragraph = objc::send<Range>(string, "paragraphRangeForRange:", Range{paragraph.location - 1, 0});
        }
        return objc::send<objc::NSInteger>(list, "startingItemNumber") + items - 1;
    });
}

}  // namespace

Id ReadRTFWithGNUstepConverter(Id data, Id* documentAttributes) {
    Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
    return originalInitWithRTF.call<Id>(allocated, sel_registerName("initWithRTF:documentAttributes:"), data,
                                        documentAttributes);
}

void AddAttributedStringMethods() {
    objc::ClassRef cls = objc::lookUpClass("NSAttributedString");
    auto put = [cls](const char* selector, auto function, const char* types) {
        return gnustep::put(cls, selector, objc::function_cast<objc::Imp>(function), types);
    };
    put("initWithHTML:documentAttributes:", &initWithHTML, "@32@0:8@16^@24");
    put("initWithHTML:baseURL:documentAttributes:", &initWithHTMLBaseURL, "@40@0:8@16@24^@32");
    put("initWithHTML:options:documentAttributes:", &initWithHTMLOptions, "@40@0:8@16@24^@32");
    originalInitWithRTF = put("initWithRTF:documentAttributes:", &initWithRTF, "@32@0:8@16^@24");
    originalDataFromRange =
        put("dataFromRange:documentAttributes:error:", &dataFromRange, "@48@0:8{_NSRange=QQ}16@32^@40");
    put("URLAtIndex:effectiveRange:", &URLAtIndex, "@32@0:8Q16^{_NSRange=QQ}24");
    put("itemNumberInTextList:atIndex:", &itemNumberInTextList, "q32@0:8@16Q24");
}

}  // namespace gnustep
