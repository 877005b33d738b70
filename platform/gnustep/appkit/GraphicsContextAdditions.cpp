// A graphics context's colour rendering intent, which AppKit here has no place for: kept per context.
#include "platform/gnustep/foundation/Additions.h"
#include "platform/gnustep/foundation/KeptState.h"
#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/Classes.h"

namespace gnustep {

namespace {

// Reads the same KeptState entry the setter writes, filed under the context and the key
// "colorRenderingIntent"; the two spellings must match or a stored intent is not found again. A
// context that was given none answers 0.
objc::NSInteger colorRenderingIntent(objc::Id self, objc::Sel) noexcept {
    return guarded<objc::NSInteger>("-[NSGraphicsContext colorRenderingIntent]", 0,
                                    [&] { return KeptState::Integer(self, "colorRenderingIntent", 0); });
}

void setColorRenderingIntent(objc::Id self, objc::Sel, objc::NSInteger intent) noexcept {
    // The block returns 0 only because guarded is used here with int; the method itself answers
    // nothing, as the "v" in its encoding says.
    guarded<int>("-[NSGraphicsContext setColorRenderingIntent:]", 0, [&] {
        KeptState::SetInteger(self, "colorRenderingIntent", intent);
        return 0;
    });
}

}  // namespace

void AddGraphicsContextMethods() {
    objc::ClassRef context = objc::lookUpClass("NSGraphicsContext");
    KeptState::RegisterClass(context);
    add(context, "colorRenderingIntent", objc::function_cast<objc::Imp>(&colorRenderingIntent), "q@:");
    add(context, "setColorRenderingIntent:", objc::function_cast<objc::Imp>(&setColorRenderingIntent), "v@:q");
}

}  // namespace gnustep
