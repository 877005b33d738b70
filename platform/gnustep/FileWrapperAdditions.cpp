#include "platform/gnustep/Additions.h"

namespace gnustep {

void AddFileWrapperMethods() {}

}  // namespace gnustep
