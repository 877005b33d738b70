/*
 * Carries arrays between framework code and Foundation by sending Objective-C messages to one
 * wrapped native object. Constructors allocate and initialise a native array and adopt its
 * reference, or retain a bridged one, while the static creators and the derived arrays pass a
 * borrowed native answer through wrap, which adds a reference. Reading out goes by two routes:
 * Value fetches one checked element at a time, and ValuesArray copies a range of element pointers
 * into a memory block that the bulk conversions then walk. Element pointers stay borrowed until a
 * wrapper retains them, so the array has to outlive their use.
 */
#include "wrappers/cocoa/collections/NSArray.h"

#include "platform/framework/Date.h"
#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Scheduler.h"
#include "platform/objc/Send.h"
#include "wrappers/cocoa/collections/NSEnumerator.h"
#include "wrappers/cocoa/collections/NSMutableArray.h"
#include "wrappers/cocoa/collections/NSMutableIndexSet.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/datetime/NSDate.h"
#include "wrappers/cocoa/strings/NSString.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/NSObjectFromVariant.h"
#include "wrappers/core/PointerSupport.h"
#include "wrappers/core/SystemVersion.h"
#include "wrappers/core/WrapperRegistry.h"
#include "wrappers/corefoundation/CFArray.h"

namespace Cocoa {

namespace {
// The constant exists for its initialiser, which registers the wrapper under the native class name
// during static initialisation, without an explicit call.
const bool registered = RegisterWrapper<NSArray>("NSArray");

// For native answers that the caller does not own: false makes the wrapper add its own reference.
// A nil answer becomes a null Ref, not a wrapper of nothing, so callers of the creators test the
// Ref itself.
framework::Ref<NSArray> wrap(objc::Id array) { return array ? framework::New<NSArray>(array, false) : nullptr; }

// Lets an optional argument through: a null Ref turns into a nil message argument instead of being
// dereferenced.
objc::Id nativeOf(const framework::Ref<NSObject>& object) { return object ? object->Operator_Convert() : nullptr; }

// Stricter than testing the Ref alone, as a wrapper that exists but holds no native object also
// counts as absent.
bool present(const framework::Ref<NSObject>& object) { return object && object->Operator_Compare(nullptr) != 0; }

// The conversion has to come before the cast. On a 64-bit system NSNotFound is 2^63-1, and cutting
// that straight to 32 bits would give 4294967295 instead of the 2147483647 that callers compare
// with.
uint32_t narrowIndex(objc::NSUInteger index) { return static_cast<uint32_t>(FromNativeLocation(index)); }

// The native form of one element of a framework array of the given element type.
framework::Ref<NSObject> elementOf(const framework::Variant& element, int32_t elementType) {
    // The type is that of the whole array, not of the single element, so one array yields one kind
    // of native object for the listed types. Singles are widened and share the double case; a type
    // not listed is left to the general variant conversion.
    switch (elementType) {
        case framework::Variant::TypeBoolean: return framework::New<NSNumber>(element.BooleanValue());
        case framework::Variant::TypeInt32: return framework::New<NSNumber>(element.Int32Value());
        case framework::Variant::TypeInt64: return framework::New<NSNumber>(element.Int64Value());
        case framework::Variant::TypeString: return framework::New<NSString>(element.StringValue());
        case framework::Variant::TypeSingle:
        case framework::Variant::TypeDouble: return framework::New<NSNumber>(element.DoubleValue());
        case framework::Variant::TypeDate: return framework::New<NSDate>(element.DateValue());
        default: return NSObjectFromVariant(element);
    }
}
}  // namespace

// The class is looked up on the first call and kept, so later class messages cost no lookup by
// name.
objc::ClassRef NSArray::ClassRef() {
    static const objc::ClassRef cls = NSClassFromString("NSArray");
    return cls;
}

// The buffer holds bare pointers and retains nothing. The wrappers passed in must stay alive until
// the native message has taken its own references, which holds for the callers here because they
// keep the vector for the whole call.
std::vector<objc::Id> NSArray::ObjectsBuffer(const std::vector<framework::Ref<NSObject>>& objects) {
    std::vector<objc::Id> buffer;
    buffer.reserve(objects.size());
    for (const auto& object : objects) {
        // Refused here because Foundation arrays cannot hold nil and a buffer with a gap would
        // make the native creator raise.
        if (!object) throw framework::NilObjectException("An element of the array is nil.");
        buffer.push_back(object->id());
        framework::YieldToScheduler();
    }
    return buffer;
}

NSArray::NSArray(const framework::Ref<CoreFoundation::CFArray>& array) {
    if (!array) throw framework::NilObjectException("NSArray.Constructor: CFArray argument cannot be nil.");
    // The CF array is the Foundation array itself: the wrapper retains the same object.
    NSObject::Constructor(objc::as_id(array->Reference()), false);
}

NSArray::NSArray(const framework::Ref<framework::FolderItem>& file) {
    if (!file) throw framework::NilObjectException("NSArray.Constructor: FolderItem argument cannot be nil.");
    // The owned string must live until the initialiser returns, hence a named local and not just a
    // pointer taken from a temporary.
    objc::Owned path = objc::toNSString(file->NativePath());
    // When the file holds no usable array the initialiser answers nil, and the object becomes a
    // wrapper of nothing. CreateWithFile reports the same case as a null Ref.
    NSObject::Constructor(InitializeWith(Allocate("NSArray"), "initWithContentsOfFile:", path.get()), true);
}

NSArray::NSArray(const framework::Ref<NSArray>& other) {
    if (!present(other)) throw framework::NilObjectException("NSArray.Constructor: NSArray argument cannot be nil.");
    // The new array holds the same element objects as the other one. True hands over the reference
    // that allocation and initialisation produced, so no further retain is needed.
    NSObject::Constructor(InitializeWith(Allocate("NSArray"), "initWithArray:", other->Operator_Convert()), true);
}

// With copyItems set, Foundation sends each element a copy message, so the elements must support
// NSCopying. Without it the elements are shared, as in the constructor above.
NSArray::NSArray(const framework::Ref<NSArray>& other, bool copyItems) {
    if (!present(other)) throw framework::NilObjectException("NSArray.Constructor: NSArray argument cannot be nil.");
    NSObject::Constructor(InitializeWith(Allocate("NSArray"), "initWithArray:copyItems:", other->Operator_Convert(),
                                         objc::BOOL{copyItems}),
                          true);
}

NSArray::NSArray(const std::vector<framework::Ref<NSObject>>& objects) {
    // An empty vector is an error here, whereas CreateWithObjects answers nullptr for it. Create
    // is the way to an empty array.
    if (objects.empty()) throw framework::NilObjectException("NSArray.Constructor: NSObject argument cannot be nil.");
    std::vector<objc::Id> buffer = ObjectsBuffer(objects);
    NSObject::Constructor(InitializeWith(Allocate("NSArray"), "initWithObjects:count:",
                                         static_cast<const objc::Id*>(buffer.data()),
                                         static_cast<objc::NSUInteger>(buffer.size())),
                          true);
}

// Goes through a temporary CFArray and the constructor that takes one. That constructor retains
// the native array, which therefore outlives the temporary.
NSArray::NSArray(const std::vector<framework::String>& strings)
    : NSArray(framework::New<CoreFoundation::CFArray>(strings)) {}

NSArray::NSArray(const framework::Ref<NSURL>& url) {
    if (!present(url)) throw framework::NilObjectException("NSArray.Constructor: NSURL argument cannot be nil.");
    NSObject::Constructor(InitializeWith(Allocate("NSArray"), "initWithContentsOfURL:", url->Operator_Convert()), true);
}

framework::Ref<NSArray> NSArray::Create() { return wrap(objc::send<objc::Id>(ClassRef(), "array")); }

framework::Ref<NSArray> NSArray::CreateFromArrayOfStrings(const std::vector<framework::String>& strings) {
    return framework::New<NSArray>(framework::New<CoreFoundation::CFArray>(strings));
}

framework::Ref<NSArray> NSArray::CreateFromNSArray(const framework::Ref<NSArray>& source,
                                                   const framework::Ref<NSIndexSet>& indexes) {
    // Only the Refs are tested. An index at or beyond the source's count makes the native message
    // raise a range exception.
    if (!source || !indexes) throw framework::NilObjectException("NSArray.CreateFromNSArray: arguments cannot be nil.");
    return wrap(objc::send<objc::Id>(source->id(), "objectsAtIndexes:", indexes->id()));
}

// Gathers the converted elements in a mutable array and answers a copy, so the working array is
// not handed out. An Int32 array of 3 and 5 gives two NSNumber objects in that order; a variant
// that is no array skips the loop and gives an empty result.
framework::Ref<NSArray> NSArray::CreateFromObjectsArray(const framework::Variant& values) {
    auto working = framework::New<NSMutableArray>();
    working->Constructor();
    if (values.IsArray()) {
        int32_t elementType = values.ArrayElementType();
        for (const framework::Variant& element : values.ArrayValue()) {
            working->Append(elementOf(element, elementType));
            framework::YieldToScheduler();
        }
    }
    return working->Copy();
}

framework::Ref<NSArray> NSArray::CreateWithArray(const framework::Ref<NSArray>& other) {
    // An absent argument is sent on as nil, so the native class decides the answer; this creator
    // neither throws nor returns early.
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithArray:", present(other) ? other->id() : nullptr));
}

framework::Ref<NSArray> NSArray::CreateWithFile(const framework::Ref<framework::FolderItem>& file) {
    if (!file) throw framework::NilObjectException("NSArray.CreateWithFile: FolderItem argument cannot be nil.");
    objc::Owned path = objc::toNSString(file->NativePath());
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithContentsOfFile:", path.get()));
}

framework::Ref<NSArray> NSArray::CreateWithURL(const framework::Ref<NSURL>& url) {
    if (!present(url)) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithContentsOfURL:", url->Operator_Convert()));
}

// An absent object answers nullptr before any message is sent, since the native creator raises for
// nil.
framework::Ref<NSArray> NSArray::CreateWithObject(const framework::Ref<NSObject>& object) {
    if (!present(object)) return nullptr;
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithObject:", object->id()));
}

// An empty vector gives nullptr, but a null element still throws from ObjectsBuffer.
framework::Ref<NSArray> NSArray::CreateWithObjects(const std::vector<framework::Ref<NSObject>>& objects) {
    if (objects.empty()) return nullptr;
    std::vector<objc::Id> buffer = ObjectsBuffer(objects);
    return wrap(objc::send<objc::Id>(ClassRef(), "arrayWithObjects:count:", static_cast<const objc::Id*>(buffer.data()),
                                     static_cast<objc::NSUInteger>(buffer.size())));
}

// The native count is unsigned and pointer-sized. It is narrowed to a signed 32-bit value, which
// lets the loops below compare it with signed indexes.
int32_t NSArray::Count() const { return static_cast<int32_t>(objc::send<objc::NSUInteger>(id(), "count")); }

objc::Id NSArray::Value(int32_t index) const {
    // Has to precede the range check: a message to nil counts as 0, so a wrapper of nothing would
    // otherwise throw for any index instead of answering nil.
    if (!id()) return nullptr;
    // With three elements, 0 to 2 pass while -1 and 3 throw. Testing for a negative index first
    // matters because the later cast to unsigned would turn -1 into a huge index.
    if (index < 0 || index >= Count()) throw framework::OutOfBoundsException("The index is outside the array.");
    return objc::send<objc::Id>(id(), "objectAtIndex:", static_cast<objc::NSUInteger>(index));
}

objc::Id NSArray::LastValue() const { return objc::send<objc::Id>(Operator_Convert(), "lastObject"); }

framework::Variant NSArray::NSValue(int32_t index) const {
    // Answers an empty variant for a wrapper of nothing, so the class lookup below is not run on
    // nil.
    if (!id()) return {};
    return framework::Variant(NSObjectFromID(Value(index), false, false));
}

framework::Ref<NSArray> NSArray::Copy() const {
    // "copy" hands over a reference of its own: the new wrapper takes it over.
    return framework::New<NSArray>(objc::send<objc::Id>(id(), "copy"), true);
}

// Three elements give location 0 and length 3; an empty array gives length 0, for which
// ValuesArray sends no message.
NSRange NSArray::WholeRange() const { return NSRange{0, static_cast<objc::NSUInteger>(Count())}; }

// Reserves one pointer per element, so a range of 3 takes 24 bytes with 8-byte pointers. The
// native side fills the slots without retaining anything, and the range is not checked here, so
// callers must keep it within the array.
framework::Ref<framework::MemoryBlock> NSArray::ValuesArray(NSRange range) const {
    auto block = framework::New<framework::MemoryBlock>(range.length * PointerSupport::SizeOfPointer());
    if (range.length > 0) objc::send(Operator_Convert(), "getObjects:range:", reinterpret_cast<objc::Id*>(block->Data()), range);
    return block;
}

std::vector<framework::Ref<NSObject>> NSArray::Values(NSRange range) const {
    auto block = ValuesArray(range);
    std::vector<framework::Ref<NSObject>> objects;
    for (objc::NSUInteger i = 0; i < range.length; ++i) {
        // False gives each wrapper a reference of its own, so the results remain valid after the
        // block and the array are gone.
        objects.push_back(framework::New<NSObject>(
            objc::as_id(PointerSupport::PtrAtIndex(block, static_cast<int32_t>(i))), false));
        framework::YieldToScheduler();
    }
    return objects;
}

std::vector<framework::Ref<NSObject>> NSArray::Operator_ConvertObjects() const { return Values(WholeRange()); }

std::vector<framework::String> NSArray::Operator_ConvertStrings() const {
    NSRange range = WholeRange();
    auto block = ValuesArray(range);
    std::vector<framework::String> strings;
    for (objc::NSUInteger i = 0; i < range.length; ++i) {
        // A short-lived wrapper on the stack, just long enough to read the text. The element's
        // class is not tested here, in contrast to StringValues.
        NSString element(objc::as_id(PointerSupport::PtrAtIndex(block, static_cast<int32_t>(i))), false);
        strings.push_back(element.StringValue());
        framework::YieldToScheduler();
    }
    return strings;
}

std::vector<framework::String> NSArray::StringValues() const {
    std::vector<framework::String> strings;
    // Count is signed, so an empty array gives 0 <= -1 and the loop does not start. The count is
    // read again on each pass, so a native array that shrinks meanwhile ends the loop early.
    for (int32_t i = 0; i <= Count() - 1; ++i) {
        objc::Id element = Value(i);
        // The class test comes before the NSString wrapper is made, because wrapping does not
        // itself show that the object is a string. One wrong element abandons the whole result.
        if (!InheritsFromClass(element, "NSString"))
            throw framework::TypeMismatchException("An element of the array is not a string.");
        strings.push_back(NSString(element, false).StringValue());
        framework::YieldToScheduler();
    }
    return strings;
}

framework::Variant NSArray::VariantValue() const {
    int32_t count = Count();
    std::vector<framework::Variant> values;
    values.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        framework::Ref<NSObject> element = NSObjectFromID(Value(i), false, false);
        if (!element) throw framework::NilObjectException("An element of the array has no wrapper.");
        // The call is virtual, so the wrapper chosen for the element decides its value. An inner
        // array comes back through this same method, which is how nesting is kept.
        values.push_back(element->VariantValue());
        framework::YieldToScheduler();
    }
    return framework::Variant::FromArray(std::move(values), framework::Variant::TypeObject);
}

// The reverse of the constructor that takes a CFArray: toll-free bridging lets the same native
// object serve under both types, with no elements copied.
framework::Ref<CoreFoundation::CFArray> NSArray::_Operator_Convert() const {
    return framework::New<CoreFoundation::CFArray>(CoreFoundation::CFTypeRef(id()), false);
}

bool NSArray::ContainsObject(const framework::Ref<NSObject>& object) const {
    if (!present(object)) throw framework::NilObjectException("NSArray.ContainsObject: NSObject argument cannot be nil.");
    // Only the lowest bit of the native BOOL is read, so 1 is true and 0 is false whatever the
    // other bits hold. The other yes-or-no messages are read the same way.
    return (objc::send<objc::BOOL>(Operator_Convert(), "containsObject:", object->id()) & 1) != 0;
}

// Matches by isEqual: and answers the lowest matching index. A nil object is passed on, not
// refused as in ContainsObject.
uint32_t NSArray::IndexOf(const framework::Ref<NSObject>& object) const {
    return narrowIndex(objc::send<objc::NSUInteger>(Operator_Convert(), "indexOfObject:", nativeOf(object)));
}

// The answer counts from the start of the array, not of the range: for a, b, a and the range at 1
// of length 2, looking for a gives 2.
uint32_t NSArray::IndexOf(const framework::Ref<NSObject>& object, NSRange range) const {
    return narrowIndex(objc::send<objc::NSUInteger>(Operator_Convert(), "indexOfObject:inRange:", nativeOf(object), range));
}

// Compares addresses instead of sending isEqual:, so an equal string held in another object is not
// found.
uint32_t NSArray::IndexOfObjectIdentical(const framework::Ref<NSObject>& object) const {
    return narrowIndex(objc::send<objc::NSUInteger>(Operator_Convert(), "indexOfObjectIdenticalTo:", nativeOf(object)));
}

uint32_t NSArray::IndexOfObjectIdentical(const framework::Ref<NSObject>& object, NSRange range) const {
    return narrowIndex(
        objc::send<objc::NSUInteger>(Operator_Convert(), "indexOfObjectIdenticalTo:inRange:", nativeOf(object), range));
}

// True when both arrays have the same count and equal objects at the same positions, so order
// matters.
bool NSArray::IsEqual(const framework::Ref<NSArray>& other) const {
    return (objc::send<objc::BOOL>(Operator_Convert(), "isEqualToArray:", nativeOf(other)) & 1) != 0;
}

// Foundation joins the elements' descriptions, so they need not be strings: the numbers 1 and 2
// with "-" give "1-2". The separator stands only between elements, and an empty array gives empty
// text.
framework::String NSArray::Join(const framework::String& separator) const {
    objc::Owned native = objc::toNSString(separator);
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "componentsJoinedByString:", native.get()));
}

// Answers a new array one element longer and leaves this one as it is. The native message raises
// for a nil object.
framework::Ref<NSArray> NSArray::ArrayByAddingObject(const framework::Ref<NSObject>& object) const {
    return wrap(objc::send<objc::Id>(Operator_Convert(), "arrayByAddingObject:", nativeOf(object)));
}

framework::Ref<NSArray> NSArray::ArrayByAddingObjectsFromArray(const framework::Ref<NSArray>& other) const {
    return wrap(objc::send<objc::Id>(Operator_Convert(), "arrayByAddingObjectsFromArray:", nativeOf(other)));
}

// The range is a location and a length, not two ends: location 1 and length 2 of a, b, c gives b,
// c. A range past the end raises on the native side.
framework::Ref<NSArray> NSArray::Subarray(NSRange range) const {
    return wrap(objc::send<objc::Id>(Operator_Convert(), "subarrayWithRange:", range));
}

// The index set sorts and merges the requests, so 4, 1, 1 gives the elements at 1 and 4. Results
// cannot be matched to the input by position.
framework::Ref<NSArray> NSArray::Values(const std::vector<uint32_t>& indexes) const {
    auto set = framework::New<NSMutableIndexSet>();
    set->Constructor();
    for (uint32_t index : indexes) {
        set->Add(static_cast<int32_t>(index));
        framework::YieldToScheduler();
    }
    return wrap(objc::send<objc::Id>(Operator_Convert(), "objectsAtIndexes:", set->id()));
}

framework::Ref<NSEnumerator> NSArray::Enumerator() const {
    if (!SystemVersion::IsAtLeast10_7()) return nullptr;
    objc::Id enumerator = objc::send<objc::Id>(Operator_Convert(), "objectEnumerator");
    if (!enumerator) throw framework::NilObjectException("NSArray.Enumerator: enumRef cannot be nil.");
    return framework::New<NSEnumerator>(enumerator, false);
}

// Has no version test, and a nil native answer becomes nullptr here, where Enumerator throws.
framework::Ref<NSEnumerator> NSArray::ReverseEnumerator() const {
    objc::Id enumerator = objc::send<objc::Id>(Operator_Convert(), "reverseObjectEnumerator");
    return enumerator ? framework::New<NSEnumerator>(enumerator, false) : nullptr;
}

// False is also the answer when an element is not a property-list type, because Foundation then
// writes nothing. With atomically set, the data goes to an auxiliary file that is renamed into
// place, so a failed write leaves an existing file intact.
bool NSArray::Write(const framework::Ref<framework::FolderItem>& file, bool atomically) const {
    if (!file) throw framework::NilObjectException("NSArray.Write: FolderItem argument cannot be nil.");
    objc::Owned path = objc::toNSString(file->NativePath());
    return (objc::send<objc::BOOL>(Operator_Convert(), "writeToFile:atomically:", path.get(), objc::BOOL{atomically}) &
            1) != 0;
}

// An absent URL travels on as nil, unlike an absent file in the overload above, which throws.
bool NSArray::Write(const framework::Ref<NSURL>& url, bool atomically) const {
    objc::Id native = present(url) ? url->Operator_Convert() : nullptr;
    return (objc::send<objc::BOOL>(Operator_Convert(), "writeToURL:atomically:", native, objc::BOOL{atomically}) & 1) != 0;
}

}  // namespace Cocoa
