#include "wrappers/coregraphics/CGFont.h"

namespace CoreGraphics {

CFTypeID CGFont::ClassID() {
    static const CFTypeID id = ::CGFontGetTypeID();
    return id;
}

}  // namespace CoreGraphics
