#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/framework/FolderItem.h"
#include "wrappers/cocoa/graphics/AVAsset.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"

namespace {

// The wrappers find the media classes by name and never load their layer: a class that arrives after
// the first look stays unseen for the run.
TEST(AVAssetWithoutTheMediaLayer, StaysNilOnceTheLayerLoadsLater) {
    std::string wave = std::string(std::getenv("CORVANE_SOURCE_DIR")) + "/tests/platform/avfoundation/fixture/quarter.wav";
    auto url = framework::New<Cocoa::NSURL>(framework::New<framework::FolderItem>(framework::String(wave)));
    ASSERT_EQ(Cocoa::NSClassFromString("AVAsset"), nullptr);
    EXPECT_EQ(Cocoa::AVAsset::AssetWithURL(url), nullptr);

    void* layer = dlopen(CORVANE_AVFOUNDATION_LIBRARY, RTLD_NOW | RTLD_GLOBAL);  // kept: its classes stay registered
    ASSERT_NE(layer, nullptr) << dlerror();
    ASSERT_NE(Cocoa::NSClassFromString("AVAsset"), nullptr);
    EXPECT_EQ(Cocoa::AVAsset::AssetWithURL(url), nullptr);
}

}  // namespace
