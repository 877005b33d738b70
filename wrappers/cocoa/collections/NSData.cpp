/*
 * Moves bytes between framework memory blocks, strings, files and URLs and a native data object.
 * Constructors throw for a null Ref and adopt the object they initialise, while most creators
 * answer nullptr for an absent argument and pass the native answer through Wrap. Strings first
 * become a memory block and then take the block route, where BytesToCopy settles the length. On
 * the way out, Data without arguments measures the object and calls the overload that takes a
 * length; StringValue and VariantValue build on it.
 */
#include "wrappers/cocoa/collections/NSData.h"

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
const bool registered = RegisterWrapper<NSData>("NSData");

// Goes through a block because the block carries the string's stored bytes unconverted, so no
// encoding is chosen on the way in.
framework::Ref<framework::MemoryBlock> bytesOf(const framework::String& text) {
    return framework::New<framework::MemoryBlock>(text);
}

// A present argument holds a native object; the URL members send nothing for any other.
bool present(const framework::Ref<NSURL>& url) { return url && url->Operator_Compare(nullptr) != 0; }
}  // namespace

objc::ClassRef NSData::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSData");
    return cls;
}

// A nil native answer, such as an unreadable file gives, becomes a null Ref and not a wrapper of
// nothing.
framework::Ref<NSData> NSData::Wrap(objc::Id data) {
    // Class creators answer autoreleased data: the wrapper adds its own reference.
    return data ? framework::New<NSData>(data, false) : nullptr;
}

objc::NSUInteger NSData::BytesToCopy(const framework::MemoryBlock& block, uint32_t length) {
    // The signed cast folds 0 and values from 2^31 up into "the whole block". For a block of 10
    // bytes, 4 gives 4, while 0 and 4294967295 (read as -1) both give 10.
    std::size_t count = static_cast<int32_t>(length) > 0 ? length : block.Size();
    // Must run before the native copy, which trusts the count and would read past the block; 11
    // for a block of 10 bytes throws here.
    if (count > block.Size()) throw framework::OutOfBoundsException("The length runs past the end of the memory block");
    return count;
}

NSData::NSData(const framework::Ref<framework::FolderItem>& file) {
    if (!file) throw framework::NilObjectException("NSData.Constructor: FolderItem argument cannot be nil.");
    objc::Owned path = objc::toNSString(file->NativePath());
    NSObject::Constructor(InitializeWith(Allocate("NSData"), "initWithContentsOfFile:", path.get()), true);
}

// The native object copies the bytes during initialisation, so the block may change or go away
// afterwards.
NSData::NSData(const framework::Ref<framework::MemoryBlock>& block, uint32_t length) {
    if (!block) throw framework::NilObjectException("NSData.Constructor: MemoryBlock argument cannot be nil.");
    objc::NSUInteger count = BytesToCopy(*block, length);
    NSObject::Constructor(
        InitializeWith(Allocate("NSData"), "initWithBytes:length:", static_cast<const void*>(block->Data()), count),
        true);
}

// Only a null Ref throws.
NSData::NSData(const framework::Ref<NSData>& other) {
    if (!other) throw framework::NilObjectException("NSData.Constructor: NSData argument cannot be nil.");
    NSObject::Constructor(InitializeWith(Allocate("NSData"), "initWithData:", other->Operator_Convert()), true);
}

// Length 0 asks for the whole block, so an empty string gives data of length 0. The temporary
// block lives until the delegated constructor has copied it.
NSData::NSData(const framework::String& text) : NSData(bytesOf(text), 0) {}

NSData::NSData(const framework::Ref<NSURL>& url) {
    if (!url) throw framework::NilObjectException("NSData.Constructor: NSURL argument cannot be nil.");
    NSObject::Constructor(InitializeWith(Allocate("NSData"), "initWithContentsOfURL:", url->Operator_Convert()), true);
}

framework::Ref<NSData> NSData::Create() { return Wrap(objc::send<objc::Id>(ClassRef(), "data")); }

framework::Ref<NSData> NSData::CreateWithData(const framework::Ref<NSData>& other) {
    // Both the Ref and its native object are tested, so a wrapper of nothing also gives nullptr.
    if (!other || !other->id()) return nullptr;
    return Wrap(objc::send<objc::Id>(ClassRef(), "dataWithData:", other->id()));
}

framework::Ref<NSData> NSData::CreateWithFile(const framework::Ref<framework::FolderItem>& file) {
    if (!file) return nullptr;
    objc::Owned path = objc::toNSString(file->NativePath());
    return Wrap(objc::send<objc::Id>(ClassRef(), "dataWithContentsOfFile:", path.get()));
}

// A nil block gives nullptr, yet a length beyond the block still throws from BytesToCopy.
framework::Ref<NSData> NSData::CreateWithMemoryBlock(const framework::Ref<framework::MemoryBlock>& block,
                                                     uint32_t length) {
    if (!block) return nullptr;
    objc::NSUInteger count = BytesToCopy(*block, length);
    return Wrap(objc::send<objc::Id>(ClassRef(), "dataWithBytes:length:", static_cast<const void*>(block->Data()), count));
}

framework::Ref<NSData> NSData::CreateWithURL(const framework::Ref<NSURL>& url) {
    if (!present(url)) return nullptr;
    return Wrap(objc::send<objc::Id>(ClassRef(), "dataWithContentsOfURL:", url->Operator_Convert()));
}

framework::Ref<NSData> NSData::CreateWithString(const framework::String& text) {
    return CreateWithMemoryBlock(bytesOf(text), 0);
}

framework::Ref<framework::MemoryBlock> NSData::Data() const {
    int32_t length = Length();
    // Empty data, or a wrapper of nothing, whose length reads as 0, gives an empty block and no
    // copy message is sent.
    if (length < 1) return framework::New<framework::MemoryBlock>(0);
    // This overload is virtual, so a subclass that replaces it also changes what the call without
    // arguments returns.
    return Data(static_cast<uint32_t>(length));
}

framework::Ref<framework::MemoryBlock> NSData::Data(uint32_t length) const {
    // The block is exactly as long as the copy asks for, so the native side never writes past it.
    auto block = framework::New<framework::MemoryBlock>(length);
    // Foundation copies no more than the data holds: asking for 8 bytes of a 5-byte object fills
    // the first 5 and leaves the last 3 as the new block had them.
    objc::send(Operator_Convert(), "getBytes:length:", static_cast<void*>(block->Data()),
               static_cast<objc::NSUInteger>(length));
    return block;
}

// The range must lie within the data, as the native message raises for one that does not. Location
// 2 and length 3 copies bytes 2 to 4 to the start of the block.
framework::Ref<framework::MemoryBlock> NSData::Data(NSRange range) const {
    auto block = framework::New<framework::MemoryBlock>(range.length);
    objc::send(Operator_Convert(), "getBytes:range:", static_cast<void*>(block->Data()), range);
    return block;
}

int32_t NSData::Length() const {
    return static_cast<int32_t>(objc::send<objc::NSUInteger>(Operator_Convert(), "length"));
}

bool NSData::IsEqual(const NSData* other) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), "isEqualToData:", NativeOf(other)) & 1) != 0;
}

// The native range is converted so that a miss carries the framework's not-found location. A hit
// is counted from the start of the data, not of the searched range.
NSRange NSData::RangeOfData(const NSData* pattern, uint32_t options, NSRange range) const {
    return FromNativeRange(objc::send<NSRange>(Operator_Convert(), "rangeOfData:options:range:", NativeOf(pattern),
                                               static_cast<objc::NSUInteger>(options), range));
}

framework::String NSData::StringValue() const {
    auto block = Data();
    // Takes the full block size, so zero bytes inside the data do not end the string.
    return block->StringValue(0, block->Size());
}

framework::Ref<NSData> NSData::Subdata(NSRange range) const {
    return Wrap(objc::send<objc::Id>(Operator_Convert(), "subdataWithRange:", range));
}

// An absent URL gives false, the same answer as a failed write, so callers cannot tell the two
// apart.
bool NSData::WriteToURL(const framework::Ref<NSURL>& url, bool atomically) const {
    if (!present(url)) return false;
    return (objc::send<objc::BOOL>(Operator_Convert(), "writeToURL:atomically:", url->Operator_Convert(),
                                   objc::BOOL{atomically}) & 1) != 0;
}

bool NSData::WriteToFile(const framework::Ref<framework::FolderItem>& file, bool atomically) const {
    if (!file) return false;
    // Keeps the native path alive until the write message returns.
    objc::Owned path = objc::toNSString(file->NativePath());
    return (objc::send<objc::BOOL>(Operator_Convert(), "writeToFile:atomically:", path.get(),
                                   objc::BOOL{atomically}) & 1) != 0;
}

framework::Variant NSData::VariantValue() const { return framework::Variant(Data()); }

}  // namespace Cocoa
