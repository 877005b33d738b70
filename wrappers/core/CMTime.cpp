/*
 * Converts a media time through CoreMedia's function, typed by the platform header's own
 * declaration.
 */
#include "wrappers/core/CMTime.h"

#include "platform/framework/System.h"

namespace Cocoa {

double CMTimeGetSeconds(const CMTime& time) {
    return framework::System::BindFunction<decltype(::CMTimeGetSeconds)>("CMTimeGetSeconds", "CoreMedia.framework")(time);
}

}  // namespace Cocoa
