#pragma once
#include "platform/objc/Runtime.h"

namespace gnustep {

// Styled text to and from HTML over libxml2's HTML parser, which reads no network resource and no
// external entity. Paragraphs, line breaks, bold, italic, underline, links and the title cross.

// A new attributed string the caller owns, and (when asked) autoreleased document attributes that
// name the type "NSHTML" and the title; nil for data that holds no document or a NUL byte. Relative
// links resolve against the base URL when there is one. Text that is no UTF-8 raises, and nothing read
// is kept.
objc::Id ReadHTML(objc::Id data, objc::Id baseURL, objc::Id* documentAttributes);

// The characters of the range as an HTML document (autoreleased data); a title among the document
// attributes becomes the document's title.
objc::Id WriteHTML(objc::Id text, objc::NSUInteger location, objc::NSUInteger length, objc::Id documentAttributes);

}  // namespace gnustep
