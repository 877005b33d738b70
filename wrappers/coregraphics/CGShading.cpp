#include "wrappers/coregraphics/CGShading.h"

namespace CoreGraphics {

CFTypeID CGShading::ClassID() {
    static const CFTypeID id = ::CGShadingGetTypeID();
    return id;
}

}  // namespace CoreGraphics
