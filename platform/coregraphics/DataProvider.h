#pragma once
#include <utility>

#include "platform/coregraphics/CoreGraphics.h"
#include "platform/coregraphics/QuartzObject.h"
#include "platform/corefoundation/Owned.h"

namespace coregraphics {

// A source of bytes: the CF data it holds a count of.
class DataProvider : public QuartzObject {
public:
    static constexpr const char* kTypeName = "CGDataProvider";

    explicit DataProvider(CoreFoundation::Owned<CFDataRef> data) : data_(std::move(data)) {}

    CFDataRef Data() const { return data_.get(); }

private:
    CoreFoundation::Owned<CFDataRef> data_;
};

}  // namespace coregraphics
