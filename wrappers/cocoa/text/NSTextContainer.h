#pragma once
#include <cstdint>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

class NSLayoutManager;
class NSTextView;

// A native text container: the region a layout manager lays lines of text into.
class NSTextContainer : public NSObject {
public:
    enum NSLineSweepDirection : uint32_t {
        NSLineSweepLeft = 0,
        NSLineSweepRight = 1,
        NSLineSweepDown = 2,
        NSLineSweepUp = 3
    };
    enum NSLineMovementDirection : uint32_t {
        NSLineDoesntMove = 0,
        NSLineMovesLeft = 1,
        NSLineMovesRight = 2,
        NSLineMovesDown = 3,
        NSLineMovesUp = 4
    };

    using NSObject::NSObject;
    explicit NSTextContainer(NSSize size) { NSTextContainer::Constructor(size); }

    using NSObject::Constructor;
    virtual void Constructor(NSSize size);
    virtual bool ContainsPoint(NSPoint point);
    virtual bool IsSimpleRectangularTextContainer();
    // The fragment granted for the proposed rectangle; the platform writes what is left into remaining,
    // which is neither read nor cleared first.
    virtual NSRect LineFragmentRect(NSRect proposed, NSLineSweepDirection sweep, NSLineMovementDirection movement,
                                    NSRect& remaining);
    // A nil layout manager is sent as nil.
    virtual void ReplaceLayoutManager(const framework::Ref<NSLayoutManager>& layoutManager);

    NSSize ContainerSize() const;
    void ContainerSize(NSSize size);
    bool HeightTracksTextView() const;
    void HeightTracksTextView(bool tracks);
    framework::Ref<NSLayoutManager> LayoutManager() const;
    void LayoutManager(const framework::Ref<NSLayoutManager>& layoutManager);
    float LineFragmentPadding() const;
    void LineFragmentPadding(float padding);
    framework::Ref<NSTextView> TextView() const;
    // NilObjectException for nil, before anything is sent.
    void TextView(const framework::Ref<NSTextView>& view);
    bool WidthTracksTextView() const;
    void WidthTracksTextView(bool tracks);

    framework::String ClassName() const override { return "Cocoa.NSTextContainer"; }
};

}  // namespace Cocoa
