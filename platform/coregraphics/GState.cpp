/*
 * Holds one retain of a reference, released when its last copy goes.
 */
#include "platform/coregraphics/GState.h"

namespace coregraphics {

Kept keep(const void* reference) {
    if (!reference) return nullptr;
    return Kept(CFRetain(reference), [](const void* held) { CFRelease(held); });
}

}  // namespace coregraphics
