#pragma once
// What the fuzz targets share: the check that ends a run with its input, Foundation made ready before the
// first input, and text made of the input's bytes in the encodings callers hand the layer.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"

namespace fuzz {

// Stops the run as a crash, which the fuzzer reports with the input, when the condition fails.
void Require(bool condition);

// Foundation's classes keep one-time objects from +initialize where the leak checker cannot follow them:
// the classes (common ones and those given) are made, and the warm-up run, with the checker off.
void Prepare(std::initializer_list<const char*> classes, const std::function<void()>& warmUp);

// The encodings text reaches the layer in; an index of the input picks one.
CFStringEncoding EncodingAt(uint8_t index);
// A new string of the bytes in the encoding, or NULL where they are no text in it.
CFStringRef NewString(const std::string& bytes, CFStringEncoding encoding);

// A folder of the run's own under the temporary folder, removed when the run ends.
const std::string& ScratchFolder();

}  // namespace fuzz
