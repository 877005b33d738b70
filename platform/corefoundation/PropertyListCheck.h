#pragma once
// What a property list must be before a writer writes it, checked with each distinct object visited once: a
// list may hold one object at many places, and a check that followed every place could take time
// exponential in the list's size.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/Objects.h"
#include "platform/corefoundation/StringUnits.h"

namespace corefoundation {

// An XML list writes a shared object again at each place it stands: a text larger than this is refused.
constexpr uint64_t kMaxXMLPropertyListBytes = uint64_t{1} << 30;
// The text of an element's tags and line end in XML, about.
constexpr uint64_t kXMLTagBytes = 20;

class PropertyListCheck {
public:
    // Fails (PropertyListFault) with the reason when the list holds an object of another kind, a key that is
    // no string, itself, nesting deeper than kMaxPropertyListDepth, or a string or date the format cannot
    // carry; in XML also when its text would pass kMaxXMLPropertyListBytes. Answers the XML text's size
    // without its indentation.
    static uint64_t Check(CFTypeRef list, CFPropertyListFormat format);

private:
    struct Visit {
        bool onPath = true;
        int height = 0;        // the nesting below the object
        uint64_t xmlBytes = 0;  // its XML text without the indentation, at most a little past the limit
    };

    explicit PropertyListCheck(bool xml) : xml_(xml) {}
    // Each object's type is asked once, by whoever meets it first.
    Visit visit(CFTypeRef object, CFTypeID type, int depth);
    void measure(CFTypeRef object, CFTypeID type, Visit& visit, int depth);
    void add(Visit& visit, CFTypeRef child, CFTypeID type, int depth);
    uint64_t string(CFTypeRef string);

    bool xml_;
    std::unordered_map<CFTypeRef, Visit> visits_;
    std::vector<CFTypeRef> elements_;  // of the containers being visited
    StringUnits strings_;
};

}  // namespace corefoundation
