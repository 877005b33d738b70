#pragma once
// Inside the layer's property-list readers and writers: a fault ends the whole read or write, with its reason.
#include <string>
#include <utility>

#include "platform/corefoundation/Objects.h"

namespace corefoundation {

struct PropertyListFault {
    std::string reason;
};

// As deep as a list may nest, in either format; a list that holds itself ends here at the latest.
constexpr int kMaxPropertyListDepth = 512;

[[noreturn]] inline void fail(std::string reason) { throw PropertyListFault{std::move(reason)}; }

[[noreturn]] inline void notAPropertyList(CFTypeRef object) {
    fail(std::string("Not a property-list object: ") + (object ? objc::className(objc::classOf(toId(object))) : "nil"));
}

// Runs a read or a write: true when it ended, false with the fault's reason in error.
template <typename Work>
bool runPropertyListWork(std::string& error, Work work) {
    try {
        work();
        error.clear();
        return true;
    } catch (const PropertyListFault& fault) {
        error = fault.reason;
        return false;
    }
}

}  // namespace corefoundation
