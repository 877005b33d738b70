#include "wrappers/coregraphics/CGPattern.h"

namespace CoreGraphics {

CFTypeID CGPattern::ClassID() {
    static const CFTypeID id = ::CGPatternGetTypeID();
    return id;
}

}  // namespace CoreGraphics
