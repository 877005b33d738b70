#include "wrappers/corefoundation/CFStream.h"

namespace CoreFoundation {

void CFStream::Constructor(CFTypeRef ref, bool hasOwnership) {
    CFType::Constructor(ref, hasOwnership);
    mOwnsStream = hasOwnership && ref.value;
}

void CFStream::KeepBlock(const framework::Ref<framework::MemoryBlock>& block) {
    mData = block;
    CorvaneCFStreamKeepUntilDestroyed(Reference(), new framework::Ref<framework::MemoryBlock>(block),
                                      [](void* held) { delete static_cast<framework::Ref<framework::MemoryBlock>*>(held); });
}

::CFStringRef CFStream::kPropertyAppendToFile() { return ::kCFStreamPropertyAppendToFile; }
::CFStringRef CFStream::kPropertyDataWritten() { return ::kCFStreamPropertyDataWritten; }
::CFStringRef CFStream::kPropertyFileCurrentOffset() { return ::kCFStreamPropertyFileCurrentOffset; }

}  // namespace CoreFoundation
