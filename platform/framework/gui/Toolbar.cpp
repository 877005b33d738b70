/*
 * Feeds a native NSToolbar from a list of ToolItems. The native side asks a delegate object for
 * identifiers and items; the callbacks look that delegate up in a static map to find the Toolbar
 * and let it answer from items_. Clicks travel the other way, from the item's target to Press and
 * on to Action. Toolbar and items point at each other, the items through a raw pointer that the
 * destructor clears.
 */
#include "platform/framework/gui/Toolbar.h"

#include <string>
#include <unordered_map>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Callback.h"
#include "platform/framework/gui/Native.h"
#include "platform/framework/gui/ToolButton.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace framework::gui {

namespace {

constexpr objc::NSUInteger kIconAndLabel = 1;

std::unordered_map<objc::Id, Toolbar*>& delegates() {
    static std::unordered_map<objc::Id, Toolbar*> map;
    return map;
}

// Null once the toolbar has removed its entry; the callbacks then answer nil.
Toolbar* owner(objc::Id delegate) {
    auto found = delegates().find(delegate);
    return found == delegates().end() ? nullptr : found->second;
}

// Serves both the allowed and the default identifiers, so the two lists are the same.
objc::Id identifiers(objc::Id self, objc::Sel, objc::Id) noexcept {
    objc::Id answer = nullptr;
    Guarded("a toolbar's items", [&] {
        if (Toolbar* toolbar = owner(self)) answer = toolbar->ItemIdentifiers();
    });
    return answer;
}

objc::Id itemFor(objc::Id self, objc::Sel, objc::Id, objc::Id identifier, objc::BOOL) noexcept {
    objc::Id answer = nullptr;
    Guarded("a toolbar's item", [&] {
        if (Toolbar* toolbar = owner(self)) answer = toolbar->NativeItem(identifier);
    });
    return answer;
}

// The class is registered with the runtime once per process, and an existing one of that name is
// reused. In the encodings, @24@0:8@16 means an object result, 24 bytes of arguments, then self at
// 0, the selector at 8 and an object at 16; the C32 in the longer one is the BOOL at 32.
objc::ClassRef delegateClass() {
    static objc::ClassRef registered = [] {
        if (objc::ClassRef existing = objc::lookUpClass("CorvaneToolbarDelegate")) return existing;
        objc::ClassBuilder builder(native::cls("NSObject"), "CorvaneToolbarDelegate");
        auto imp = [](auto function) { return objc::function_cast<objc::Imp>(function); };
        builder.AddMethod(objc::selector("toolbarAllowedItemIdentifiers:"), imp(&identifiers), "@24@0:8@16");
        builder.AddMethod(objc::selector("toolbarDefaultItemIdentifiers:"), imp(&identifiers), "@24@0:8@16");
        builder.AddMethod(objc::selector("toolbar:itemForItemIdentifier:willBeInsertedIntoToolbar:"), imp(&itemFor),
                          "@36@0:8@16@24C32");
        return builder.Register();
    }();
    return registered;
}

String nextIdentifier() {
    static int count = 0;
    return String("CorvaneToolbar" + std::to_string(++count));
}

}  // namespace

Toolbar::Toolbar()
    : delegate_(objc::send<objc::Id>(objc::send<objc::Id>(delegateClass(), "alloc"), "init")) {
    // The entry must be in the map before setDelegate:, which already makes the native toolbar ask
    // for its items; the answer then is an empty array.
    delegates()[delegate_.get()] = this;
    objc::Id allocated = objc::send<objc::Id>(native::cls("NSToolbar"), "alloc");
    toolbar_ = objc::Owned(objc::send<objc::Id>(allocated, "initWithIdentifier:", native::autoreleasedString(nextIdentifier())));
    objc::send(toolbar_.get(), "setDelegate:", delegate_.get());
    objc::send(toolbar_.get(), "setDisplayMode:", kIconAndLabel);
    objc::send(toolbar_.get(), "setAllowsUserCustomization:", objc::BOOL{0});
}

// Items are shared and may outlive the toolbar, so their back pointers are cleared; a later click
// on one then does nothing.
Toolbar::~Toolbar() {
    objc::send(toolbar_.get(), "setDelegate:", objc::Id{nullptr});
    delegates().erase(delegate_.get());
    for (const auto& item : items_) item->toolbar_ = nullptr;
}

void Toolbar::Append(const Ref<ToolItem>& item) {
    // The item has to be in items_ before the native insert, because the native toolbar asks the
    // delegate for it by identifier and NativeItem searches that list. The third item goes in at
    // index 2.
    item->toolbar_ = this;
    items_.push_back(item);
    // The native toolbar asked its delegate for the default items when it got it: later ones go in one by one.
    objc::send(toolbar_.get(), "insertItemWithItemIdentifier:atIndex:", native::autoreleasedString(item->Identifier()),
               objc::NSInteger(items_.size() - 1));
}

Ref<ToolItem> Toolbar::Item(int index) const {
    if (index < 0 || index >= Count()) throw OutOfBoundsException("The toolbar has no such item");
    return items_[index];
}

void Toolbar::Press(ToolItem& item) {
    // The toggle-style buttons are one group: the pressed one is selected and the others let go, so the
    // highlight always names the last choice.
    if (auto* pressed = dynamic_cast<ToolButton*>(&item); pressed && pressed->Style == ToolButton::kToggleStyle) {
        for (const auto& other : items_)
            if (auto* button = dynamic_cast<ToolButton*>(other.get()); button && button->Style == ToolButton::kToggleStyle)
                button->SetPushed(button == pressed);
    }
    // Runs after the highlight has moved, so a handler sees the new choice; plain items come
    // straight here.
    if (Action) Action(*this, item);
}

objc::Id Toolbar::ItemIdentifiers() const {
    std::vector<objc::Id> names;
    for (const auto& item : items_) names.push_back(native::autoreleasedString(item->Identifier()));
    return native::array(names);
}

// Hands out the item's own native object, not a copy, or nil for an unknown identifier.
objc::Id Toolbar::NativeItem(objc::Id identifier) const {
    String wanted = objc::toString(identifier);
    for (const auto& item : items_)
        if (String::Compare(item->Identifier(), wanted, 0) == 0) return item->Handle();
    return nullptr;
}

}  // namespace framework::gui
