#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"

// The ownership table the Quartz wrapper tests share: each row wraps a native reference, borrowed or taken
// over, and the wrapper's life must leave the reference's count where it found it.
namespace quartz_ownership {

struct Row {
    const char* name;
    const void* ref;
    std::function<void(const void*, bool)> wrap;
};

inline void ExpectBalanced(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        CFIndex before = CFGetRetainCount(row.ref);
        row.wrap(row.ref, false);
        EXPECT_EQ(CFGetRetainCount(row.ref), before) << row.name;
        row.wrap(CFRetain(row.ref), true);
        EXPECT_EQ(CFGetRetainCount(row.ref), before) << row.name << " owning";
    }
}

}  // namespace quartz_ownership
