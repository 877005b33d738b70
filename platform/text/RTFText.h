#pragma once
#include "platform/objc/Runtime.h"

namespace gnustep {

// Styled text read from RTF by a reader of our own: groups, destinations, the font and colour tables,
// character and paragraph formatting, Unicode and code-page characters, hyperlink fields, pictures and
// tables (a cell ends with a tab, a row with a new line). Damaged input cannot pass its limits: groups
// nest without recursion, `\bin` lengths stay within the data, numbers are clamped to their range.

// A new attributed string the caller owns, and (when asked) autoreleased document attributes (the RTF
// type, paper size, margins and view settings the document names); nil for data that is no RTF document.
// The text of an RTFD package names its attachments' files (\NeXTGraphic): given the package's file
// wrappers by name, each becomes an attachment; without them, or for a name the package lacks, the
// attachment is left out. Answers nil, keeping nothing, when AppKit cannot style text (no shared
// application) or the platform raises.
objc::Id ReadRTF(objc::Id data, objc::Id* documentAttributes, objc::Id fileWrappers = nullptr);

// GNUstep's own RTF converter, which ours took the place of; kept to be measured against ours.
objc::Id ReadRTFWithGNUstepConverter(objc::Id data, objc::Id* documentAttributes);

}  // namespace gnustep
