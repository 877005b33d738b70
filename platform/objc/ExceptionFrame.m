// The one Objective-C exception frame. Plain Objective-C on purpose: the same @try compiled as
// Objective-C++ crashes on this runtime when an exception is thrown.
#include <objc/objc.h>

typedef void (*CorvaneTrampoline)(void *context);

id corvane_objc_try(CorvaneTrampoline trampoline, void *context) {
  @try {
    trampoline(context);
  }
  @catch (id exception) {
    return exception;
  }
  return nil;
}
