#pragma once
#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/framework/String.h"

namespace testing_support {

// A text of UTF-16 code units taken as they are, a lone surrogate included.
inline framework::String TextOfUnits(const std::u16string& units) {
    return framework::String::FromBytes(std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2),
                                        objc::unicharEncoding());
}

}  // namespace testing_support
