#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/corefoundation/CFData.h"
#include "wrappers/corefoundation/CFURL.h"

using namespace CoreFoundation;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

class CFURLBookmark : public testing::Test {
protected:
    Ref<FolderItem> Made(const std::string& name) {
        auto item = New<FolderItem>(String(home + "/" + name));
        item->CreateAsFolder();
        return item;
    }
    Ref<FolderItem> Link(const std::string& name, const std::string& target) {
        EXPECT_EQ(symlink(target.c_str(), (home + "/" + name).c_str()), 0);
        return New<FolderItem>(String(home + "/" + name));
    }
    std::string home = std::getenv("HOME");
};

TEST_F(CFURLBookmark, DataMadeForAnItemResolvesToItUntilItIsGone) {
    auto folder = Made("Sessions");
    EXPECT_FALSE(CFURL::CreateBookmarkData(nullptr, 0, std::nullopt, nullptr));
    for (const CFURL::PropertyNames& names : {CFURL::PropertyNames{}, CFURL::PropertyNames{std::vector<String>{}},
                                              CFURL::PropertyNames{std::vector<String>{"kCFURLNameKey"}}}) {
        auto data = CFURL::CreateBookmarkData(folder, 0, names, Made("elsewhere"));
        ASSERT_TRUE(data);
        EXPECT_EQ(CFGetRetainCount(data->Reference()), 1);  // the new wrapper took the created data over
        bool isStale = true;
        auto url = CFURL::CreateByResolvingBookmarkData(data, isStale, 0, names, nullptr);
        ASSERT_TRUE(url);
        EXPECT_FALSE(isStale);
        EXPECT_EQ(url->Path(true), folder->NativePath());
        EXPECT_EQ(CFGetRetainCount(url->Reference()), 1);
    }
    auto data = CFURL::CreateBookmarkData(folder, 0, std::nullopt, nullptr);
    folder->Delete();
    try {
        CFURL::CreateByResolvingBookmarkData(data, 0, std::nullopt, nullptr);
        ADD_FAILURE() << "a bookmark to a deleted item resolved";
    } catch (const MacOSError& error) {
        EXPECT_EQ(error.ErrorNumber, 4);
        EXPECT_EQ(error.Message.ToUTF8().rfind("NSCocoaErrorDomain: ", 0), 0u) << error.Message.ToUTF8();
    }
    EXPECT_THROW(CFURL::CreateByResolvingBookmarkData(nullptr, 0, std::nullopt, nullptr), framework::NilObjectException);
}

TEST_F(CFURLBookmark, ASymbolicLinkIsTheAliasThatHoldsBookmarkData) {
    auto target = Made("Plug-Ins");
    auto alias = Link("Plug-Ins alias", "Plug-Ins");
    auto data = CFURL::CreateBookmarkDataFromFile(alias);
    ASSERT_TRUE(data);
    EXPECT_EQ(CFURL::CreateByResolvingBookmarkData(data, 0, std::nullopt, nullptr)->Path(true), target->NativePath());
    EXPECT_FALSE(CFURL::CreateBookmarkDataFromFile(nullptr));

    struct Case {
        Ref<FolderItem> item;
        int32_t code;
    };
    for (const Case& c : {Case{target, 259}, Case{New<FolderItem>(String(home + "/missing")), 260}}) {
        try {
            CFURL::CreateBookmarkDataFromFile(c.item);
            ADD_FAILURE() << c.item->NativePath().ToUTF8();
        } catch (const MacOSError& error) {
            EXPECT_EQ(error.ErrorNumber, c.code) << c.item->NativePath().ToUTF8();
        }
    }
}

TEST_F(CFURLBookmark, AnAliasItemGivesItsTargetsURLWhenAskedToResolve) {
    auto target = Made("Prefs");
    auto alias = Link("Prefs alias", home + "/Prefs");
    EXPECT_EQ(CFURL(alias, true).Path(true), target->NativePath());
    EXPECT_EQ(CFURL(alias, false).Path(true), alias->NativePath());
    EXPECT_EQ(CFURL(target, true).Path(true), target->NativePath());

    auto broken = Link("Gone alias", home + "/gone");
    Ref<CFURL> url;
    EXPECT_NO_THROW(url = New<CFURL>(broken, true));
    EXPECT_EQ(url->Path(true), broken->NativePath());
}

TEST_F(CFURLBookmark, ResolvingAnAliasGivesItsTargetAndAnyOtherItemTheSameWrapper) {
    auto folder = Made("Plain");
    auto url = New<CFURL>(folder, false);
    EXPECT_EQ(url->ResolveAlias(0), url);
    EXPECT_THROW(url->AppendComponent("missing", false)->ResolveAlias(0), framework::NilObjectException);

    auto alias = New<CFURL>(Link("Plain alias", home + "/Plain"), false);
    auto resolved = alias->ResolveAlias(0);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->Path(true), folder->NativePath());
}

}  // namespace
