#pragma once
#include <cstdint>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSFont;

// The application's native font manager.
class NSFontManager : public NSObject {
public:
    using NSObject::NSObject;
    // A wrapper of the shared font manager, with a reference of its own.
    NSFontManager();

    // The one shared wrapper, made on the first call.
    static framework::Ref<NSFontManager> SharedManager();

    // Nil for a nil font; otherwise always a wrapper, around nothing when the platform answers nil.
    virtual framework::Ref<NSFont> ConvertFontToHaveTrait(const framework::Ref<NSFont>& font, int32_t trait);
    // "System" and "SmallSystem" name the system fonts; any other name is a family. Never nil: a family
    // with no such font gives a wrapper around nothing.
    virtual framework::Ref<NSFont> GetFont(const framework::String& name, double size, bool bold, bool italic);

    framework::String ClassName() const override { return "Cocoa.NSFontManager"; }
};

}  // namespace Cocoa
