#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

constexpr const char* kExpansionToolTips = "allowsExpansionToolTips";

// GNUstep shows no expansion tool tips: the control only keeps what it was told.
objc::BOOL allowsExpansionToolTips(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::BOOL>(kExpansionToolTips, 0,
                               [&] { return KeptState::Integer(self, kExpansionToolTips, 0) ? objc::BOOL{1} : objc::BOOL{0}; });
}

void setAllowsExpansionToolTips(objc::Id self, objc::Sel, objc::BOOL flag) noexcept {
    guarded<int>("setAllowsExpansionToolTips:", 0, [&] {
        KeptState::SetInteger(self, kExpansionToolTips, flag & 1);
        return 0;
    });
}

// The search field's cell keeps the template; the field answers for it.
objc::Id searchMenuTemplate(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::Id>("searchMenuTemplate", nullptr, [&] {
        return objc::send<objc::Id>(objc::send<objc::Id>(self, "cell"), "searchMenuTemplate");
    });
}

// A plain control takes a target and an action as the original platform's does: its cell must hold them,
// where GNUstep gives it a bare cell that refuses them.
Original originalCellClass;
objc::ClassRef cellClass(objc::Id self, objc::Sel selector) noexcept {
    return guarded<objc::ClassRef>("cellClass", nullptr, [&] {
        objc::ClassRef answer = originalCellClass.call<objc::ClassRef>(self, selector);
        return answer == objc::lookUpClass("NSCell") ? objc::lookUpClass("NSActionCell") : answer;
    });
}

}  // namespace

void AddControlMethods() {
    objc::ClassRef control = objc::lookUpClass("NSControl");
    // A control's rows go with it as every view's do.
    KeptState::RegisterClass(objc::lookUpClass("NSView"));
    add(control, "allowsExpansionToolTips", objc::function_cast<objc::Imp>(&allowsExpansionToolTips), "C16@0:8");
    add(control, "setAllowsExpansionToolTips:", objc::function_cast<objc::Imp>(&setAllowsExpansionToolTips),
        "v20@0:8C16");
    originalCellClass = replace(metaclassOf("NSControl"), "cellClass", objc::function_cast<objc::Imp>(&cellClass));
    add(objc::lookUpClass("NSSearchField"), "searchMenuTemplate", objc::function_cast<objc::Imp>(&searchMenuTemplate),
        "@16@0:8");
}

}  // namespace gnustep
