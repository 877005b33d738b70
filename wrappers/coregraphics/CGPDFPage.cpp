#include "wrappers/coregraphics/CGPDFPage.h"

namespace CoreGraphics {

CFTypeID CGPDFPage::ClassID() {
    static const CFTypeID id = ::CGPDFPageGetTypeID();
    return id;
}

}  // namespace CoreGraphics
