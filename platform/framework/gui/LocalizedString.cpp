/*
 * Looks a key up through the main bundle's native call, and gives the default text straight away
 * when there is no bundle.
 */
#include "platform/framework/gui/LocalizedString.h"

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/gui/Native.h"
#include "platform/objc/Send.h"

namespace framework::gui {

String LocalizedString(const String& key, const String& defaultText, const String& table) {
    objc::Id bundle = objc::send<objc::Id>(native::cls("NSBundle"), "mainBundle");
    if (!bundle) return defaultText;
    objc::Owned nativeKey = objc::toNSString(key), nativeDefault = objc::toNSString(defaultText);
    // An empty table name is passed as nil, which the native lookup takes as the default table.
    objc::Owned nativeTable = table.IsEmpty() ? objc::Owned() : objc::toNSString(table);
    return objc::toString(objc::send<objc::Id>(bundle, "localizedStringForKey:value:table:", nativeKey.get(),
                                               nativeDefault.get(), nativeTable.get()));
}

}  // namespace framework::gui
