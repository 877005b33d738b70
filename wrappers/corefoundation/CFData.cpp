/*
 * Copies bytes between framework memory blocks and CF data, in both directions, so neither side
 * shares its buffer with the other. The create, length and byte calls are bound by name at run
 * time, and Length guards reading by giving 0 for null data.
 */
#include "wrappers/corefoundation/CFData.h"

#include "platform/framework/System.h"

namespace CoreFoundation {

namespace {
template <typename F>
F* bound(const char* name) {
    return framework::System::BindFunction<F>(name, "Carbon.framework");
}
}  // namespace

CFData::CFData(const framework::Ref<framework::MemoryBlock>& bytes) {
    // Returning before Constructor leaves the wrapper null, which differs from an empty block:
    // that one still goes to CFDataCreate with size 0.
    if (!bytes) return;
    auto create = bound<decltype(::CFDataCreate)>("CFDataCreate");
    Constructor(create(nullptr, bytes->Data(), static_cast<CFIndex>(bytes->Size())), true);
}

framework::Ref<framework::MemoryBlock> CFData::Data() const {
    int32_t length = Length();
    auto block = framework::New<framework::MemoryBlock>(length > 0 ? length : 0);
    // With 5 bytes the range is (0, 5) and fills the block exactly. At length 0 the copy is
    // skipped, which also keeps a null reference away from CFDataGetBytes.
    if (length > 0)
        bound<decltype(::CFDataGetBytes)>("CFDataGetBytes")(static_cast<CFDataRef>(Reference()), CFRangeMake(0, length),
                                                            block->Data());
    return block;
}

int32_t CFData::Length() const {
    if (!Reference()) return 0;
    return static_cast<int32_t>(bound<decltype(::CFDataGetLength)>("CFDataGetLength")(static_cast<CFDataRef>(Reference())));
}

CFTypeID CFData::ClassID() {
    static const CFTypeID id = ::CFDataGetTypeID();
    return id;
}

framework::Ref<CFData> CFData::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFData>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFData> CFData::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFData>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
