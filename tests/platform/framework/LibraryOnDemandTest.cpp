/*
 * Checks that LibraryOnDemand opens its library at the first Bind and not in its constructor, and
 * that a failed Bind returns false and nulls the caller's pointer.
 */
#include "platform/framework/LibraryOnDemand.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

bool loaded(const char* file) {
    // RTLD_NOLOAD yields a handle only for a library already in the process. That handle counts as
    // a reference, so it is closed again to leave the count unchanged.
    void* handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

}  // namespace

// A library waits for its first function: the speech engine's, which this program does not link.
TEST(LibraryOnDemand, OpensTheLibraryAtTheFirstFunctionBound) {
    const char* speech = "libespeak-ng.so.1";
    if (loaded(speech)) GTEST_SKIP() << speech << " is loaded already";
    framework::LibraryOnDemand library(speech);
    EXPECT_FALSE(loaded(speech));
    const char* (*info)(const char**) = nullptr;
    ASSERT_TRUE(library.Bind(info, "espeak_Info"));
    EXPECT_TRUE(loaded(speech));
    EXPECT_NE(info(nullptr), nullptr);
}

TEST(LibraryOnDemand, AMissingLibraryOrFunctionBindsNothing) {
    double (*cosine)(double) = nullptr;
    framework::LibraryOnDemand math("libm.so.6");
    ASSERT_TRUE(math.Bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0), 1);
    EXPECT_FALSE(math.Bind(cosine, "corvane_no_such_function"));
    EXPECT_EQ(cosine, nullptr);
    // The pointer is set again first, so the null below proves that the failed Bind cleared it.
    cosine = &::cos;
    framework::LibraryOnDemand missing("libcorvane-no-such-library.so.1");
    EXPECT_FALSE(missing.Bind(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);
}
