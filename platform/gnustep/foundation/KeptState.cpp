/*
 * Keeps named integers, reals and object references for Objective-C objects in one process-wide
 * table, and clears an object's entries as it is deallocated. RegisterClass wraps the class's
 * -dealloc; from then on the setters accept objects of that class and its subclasses, and the
 * wrapper calls Drop before the implementation it replaced. Registration must therefore come
 * before the first set, while reading needs none. One mutex guards the slots and another the rows,
 * and the setters finish their class check before they lock the table.
 */
#include "platform/gnustep/foundation/KeptState.h"

#include <array>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Owned.h"

namespace gnustep {

namespace {

using Value = std::variant<objc::NSInteger, double, objc::Owned>;
using Rows = std::map<std::string, Value, std::less<>>;

// The outer key is the object's bare address and holds no reference, so the rows must be gone
// before that memory can be handed to a new object, which would otherwise inherit them.
struct Table {
    // Not recursive: releasing a kept object while holding it could run a -dealloc that calls Drop
    // and locks it again.
    std::mutex lock;
    std::unordered_map<objc::Id, Rows> rows;
};

Table& table() {
    static Table* kept = new Table;  // outlives every object that may still be freed at exit
    return *kept;
}

// One wrapped -dealloc per registered class, each calling the implementation it replaced: a
// subclass's -dealloc reaches its superclass's through [super dealloc], so each slot must know its own.
constexpr std::size_t kSlots = 48;
std::array<objc::ClassRef, kSlots> slotClasses{};
std::array<Original, kSlots> slotOriginals{};
std::size_t slotsUsed = 0;
std::mutex slotLock;

// The slot is a template argument because a -dealloc receives only self and its selector, which
// don't tell which original to call. With class A in slot 0 and its subclass B in slot 1, freeing
// a B enters slot 1, which drops the rows; [super dealloc] then enters slot 0, where Drop finds
// nothing.
template <std::size_t Slot>
void deallocDroppingRows(objc::Id self, objc::Sel selector) noexcept {
    guarded<int>("dealloc", 0, [&] {
        KeptState::Drop(self);
        return 0;
    });
    slotOriginals[Slot].call<void>(self, selector);
}

template <std::size_t... Slots>
std::array<objc::Imp, kSlots> wrappedDeallocs(std::index_sequence<Slots...>) {
    return {objc::function_cast<objc::Imp>(&deallocDroppingRows<Slots>)...};
}

// Looked up when first needed: classes register from the library's load-time initialiser.
objc::Imp wrappedDealloc(std::size_t slot) {
    static const std::array<objc::Imp, kSlots> imps = wrappedDeallocs(std::make_index_sequence<kSlots>{});
    return imps[slot];
}

// A null object passes this check, and store then returns without keeping anything.
void requireRegistered(objc::Id object) {
    if (object && !KeptState::IsRegistered(object_getClass(object)))
        throw std::logic_error(std::string("No kept state for objects of class ") + object_getClassName(object));
}

void store(objc::Id object, std::string_view name, Value value) {
    requireRegistered(object);
    if (!object) return;
    Value previous;  // released once the table is unlocked: its -dealloc may come back here
    std::lock_guard guard(table().lock);
    Rows& rows = table().rows[object];
    auto at = rows.find(name);
    if (at == rows.end())
        rows.emplace(std::string(name), std::move(value));
    else
        previous = std::exchange(at->second, std::move(value));
}

// A row has the type of its last set: after SetInteger, Real finds no double in the variant and
// answers the fallback instead of converting.
template <typename T>
T read(objc::Id object, std::string_view name, T fallback) {
    std::lock_guard guard(table().lock);
    auto rows = table().rows.find(object);
    if (rows == table().rows.end()) return fallback;
    auto at = rows->second.find(name);
    if (at == rows->second.end()) return fallback;
    const T* value = std::get_if<T>(&at->second);
    return value ? *value : fallback;
}

}  // namespace

void KeptState::RegisterClass(objc::ClassRef cls) {
    std::lock_guard guard(slotLock);
    for (std::size_t slot = 0; slot < slotsUsed; ++slot)
        if (slotClasses[slot] == cls) return;
    if (slotsUsed == kSlots) throw std::length_error("The kept-state table has no slot left for another class");
    slotClasses[slotsUsed] = cls;
    // The count rises only once the wrapper is in place, so if replace throws, the slot stays free
    // and the next registration overwrites it.
    slotOriginals[slotsUsed] = replace(cls, "dealloc", wrappedDealloc(slotsUsed));
    ++slotsUsed;
}

bool KeptState::IsRegistered(objc::ClassRef cls) {
    std::lock_guard guard(slotLock);
    for (; cls; cls = class_getSuperclass(cls))
        for (std::size_t slot = 0; slot < slotsUsed; ++slot)
            if (slotClasses[slot] == cls) return true;
    return false;
}

void KeptState::SetInteger(objc::Id object, std::string_view name, objc::NSInteger value) {
    store(object, name, Value(value));
}

objc::NSInteger KeptState::Integer(objc::Id object, std::string_view name, objc::NSInteger fallback) {
    return read(object, name, fallback);
}

void KeptState::SetReal(objc::Id object, std::string_view name, double value) { store(object, name, Value(value)); }

double KeptState::Real(objc::Id object, std::string_view name, double fallback) { return read(object, name, fallback); }

void KeptState::SetObject(objc::Id object, std::string_view name, objc::Id value) {
    if (value) {
        store(object, name, Value(objc::retained(value)));
        return;
    }
    requireRegistered(object);
    // Declared ahead of the guard because locals are destroyed in reverse order: the mutex is
    // unlocked first, then the reference is released.
    Value removed;
    std::lock_guard guard(table().lock);
    auto rows = table().rows.find(object);
    if (rows == table().rows.end()) return;
    auto at = rows->second.find(name);
    if (at == rows->second.end()) return;
    removed = std::move(at->second);
    // Erasing the last row leaves an empty entry for the object: RowCount answers 0, and Drop
    // removes the entry later.
    rows->second.erase(at);
}

objc::Id KeptState::Object(objc::Id object, std::string_view name) {
    std::lock_guard guard(table().lock);
    auto rows = table().rows.find(object);
    if (rows == table().rows.end()) return nullptr;
    auto at = rows->second.find(name);
    if (at == rows->second.end()) return nullptr;
    const objc::Owned* value = std::get_if<objc::Owned>(&at->second);
    return value ? value->get() : nullptr;
}

void KeptState::Drop(objc::Id object) {
    Rows dropped;
    {
        std::lock_guard guard(table().lock);
        auto rows = table().rows.find(object);
        if (rows == table().rows.end()) return;
        dropped = std::move(rows->second);
        table().rows.erase(rows);
    }
}

std::size_t KeptState::RowCount(objc::Id object) {
    std::lock_guard guard(table().lock);
    auto rows = table().rows.find(object);
    return rows == table().rows.end() ? 0 : rows->second.size();
}

}  // namespace gnustep
