#include <cstdint>

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/NativeErrors.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Owned.h"
#include "platform/objc/Send.h"

// Text objects lack a base writing direction of their own: it is read from and written to the paragraph
// styles of the text and of the typing attributes, in GNUstep's numbering. Layout managers take container
// indexes beyond their list without a check (removing one crashes, inserting one appends): such an index
// raises NSRangeException and leaves the list as it was. RTFD data that cannot be read leaves the text
// as it was. Paragraph styles that differ only in their
// direction compared equal, so attributed strings kept the old style in place of the new one.

namespace gnustep {

namespace {

using objc::Id;
using objc::Sel;

struct Range {
    objc::NSUInteger location, length;
};

Id paragraphStyleKey() { return Constant("NSParagraphStyleAttributeName"); }

objc::NSUInteger textLength(Id self) {
    return objc::send<objc::NSUInteger>(objc::send<Id>(self, "string"), "length");
}

// The style of the first paragraph, or of the typing attributes for an empty text.
Id currentParagraphStyle(Id self) {
    Id style = textLength(self) > 0 ? objc::send<Id>(objc::send<Id>(self, "textStorage"), "attribute:atIndex:effectiveRange:",
                                                      paragraphStyleKey(), objc::NSUInteger{0}, static_cast<Range*>(nullptr))
                                    : nullptr;
    if (!style) style = objc::send<Id>(objc::send<Id>(self, "typingAttributes"), "objectForKey:", paragraphStyleKey());
    return style ? style : objc::send<Id>(objc::lookUpClass("NSParagraphStyle"), "defaultParagraphStyle");
}

objc::NSInteger baseWritingDirection(Id self, Sel) {
    return guarded<objc::NSInteger>("-[NSText baseWritingDirection]", 0, [&] {
        return objc::send<objc::NSInteger>(currentParagraphStyle(self), "baseWritingDirection");
    });
}

void setTypingDirection(Id self, objc::NSInteger direction) {
    Id typing = objc::send<Id>(self, "typingAttributes");
    Id style = objc::send<Id>(typing, "objectForKey:", paragraphStyleKey());
    if (!style) style = objc::send<Id>(objc::lookUpClass("NSParagraphStyle"), "defaultParagraphStyle");
    objc::Owned changed(objc::send<Id>(style, "mutableCopy"));
    objc::send(changed.get(), "setBaseWritingDirection:", direction);
    objc::Owned attributes(typing ? objc::send<Id>(typing, "mutableCopy")
                                  : objc::send<Id>(objc::lookUpClass("NSMutableDictionary"), "new"));
    objc::send(attributes.get(), "setObject:forKey:", changed.get(), paragraphStyleKey());
    objc::send(self, "setTypingAttributes:", attributes.get());
}

// Closes the storage's editing bracket on every way out, so that a failure leaves it editable.
struct EditingBracket {
    Id storage;
    explicit EditingBracket(Id text) : storage(objc::send<Id>(text, "textStorage")) { objc::send(storage, "beginEditing"); }
    ~EditingBracket() {
        guarded<int>("-[NSTextStorage endEditing]", 0, [&] {
            objc::send(storage, "endEditing");
            return 0;
        });
    }
};

// Each paragraph keeps its own style, with the new direction.
void setTextDirection(Id self, objc::NSInteger direction) {
    objc::NSUInteger length = textLength(self);
    if (length == 0) return;
    EditingBracket editing(self);
    for (objc::NSUInteger index = 0; index < length;) {
        Range run{index, 1};
        Id style = objc::send<Id>(editing.storage, "attribute:atIndex:effectiveRange:", paragraphStyleKey(), index, &run);
        if (!style) style = objc::send<Id>(objc::lookUpClass("NSParagraphStyle"), "defaultParagraphStyle");
        objc::Owned changed(objc::send<Id>(style, "mutableCopy"));
        objc::send(changed.get(), "setBaseWritingDirection:", direction);
        objc::send(editing.storage, "addAttribute:value:range:", paragraphStyleKey(), changed.get(), run);
        index = run.location + run.length;
    }
}

void setBaseWritingDirection(Id self, Sel, objc::NSInteger direction) {
    guarded<int>("-[NSText setBaseWritingDirection:]", 0, [&] {
        setTextDirection(self, direction);
        setTypingDirection(self, direction);
        return 0;
    });
}

Original originalStyleEqual;

objc::BOOL paragraphStyleEqual(Id self, Sel selector, Id other) {
    if (!originalStyleEqual.call<objc::BOOL>(self, selector, other)) return 0;
    return guarded<objc::BOOL>("-[NSParagraphStyle isEqual:]", 0, [&]() -> objc::BOOL {
        return objc::send<objc::NSInteger>(self, "baseWritingDirection") ==
               objc::send<objc::NSInteger>(other, "baseWritingDirection");
    });
}

objc::NSUInteger containerCount(Id self) {
    return guarded<objc::NSUInteger>("-[NSLayoutManager textContainers]", 0, [&] {
        return objc::send<objc::NSUInteger>(objc::send<Id>(self, "textContainers"), "count");
    });
}

Original originalInsert, originalRemove;

void insertTextContainer(Id self, Sel selector, Id container, uint32_t index) {
    if (index > containerCount(self)) Raise("NSRangeException", "Text container index beyond the list");
    originalInsert.call<void>(self, selector, container, index);
}

void removeTextContainer(Id self, Sel selector, uint32_t index) {
    if (index >= containerCount(self)) Raise("NSRangeException", "Text container index beyond the list");
    originalRemove.call<void>(self, selector, index);
}

Original originalReplaceWithRTFD;

// RTFD data that cannot be read replaces nothing, where GNUstep deleted the range.
void replaceWithRTFD(Id self, Sel selector, Range range, Id data) {
    bool readable = guarded<bool>("-[NSTextView replaceCharactersInRange:withRTFD:]", false, [&] {
        Id allocated = objc::send<Id>(objc::lookUpClass("NSAttributedString"), "alloc");
        objc::Owned read(objc::send<Id>(allocated, "initWithRTFD:documentAttributes:", data, static_cast<Id*>(nullptr)));
        return read.get() != nullptr;
    });
    if (readable) originalReplaceWithRTFD.call<void>(self, selector, range, data);
}

}  // namespace

void AddTextMethods() {
    objc::ClassRef text = objc::lookUpClass("NSText");
    add(text, "baseWritingDirection", objc::function_cast<objc::Imp>(&baseWritingDirection), "q16@0:8");
    add(text, "setBaseWritingDirection:", objc::function_cast<objc::Imp>(&setBaseWritingDirection), "v24@0:8q16");
    originalStyleEqual = replace(objc::lookUpClass("NSParagraphStyle"), "isEqual:", objc::function_cast<objc::Imp>(&paragraphStyleEqual));
    objc::ClassRef layout = objc::lookUpClass("NSLayoutManager");
    originalInsert = replace(layout, "insertTextContainer:atIndex:", objc::function_cast<objc::Imp>(&insertTextContainer));
    originalRemove = replace(layout, "removeTextContainerAtIndex:", objc::function_cast<objc::Imp>(&removeTextContainer));
    originalReplaceWithRTFD = replace(objc::lookUpClass("NSTextView"), "replaceCharactersInRange:withRTFD:",
                                      objc::function_cast<objc::Imp>(&replaceWithRTFD));
}

}  // namespace gnustep
