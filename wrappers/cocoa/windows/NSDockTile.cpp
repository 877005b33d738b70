#include "wrappers/cocoa/windows/NSDockTile.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/Variant.h"
#include "platform/objc/Send.h"

namespace Cocoa {

NSDockTile::NSDockTile() {
    // alloc and init hand over a reference the wrapper takes as its own.
    NSObject::Constructor(Initialize(Allocate("NSDockTile")), true);
}

void NSDockTile::Display() { objc::send(Operator_Convert(), "display"); }

framework::String NSDockTile::BadgeLabel() const {
    return objc::toString(objc::send<objc::Id>(Operator_Convert(), "badgeLabel"));
}

void NSDockTile::BadgeLabel(const framework::String& label) {
    objc::Owned text = objc::toNSString(label);
    objc::send(Operator_Convert(), "setBadgeLabel:", text.get());
}

int32_t NSDockTile::BadgeValue() const {
    // A label such as "1e30" reads as a number no Int32 holds: the framework's conversion saturates.
    return framework::Variant(BadgeLabel()).Int32Value();
}

void NSDockTile::BadgeValue(int32_t value) { BadgeLabel(framework::Variant(value).StringValue()); }

objc::Id NSDockTile::ContentView() const { return objc::send<objc::Id>(Operator_Convert(), "contentView"); }

void NSDockTile::ContentView(objc::Id view) { objc::send(Operator_Convert(), "setContentView:", view); }

objc::Id NSDockTile::Owner() const { return objc::send<objc::Id>(Operator_Convert(), "owner"); }

bool NSDockTile::ShowsApplicationBadge() const {
    return FromBOOL(objc::send<objc::BOOL>(Operator_Convert(), "showsApplicationBadge"));
}

void NSDockTile::ShowsApplicationBadge(bool shows) {
    objc::send(Operator_Convert(), "setShowsApplicationBadge:", ToBOOL(shows));
}

NSSize NSDockTile::Size() const { return objc::send<NSSize>(Operator_Convert(), "size"); }

}  // namespace Cocoa
