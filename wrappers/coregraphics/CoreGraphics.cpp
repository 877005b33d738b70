/*
 * Builds geometry values, reads two platform constants and flattens arrays into native memory. The
 * constant getters share one template that finds a symbol by name and copies its bytes; the array
 * functions share another that copies element by element. Nothing is cached between calls.
 */
#include "wrappers/coregraphics/CoreGraphics.h"

#include <cstring>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Scheduler.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

namespace CoreGraphics {

namespace {

// The value of the Carbon bundle's data symbol of that name; all zeros when there is none.
template <typename T>
T platformConstant(const char* name) {
    T value{};
    auto carbon = CoreFoundation::CarbonBundle();
    if (!carbon) return value;
    // T must match the symbol's real type, because its size alone decides how many bytes are read.
    if (const void* address = carbon->DataPointerNotRetained(name)) std::memcpy(&value, address, sizeof value);
    return value;
}

template <typename T>
framework::Ref<framework::MemoryBlock> toMemoryBlock(const std::optional<std::vector<T>>& elements) {
    if (!elements) throw framework::NilObjectException("");
    auto block = framework::New<framework::MemoryBlock>(elements->size() * sizeof(T));
    for (std::size_t i = 0; i < elements->size(); ++i) {
        // Three points fill 48 bytes, the third starting at 2 * 16 = 32.
        std::memcpy(block->Data() + i * sizeof(T), &(*elements)[i], sizeof(T));
        // The vector is held by reference across this yield and must not change size: the block
        // was sized once, before the loop.
        framework::YieldToScheduler();
    }
    return block;
}

}  // namespace

CGPoint CGPointMake(double x, double y) { return {x, y}; }

CGSize CGSizeMake(double width, double height) { return {width, height}; }

CGRect CGRectMake(double x, double y, double width, double height) {
    return {CGPointMake(x, y), CGSizeMake(width, height)};
}

CGRect CGRectNull() { return platformConstant<CGRect>("CGRectNull"); }

// With the all-zero fallback, a transform maps every point to (0, 0).
CGAffineTransform CGAffineTransformIdentity() { return platformConstant<CGAffineTransform>("CGAffineTransformIdentity"); }

framework::Ref<framework::MemoryBlock> PointsToMemoryBlock(const std::optional<std::vector<CGPoint>>& points) {
    return toMemoryBlock(points);
}

framework::Ref<framework::MemoryBlock> RectsToMemoryBlock(const std::optional<std::vector<CGRect>>& rects) {
    return toMemoryBlock(rects);
}

}  // namespace CoreGraphics
