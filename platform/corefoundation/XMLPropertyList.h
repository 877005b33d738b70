#pragma once
// The layer's own reader and writer of XML property lists. Foundation's writer escapes characters outside
// the Basic Multilingual Plane in an old style of its own that no other reader knows, and its reader turns
// any text of that style back, so a string that merely looks like one changed on its way through. These
// keep every character as UTF-8 and escape only what XML requires, so any reader of the format agrees.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/corefoundation/PropertyListOutput.h"
#include "platform/objc/Owned.h"

namespace corefoundation {

// Where the XML document starts: after a byte-order mark and white space, at "<?", "<!" or "<p"; npos
// when the bytes do not start as an XML property list. Bytes that do are the XML reader's alone, also
// when they are cut short. A document in UTF-16 or UTF-32 starts at 0: its mark is the reader's.
std::size_t XMLPropertyListStart(const uint8_t* bytes, std::size_t length);

// The property list as new Foundation objects (mutability 0, 1 or 2 as the platform's options), or nil
// with the reason in error. A document that declares an entity is refused, and nothing outside the bytes
// is fetched. UTF-8, UTF-16 and UTF-32 are read, as XML 1.0 lets a reader tell them from the first bytes.
objc::Owned ReadXMLPropertyList(const uint8_t* bytes, std::size_t length, int mutability, std::string& error);

// The list as an XML property list in UTF-8, or false with the reason in error: an object of another kind,
// a key that is no string, nesting too deep, a string with a character XML 1.0 cannot carry (a control
// character, an unpaired surrogate), or shared objects that unfold past kMaxXMLPropertyListBytes.
bool WriteXMLPropertyList(objc::Id list, PropertyListOutput& xml, std::string& error);

}  // namespace corefoundation
