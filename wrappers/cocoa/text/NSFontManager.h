#pragma once
#include <cstdint>
#include <vector>

#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSArray;
class NSFont;
class NSFontDescriptor;

// The application's native font manager: installed families and fonts, conversions between faces,
// traits, weights and sizes, and the user's font collections. Trait masks: italic 1, bold 2; weight 5
// is the regular weight. Font and descriptor arguments cross as nil when they are nil or wrap nothing.
class NSFontManager : public NSObject {
public:
    using NSObject::NSObject;
    // A wrapper of the shared font manager, holding a reference of its own.
    NSFontManager();
    virtual void Constructor();
    using NSObject::Constructor;

    // The same wrapper on every call, made on the first.
    static framework::Ref<NSFontManager> SharedManager();

    bool Enabled() const;
    void Enabled(bool value);

    virtual bool AddCollection(const framework::String& name, int32_t options);
    // NilObjectException, sending nothing, for an empty list or a nil element.
    virtual void AddFontDescriptors(const std::vector<framework::Ref<NSFontDescriptor>>& descriptors,
                                    const framework::String& collection);
    virtual std::vector<framework::String> AvailableFontFamilies() const;
    virtual std::vector<framework::String> AvailableFonts() const;
    virtual std::vector<framework::String> AvailableFonts(const framework::Ref<NSFontDescriptor>& descriptor) const;
    virtual std::vector<framework::String> AvailableFonts(uint32_t traits) const;
    // The PostScript names of the family's members; empty for a family that is not installed.
    virtual std::vector<framework::String> AvailableMembersOfFontFamily(const framework::String& family) const;
    virtual std::vector<framework::String> CollectionNames() const;
    virtual framework::Ref<NSFont> ConvertFontToFace(const framework::Ref<NSFont>& font, const framework::String& face);
    virtual framework::Ref<NSFont> ConvertFontToFamily(const framework::Ref<NSFont>& font, const framework::String& family);
    // Nil for a nil font, sending nothing; otherwise a wrapper of the answer, of nothing when it is nil.
    virtual framework::Ref<NSFont> ConvertFontToHaveTrait(const framework::Ref<NSFont>& font, int32_t trait);
    virtual framework::Ref<NSFont> ConvertFontToNotHaveTrait(const framework::Ref<NSFont>& font, uint32_t trait);
    virtual framework::Ref<NSFont> ConvertFontToSize(const framework::Ref<NSFont>& font, float size);
    virtual framework::Ref<NSFont> ConvertWeight(const framework::Ref<NSFont>& font, bool upward);
    virtual std::vector<framework::Ref<NSFontDescriptor>> FontDescriptorsInCollection(const framework::String& collection) const;
    virtual bool FontHasTraits(const framework::String& fontName, uint32_t traits) const;
    // "System" and "SmallSystem" give the system fonts (the small one at its own size); any other name is a
    // family, and one that matches nothing gives a wrapper of nothing, never nil.
    virtual framework::Ref<NSFont> GetFont(const framework::String& name, double size, bool bold, bool italic);
    // Nil for a family that matches nothing.
    virtual framework::Ref<NSFont> GetFontFromFamily(const framework::String& family, int32_t traits, double size);
    virtual bool IsMultiple() const;
    // An empty face asks for the family's own name.
    virtual framework::String LocalizedName(const framework::String& family, const framework::String& face) const;
    virtual bool RemoveCollection(const framework::String& name);
    virtual void RemoveFontDescriptor(const framework::Ref<NSFontDescriptor>& descriptor, const framework::String& collection);
    virtual framework::Ref<NSFont> SelectedFont() const;
    virtual void SetSelectedFont(const framework::Ref<NSFont>& font, bool isMultiple);
    virtual uint32_t TraitsOfFont(const framework::Ref<NSFont>& font) const;
    virtual int32_t WeightOfFont(const framework::Ref<NSFont>& font) const;

    framework::String ClassName() const override { return "Cocoa.NSFontManager"; }

private:
    static std::vector<framework::String> GetStringValues(const framework::Ref<NSArray>& array);
};

}  // namespace Cocoa
