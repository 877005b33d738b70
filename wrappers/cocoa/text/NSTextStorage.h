#pragma once
#include "wrappers/cocoa/text/NSMutableAttributedString.h"

namespace Cocoa {

class NSArray;
class NSLayoutManager;

// A native text storage: the attributed text a text view shows, and the layout managers that lay it out.
class NSTextStorage : public NSMutableAttributedString {
public:
    NSTextStorage(objc::Id id, bool hasOwnership) : NSMutableAttributedString(id, hasOwnership) {}
    // A new, empty text storage: the members below need one, which a plain attributed string is not.
    NSTextStorage() : NSMutableAttributedString(nullptr, false) { NSTextStorage::Constructor(); }

    using NSMutableAttributedString::Constructor;
    void Constructor() override;

    // NilObjectException for a nil layout manager, before anything is sent.
    virtual void AddLayoutManager(const framework::Ref<NSLayoutManager>& layoutManager);
    // Sends the range as given: an empty range is not the whole string here.
    virtual void EnsureAttributesAreFixedInRange(NSRange range);
    // NilObjectException for a nil layout manager, before anything is sent.
    virtual void RemoveLayoutManager(const framework::Ref<NSLayoutManager>& layoutManager);

    NSRange EditedRange() const;
    bool FixesAttributesLazily() const;
    // The native layout managers, not converted.
    framework::Ref<NSArray> LayoutManagers() const;

    framework::String ClassName() const override { return "Cocoa.NSTextStorage"; }

protected:
    const char* AllocatedClassName() const override { return "NSTextStorage"; }
};

}  // namespace Cocoa
