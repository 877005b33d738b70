/*
 * Maps booleans to two shared wrappers around the platform's constants, looked up by symbol name
 * on first use. Both Get overloads end at the same pair, so a boolean reference from elsewhere is
 * reduced to its value and swapped for the shared wrapper.
 */
#include "wrappers/corefoundation/CFBoolean.h"

#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreFoundation {

namespace {
// The shared wrappers are made on first use and live for the run.
framework::Ref<CFBoolean> shared(const char* symbolName) {
    // The symbol is the address of a variable that holds the constant, so it is read through once
    // to get the reference. The constant is not ours to release, hence false.
    auto symbol = static_cast<const CFBooleanRef*>(DataSymbol(CoreFoundationBundle(), symbolName));
    return framework::New<CFBoolean>(*symbol, false);
}
}  // namespace

CFBoolean::CFBoolean(bool value) { Constructor(Get(value)->Handle(), false); }

bool CFBoolean::BooleanValue() const {
    return Handle().value && ::CFBooleanGetValue(static_cast<CFBooleanRef>(Handle().value));
}

int32_t CFBoolean::Operator_Compare(bool value) const {
    if (BooleanValue() == value) return 0;
    // The values differ here, so the argument alone decides: false compared with true gives -1,
    // true compared with false gives 1.
    return value ? -1 : 1;
}

int32_t CFBoolean::Operator_Compare(const CFBoolean* other) const {
    // A nil other orders before either value.
    return other ? Operator_Compare(other->BooleanValue()) : 1;
}

framework::Ref<CFBoolean> CFBoolean::Get(bool value) {
    // Both statics are set up on the first call, whichever value is asked for. If a lookup raises,
    // its static stays unset and the next call tries again.
    static const auto yes = shared("kCFBooleanTrue");
    static const auto no = shared("kCFBooleanFalse");
    return value ? yes : no;
}

framework::Ref<CFBoolean> CFBoolean::Get(CFTypeRef ref) {
    // The type is checked first because the cast below checks nothing.
    if (::CFGetTypeID(ref.value) != ClassID())
        throw framework::TypeMismatchException("CFTypeRef " + HexAddress(ref.value) + " is no boolean");
    return Get(::CFBooleanGetValue(static_cast<CFBooleanRef>(ref.value)) != 0);
}

CFTypeID CFBoolean::ClassID() {
    static const CFTypeID id = ::CFBooleanGetTypeID();
    return id;
}

framework::Ref<CFBoolean> CFBoolean::CreateFromPListFile(const framework::Ref<framework::FolderItem>& file) {
    return PropertyListAs<CFBoolean>(CFType::CreateFromPListFile(file, 0));
}

framework::Ref<CFBoolean> CFBoolean::CreateFromPListString(const framework::String& text) {
    return PropertyListAs<CFBoolean>(CFType::CreateFromPListString(text, 0));
}

}  // namespace CoreFoundation
