#pragma once
#include <cstdint>

#include "wrappers/core/NSGeometry.h"
#include "wrappers/core/NSObject.h"

namespace Cocoa {

// A native Dock tile: the badge on the application's or a window's tile, its content view and size.
class NSDockTile : public NSObject {
public:
    using NSObject::NSObject;
    // A new tile of its own, held by this wrapper only.
    NSDockTile();

    virtual void Display();

    framework::String BadgeLabel() const;
    void BadgeLabel(const framework::String& label);
    // The label read as a number: text that is no finite number gives 0, beyond Int32 it saturates.
    int32_t BadgeValue() const;
    void BadgeValue(int32_t value);  // 0 shows "0", not an empty badge
    objc::Id ContentView() const;    // bare, not retained
    void ContentView(objc::Id view);  // the tile keeps the view; the wrapper takes no reference
    objc::Id Owner() const;          // bare, not retained
    bool ShowsApplicationBadge() const;
    void ShowsApplicationBadge(bool shows);
    NSSize Size() const;

    framework::String ClassName() const override { return "Cocoa.NSDockTile"; }
};

}  // namespace Cocoa
