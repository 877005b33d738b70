#pragma once
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native table column.
class NSTableColumn : public NSObject {
public:
    using NSObject::NSObject;
    NSTableColumn() = default;
    explicit NSTableColumn(const framework::String& identifier);

    // Sets the header cell's text; a column without a header cell is left as it is.
    virtual void Title(const framework::String& title);

    double Width() const;
    void Width(double width);

    framework::String ClassName() const override { return "Cocoa.NSTableColumn"; }
};

}  // namespace Cocoa
