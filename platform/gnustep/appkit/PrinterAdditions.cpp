#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Send.h"

namespace gnustep {

namespace {

Original originalPrinterWithName;

// GNUstep makes a printer for any name it is asked: only the printers the system lists are answered.
objc::Id printerWithName(objc::Id self, objc::Sel selector, objc::Id name) noexcept {
    return guarded<objc::Id>("printerWithName:", nullptr, [&]() -> objc::Id {
        bool known = false;
        {
            objc::AutoreleasePool pool;
            objc::Id names = objc::send<objc::Id>(self, "printerNames");
            known = name && names && objc::send<objc::BOOL>(names, "containsObject:", name);
        }
        return known ? originalPrinterWithName.call<objc::Id>(self, selector, name) : nullptr;
    });
}

}  // namespace

void AddPrinterMethods() {
    originalPrinterWithName =
        replace(metaclassOf("NSPrinter"), "printerWithName:", objc::function_cast<objc::Imp>(&printerWithName));
}

}  // namespace gnustep
