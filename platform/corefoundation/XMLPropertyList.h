#pragma once
// The layer's own writer of XML property lists. Foundation's writer escapes characters outside the Basic
// Multilingual Plane in an old style of its own that no other reader knows; this one keeps every character
// as UTF-8 and escapes only what XML requires, so any reader of the format gets the list back.
#include <string>

#include "platform/objc/Runtime.h"

namespace corefoundation {

// Why the object cannot be written as a property list in either format (an object of another kind, a
// key that is no string, nesting too deep); empty when it can.
std::string PropertyListFault(objc::Id list);
// The list as an XML property list in UTF-8, or false with the reason in error; a string that holds a
// character XML 1.0 cannot carry (a control character, an unpaired surrogate) is such a reason.
bool WriteXMLPropertyList(objc::Id list, std::string& xml, std::string& error);

}  // namespace corefoundation
