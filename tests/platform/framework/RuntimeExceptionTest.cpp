/*
 * Raises a real exception by reading an object as a number, then checks that its stack frames are
 * named, have addresses, include the raising call and survive a copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/Object.h"
#include "platform/framework/Variant.h"

using framework::RuntimeException;
using framework::String;

namespace {

TEST(RuntimeException, TheStackNamesTheCallsThatMadeTheExceptionWhereverItIsRead) {
    try {
        framework::Variant(framework::New<framework::Object>()).Int64Value();
        FAIL() << "an object read as a number";
    } catch (const RuntimeException& raised) {
        std::vector<String> stack = raised.Stack();
        std::vector<RuntimeException::StackFrame> frames = raised.CallStack();
        // Stack and CallStack must describe the same frames in the same order, which the loop
        // checks index by index.
        ASSERT_EQ(stack.size(), frames.size());
        ASSERT_FALSE(frames.empty());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i].Name, stack[i]);
            EXPECT_FALSE(frames[i].Name.IsEmpty());
            EXPECT_NE(frames[i].Address, 0u);
        }
        // The signature is searched for inside each name, so extra text around it does not matter,
        // nor does the frame's position in the stack.
        auto raiser = std::find_if(stack.begin(), stack.end(), [](const String& name) {
            return name.ToUTF8().find("framework::Variant::Int64Value() const") != std::string::npos;
        });
        EXPECT_NE(raiser, stack.end());
        RuntimeException copy = raised;  // as a rethrow by value would make it
        EXPECT_EQ(copy.Stack(), stack);
    }
}

}  // namespace
