#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <iterator>
#include <string_view>
#include <vector>

#include "platform/gnustep/foundation/RunLoopAdditions.h"

#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

objc::Id foundationMode(const char* name) {
    auto* mode = static_cast<objc::Id*>(dlsym(RTLD_DEFAULT, name));
    return mode ? *mode : nullptr;
}

bool isCommon(objc::Id mode) {
    static const objc::Id common = foundationMode("NSRunLoopCommonModes");
    return mode && common && objc::send<objc::BOOL>(mode, "isEqualToString:", common);
}

// AppKit's two modes are there only where AppKit is loaded: a process of Foundation alone has the default
// one until it loads AppKit, whenever that is. Each mode is looked for until it is found.
constexpr const char* kCommonModeNames[] = {"NSDefaultRunLoopMode", "NSModalPanelRunLoopMode",
                                            "NSEventTrackingRunLoopMode"};
constexpr std::size_t kCommonModeCount = std::size(kCommonModeNames);
std::array<std::atomic<objc::Id>, kCommonModeCount> foundModes{};
std::atomic<unsigned> foundCount{0};

unsigned findCommonModes() {
    for (std::size_t index = 0; index < kCommonModeCount; ++index) {
        if (foundModes[index].load(std::memory_order_acquire)) continue;
        objc::Id none = nullptr;
        if (objc::Id mode = foundationMode(kCommonModeNames[index]);
            mode && foundModes[index].compare_exchange_strong(none, mode, std::memory_order_acq_rel))
            foundCount.fetch_add(1, std::memory_order_release);
    }
    return foundCount.load(std::memory_order_acquire);
}

bool isFoundMode(objc::Id mode) {
    return std::any_of(foundModes.begin(), foundModes.end(), [&](const auto& found) { return found.load() == mode; });
}

}  // namespace

std::vector<objc::Id> CommonModes() {
    findCommonModes();
    std::vector<objc::Id> modes;
    for (const auto& found : foundModes)
        if (objc::Id mode = found.load(std::memory_order_acquire)) modes.push_back(mode);
    return modes;
}

namespace {

// Foundation's loop runs only concrete modes: the common modes stand for the modes CommonModes answers; any
// other mode stands for itself.
std::vector<objc::Id> concreteModes(objc::Id mode) { return isCommon(mode) ? CommonModes() : std::vector{mode}; }

Original originalAddPort, originalRemovePort, originalAddTimer, originalPerform, originalAcceptInput;

// What a run loop was given in the common modes is kept with it, with the modes it is in, so that it joins a
// common mode that comes later, as on the platform. Timers and ports that are no longer valid are let go.
constexpr std::string_view kCommonTimers = "commonTimers", kCommonPorts = "commonPorts", kJoinedModes = "commonModes";

objc::Id rowArray(objc::Id loop, std::string_view row) {
    objc::Id items = KeptState::Object(loop, row);
    if (!items) {
        KeptState::SetObject(loop, row, objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array"));
        items = KeptState::Object(loop, row);
    }
    return items;
}

void dropInvalid(objc::Id items) {
    for (auto index = objc::send<objc::NSUInteger>(items, "count"); index-- > 0;)
        if (!objc::send<objc::BOOL>(objc::send<objc::Id>(items, "objectAtIndex:", index), "isValid"))
            objc::send(items, "removeObjectAtIndex:", index);
}

void addToModes(const Original& original, const char* selector, objc::Id loop, objc::Id items,
                const std::vector<objc::Id>& modes) {
    if (!items) return;
    dropInvalid(items);
    auto count = objc::send<objc::NSUInteger>(items, "count");
    for (objc::NSUInteger index = 0; index < count; ++index)
        for (objc::Id mode : modes)
            original.call<void>(loop, objc::selector(selector), objc::send<objc::Id>(items, "objectAtIndex:", index), mode);
}

void keepJoinedModes(objc::Id loop, const std::vector<objc::Id>& modes) {
    KeptState::SetObject(loop, kJoinedModes, objc::send<objc::Id>(objc::lookUpClass("NSArray"), "arrayWithObjects:count:",
                                                                  modes.data(), static_cast<objc::NSUInteger>(modes.size())));
}

// Puts what the loop was given in the common modes into the common modes found since; answers the modes
// all of it is in now.
std::vector<objc::Id> joinCommonModes(objc::Id loop) {
    objc::AutoreleasePool pool;
    std::vector<objc::Id> modes = CommonModes(), added;
    objc::Id joined = KeptState::Object(loop, kJoinedModes);
    if (!joined) return modes;
    for (objc::Id mode : modes)
        if (!objc::send<objc::BOOL>(joined, "containsObject:", mode)) added.push_back(mode);
    if (added.empty()) return modes;
    objc::Id timers = KeptState::Object(loop, kCommonTimers), ports = KeptState::Object(loop, kCommonPorts);
    addToModes(originalAddTimer, "addTimer:forMode:", loop, timers, added);
    addToModes(originalAddPort, "addPort:forMode:", loop, ports, added);
    keepJoinedModes(loop, modes);
    return modes;
}

void keepCommonItem(objc::Id loop, std::string_view row, objc::Id item, const std::vector<objc::Id>& modes) {
    objc::AutoreleasePool pool;
    KeptState::RegisterClass(objc::lookUpClass("NSRunLoop"));
    objc::Id items = rowArray(loop, row);
    dropInvalid(items);
    if (!objc::send<objc::BOOL>(items, "containsObject:", item)) objc::send(items, "addObject:", item);
    keepJoinedModes(loop, modes);
}

// Each mode message sends the platform's own once per concrete mode; an item given in the common modes is
// kept to join those that come later.
template <typename Object>
void forEachMode(const Original& original, objc::Id self, objc::Sel selector, Object object, objc::Id mode,
                 std::string_view row) {
    if (!isCommon(mode)) {
        original.call<void>(self, selector, object, mode);
        return;
    }
    std::vector<objc::Id> modes = joinCommonModes(self);
    for (objc::Id concrete : modes) original.call<void>(self, selector, object, concrete);
    keepCommonItem(self, row, object, modes);
}

void addPort(objc::Id self, objc::Sel selector, objc::Id port, objc::Id mode) noexcept {
    guarded("addPort:forMode:", 0, [&] { forEachMode(originalAddPort, self, selector, port, mode, kCommonPorts); return 0; });
}

void removePort(objc::Id self, objc::Sel selector, objc::Id port, objc::Id mode) noexcept {
    guarded("removePort:forMode:", 0, [&] {
        if (!isCommon(mode)) {
            originalRemovePort.call<void>(self, selector, port, mode);
            return 0;
        }
        for (objc::Id concrete : joinCommonModes(self)) originalRemovePort.call<void>(self, selector, port, concrete);
        if (objc::Id ports = KeptState::Object(self, kCommonPorts)) objc::send(ports, "removeObject:", port);
        return 0;
    });
}

void addTimer(objc::Id self, objc::Sel selector, objc::Id timer, objc::Id mode) noexcept {
    guarded("addTimer:forMode:", 0, [&] { forEachMode(originalAddTimer, self, selector, timer, mode, kCommonTimers); return 0; });
}

void perform(objc::Id self, objc::Sel selector, objc::Sel action, objc::Id target, objc::Id argument,
             objc::NSUInteger order, objc::Id modes) noexcept {
    guarded("performSelector:target:argument:order:modes:", 0, [&] {
        objc::AutoreleasePool pool;
        objc::Id expanded = modes;
        if (modes) {
            expanded = objc::send<objc::Id>(objc::lookUpClass("NSMutableArray"), "array");
            auto count = objc::send<objc::NSUInteger>(modes, "count");
            for (objc::NSUInteger index = 0; index < count; ++index)
                for (objc::Id concrete : concreteModes(objc::send<objc::Id>(modes, "objectAtIndex:", index)))
                    if (!objc::send<objc::BOOL>(expanded, "containsObject:", concrete))
                        objc::send(expanded, "addObject:", concrete);
        }
        originalPerform.call<void>(self, selector, action, target, argument, order, expanded);
        return 0;
    });
}

// A loop run in a mode not found before may be running a common mode AppKit brought since its items were
// given: they join it first. The count of modes this thread's loop has joined spares the look-up otherwise.
thread_local unsigned joinedModeCount = 0;

objc::BOOL acceptInput(objc::Id self, objc::Sel selector, objc::Id mode, objc::Id date) noexcept {
    guarded("acceptInputForMode:beforeDate:", 0, [&] {
        unsigned count = isFoundMode(mode) ? foundCount.load(std::memory_order_acquire) : findCommonModes();
        if (count != joinedModeCount) {
            joinCommonModes(self);
            joinedModeCount = count;
        }
        return 0;
    });
    return originalAcceptInput.call<objc::BOOL>(self, selector, mode, date);
}

// The run loop is its own CoreFoundation counterpart in Corvane's CoreFoundation.
objc::Id getCFRunLoop(objc::Id self, objc::Sel) noexcept { return self; }

}  // namespace

void AddRunLoopMethods() {
    objc::ClassRef cls = objc::lookUpClass("NSRunLoop");
    originalAddPort = replace(cls, "addPort:forMode:", objc::function_cast<objc::Imp>(&addPort));
    originalRemovePort = replace(cls, "removePort:forMode:", objc::function_cast<objc::Imp>(&removePort));
    originalAddTimer = replace(cls, "addTimer:forMode:", objc::function_cast<objc::Imp>(&addTimer));
    originalPerform =
        replace(cls, "performSelector:target:argument:order:modes:", objc::function_cast<objc::Imp>(&perform));
    originalAcceptInput = replace(cls, "acceptInputForMode:beforeDate:", objc::function_cast<objc::Imp>(&acceptInput));
    add(cls, "getCFRunLoop", objc::function_cast<objc::Imp>(&getCFRunLoop), "^v16@0:8");
}

}  // namespace gnustep
