#pragma once
#include <cstdint>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"
#include "wrappers/core/NSRange.h"

namespace Cocoa {

class NSColor;
class NSLayoutManager;
class NSTextContainer;

// A native text block: a run of paragraphs laid out as one box, with sizes by dimension, frame layers
// around its content and colours. Everything lives on the native side; object arguments may be nil.
// Setters that need further arguments take the assigned value last.
class NSTextBlock : public NSObject {
public:
    // The platform's numbering of each, passed through unchanged.
    enum NSTextBlockValueType : uint32_t { NSTextBlockAbsoluteValueType = 0, NSTextBlockPercentageValueType = 1 };
    enum NSTextBlockDimension : uint32_t {
        NSTextBlockWidth = 0,
        NSTextBlockMinimumWidth = 1,
        NSTextBlockMaximumWidth = 2,
        NSTextBlockHeight = 3,
        NSTextBlockMinimumHeight = 4,
        NSTextBlockMaximumHeight = 5
    };
    enum NSTextBlockLayer : int32_t { NSTextBlockPadding = 0, NSTextBlockBorder = 1, NSTextBlockMargin = 2 };
    enum NSTextBlockVerticalAlignment : uint32_t {
        NSTextBlockTopAlignment = 0,
        NSTextBlockMiddleAlignment = 1,
        NSTextBlockBottomAlignment = 2,
        NSTextBlockBaselineAlignment = 3
    };

    using NSObject::NSObject;
    NSTextBlock() { NSTextBlock::Constructor(); }

    virtual void BorderColor(const framework::Ref<NSColor>& color);  // every edge
    virtual framework::Ref<NSColor> BorderColor(NSRectEdge edge);
    virtual void BorderColor(NSRectEdge edge, const framework::Ref<NSColor>& color);
    virtual NSRect Bounds(NSRect contentRect, NSRect rect, const framework::Ref<NSTextContainer>& container,
                          NSRange range);
    using NSObject::Constructor;
    virtual void Constructor();
    virtual float ContentWidth();
    virtual void ContentWidth(NSTextBlockValueType type, float value);
    virtual NSTextBlockValueType ContentWidthValueType();
    virtual void DrawBackground(NSRect frame, objc::Id view, NSRange range,
                                const framework::Ref<NSLayoutManager>& layoutManager);
    virtual NSRect Rect(NSPoint point, NSRect rect, const framework::Ref<NSTextContainer>& container, NSRange range);
    virtual float Value(NSTextBlockDimension dimension);
    virtual void Value(NSTextBlockValueType type, NSTextBlockDimension dimension, float value);
    virtual NSTextBlockValueType ValueType(NSTextBlockDimension dimension);
    virtual float Width(NSTextBlockLayer layer, NSRectEdge edge);
    virtual void Width(NSTextBlockValueType type, NSTextBlockLayer layer, NSRectEdge edge, float value);
    virtual void Width(NSTextBlockValueType type, NSTextBlockLayer layer, float value);  // every edge
    virtual NSTextBlockValueType WidthValueType(NSTextBlockLayer layer, NSRectEdge edge);

    framework::Ref<NSColor> BackgroundColor() const;
    void BackgroundColor(const framework::Ref<NSColor>& color);
    NSTextBlockVerticalAlignment VerticalAlignment() const;
    void VerticalAlignment(NSTextBlockVerticalAlignment alignment);

    framework::String ClassName() const override { return "Cocoa.NSTextBlock"; }
};

}  // namespace Cocoa
