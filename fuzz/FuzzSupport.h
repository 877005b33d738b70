#pragma once
// What the fuzz targets share: the check that ends a run with its input, Foundation made ready before the
// first input, and text made of the input's bytes in the encodings callers hand the layer.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/corefoundation/CoreFoundation.h"

namespace fuzz {

// Stops the run as a crash, which the fuzzer reports with the input, when the condition fails.
void Require(bool condition);

// A target's body: one input, handed on as a caller would.
using Body = void (*)(const uint8_t* data, std::size_t size);

// Before the first input. Foundation's classes keep one-time objects from +initialize where the leak
// checker cannot follow them: with the checker off, the classes (common ones and those given) are made,
// the set-up (when given) runs, and the body reads the warm-up input once.
int Prepare(std::initializer_list<const char*> classes, Body body, std::string_view warmUp, void (*setUp)() = nullptr);
// The shared application, as the program makes it: the text readers style text with AppKit's fonts,
// which come with it (and so need a display). A set-up for Prepare.
void MakeSharedApplication();
// One input, in an autorelease pool of its own.
int RunOne(Body body, const uint8_t* data, std::size_t size);

// The encodings text reaches the layer in; an index of the input picks one.
CFStringEncoding EncodingAt(uint8_t index);
// A new string of the bytes in the encoding, or NULL where they are no text in it.
CFStringRef NewString(const std::string& bytes, CFStringEncoding encoding);

// A folder of the run's own under the temporary folder, removed when the run ends.
const std::string& ScratchFolder();

}  // namespace fuzz
