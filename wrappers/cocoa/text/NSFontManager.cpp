/*
 * Finds fonts through the platform's font manager and gives an existing font a bold or italic
 * trait. GetFont takes system fonts from NSFont and asks the manager for other names; an italic
 * system font is made by passing the upright one through ConvertFontToHaveTrait. The shared
 * wrapper is kept for the rest of the run.
 */
#include "wrappers/cocoa/text/NSFontManager.h"

#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/text/NSFont.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/WrapperRegistry.h"

namespace Cocoa {

namespace {
// The factory wraps the manager it is given, not the shared one.
const bool registered = RegisterWrapperAroundNil<NSFontManager>("NSFontManager");

constexpr unsigned kItalicTrait = 1, kBoldTrait = 2;
constexpr int kRegularWeight = 5;
}  // namespace

// SharedManager builds its wrapper with the inherited constructor that takes a native object, not
// with this one, so the call does not recurse.
NSFontManager::NSFontManager() { NSObject::Constructor(SharedManager()->id(), false); }

framework::Ref<NSFontManager> NSFontManager::SharedManager() {
    static const framework::Ref<NSFontManager> shared = framework::New<NSFontManager>(
        objc::send<objc::Id>(NSClassFromString("NSFontManager"), "sharedFontManager"), false);
    return shared;
}

framework::Ref<NSFont> NSFontManager::ConvertFontToHaveTrait(const framework::Ref<NSFont>& font, int32_t trait) {
    if (!font) return nullptr;
    // The platform's trait mask is unsigned.
    objc::Id converted = objc::send<objc::Id>(Operator_Convert(), "convertFont:toHaveTrait:", font->Operator_Convert(),
                                              static_cast<unsigned>(trait));
    return framework::New<NSFont>(converted, false);
}

framework::Ref<NSFont> NSFontManager::GetFont(const framework::String& name, double size, bool bold, bool italic) {
    if (name == "System" || name == "SmallSystem") {
        // The caller's size is dropped for the small font; "System" keeps it.
        if (name == "SmallSystem") size = NSFont::SmallSystemFontSize();
        framework::Ref<NSFont> font = bold ? NSFont::BoldSystemFontOfSize(size) : NSFont::SystemFontOfSize(size);
        return italic ? ConvertFontToHaveTrait(font, kItalicTrait) : font;
    }
    // Bold and italic together make 2 | 1 = 3, sent in one request.
    unsigned traits = (bold ? kBoldTrait : 0) | (italic ? kItalicTrait : 0);
    objc::Owned family = objc::toNSString(name);
    objc::Id found = objc::send<objc::Id>(Operator_Convert(), "fontWithFamily:traits:weight:size:", family.get(), traits,
                                          kRegularWeight, static_cast<float>(size));
    return framework::New<NSFont>(found, false);
}

}  // namespace Cocoa
