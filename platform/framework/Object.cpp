/*
 * Defines ClassName here because Object.h only forward-declares String.
 */
#include "platform/framework/Object.h"

#include "platform/framework/String.h"

namespace framework {

String Object::ClassName() const { return "Object"; }

}  // namespace framework
