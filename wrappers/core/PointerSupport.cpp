/*
 * Reports the pointer and NSUInteger sizes of the build and reads pointers out of a memory block
 * by slot.
 */
#include "wrappers/core/PointerSupport.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/objc/Runtime.h"

namespace PointerSupport {

int32_t SizeOfPointer() { return static_cast<int32_t>(sizeof(void*)); }
int32_t SizeOfNSUInteger() { return static_cast<int32_t>(sizeof(objc::NSUInteger)); }

void* PtrAtIndex(const framework::Ref<framework::MemoryBlock>& block, int32_t index) {
    if (!block) throw framework::NilObjectException("PtrAtIndex needs a memory block");
    // Tested before the cast, which would turn -1 into a huge offset. With 8-byte pointers, index
    // 3 reads at byte 24.
    if (index < 0) throw framework::OutOfBoundsException("A pointer index cannot be negative");
    return block->PtrValue(static_cast<std::size_t>(index) * sizeof(void*));
}

}  // namespace PointerSupport
