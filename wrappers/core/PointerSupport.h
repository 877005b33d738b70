#pragma once
#include <cstdint>

#include "platform/framework/MemoryBlock.h"

// Pointer sizes of this build and the pointers held in a memory block.
namespace PointerSupport {

int32_t SizeOfPointer();
int32_t SizeOfNSUInteger();
// The pointer in slot index of the block (slots of SizeOfPointer bytes); raises NilObjectException for
// a nil block and OutOfBoundsException past its end.
void* PtrAtIndex(const framework::Ref<framework::MemoryBlock>& block, int32_t index);

}  // namespace PointerSupport
