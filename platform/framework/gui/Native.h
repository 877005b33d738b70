#pragma once
#include <initializer_list>
#include <vector>

#include "platform/framework/Color.h"
#include "platform/framework/String.h"
#include "platform/framework/gui/Geometry.h"
#include "platform/objc/Owned.h"

namespace framework::gui::native {

// Small helpers the GUI classes share for crossing into AppKit.
objc::ClassRef cls(const char* name);                          // raises when AppKit lacks the class
objc::Owned make(const char* className, const char* init = "init");  // alloc + init, owned
objc::Owned makeView(const char* className, const Rect& frame);       // alloc + initWithFrame:, owned
objc::Id autoreleasedString(const String& text);               // for answers a callback hands back
objc::Id shownString(const String& text);  // the same for text that is drawn: bytes that are no text show as U+FFFD
objc::Id array(const std::vector<objc::Id>& items);            // an autoreleased NSArray
objc::Id color(const Color& c);                                 // an autoreleased NSColor
objc::Id systemFont(double size, bool bold);                    // size 0: the system's size
Rect frameOf(objc::Id view);
// A string constant AppKit or Foundation exports (NSDefaultRunLoopMode, …); raises when absent.
objc::Id constant(const char* symbol);
// A view whose origin is its top-left corner, so that layouts place controls as they read.
objc::ClassRef flippedViewClass();

}  // namespace framework::gui::native
