/*
 * Sets a path on the control, then calls Pick or Open directly and checks both what the control
 * answers and the native pop-up behind Handle. The pop-up lists the full path at index 0 and its
 * parents after it, then a separator and the Choose item, so the index of Choose depends on the
 * depth of the path. The folder chooser's answer comes from a test hook.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/framework/gui/Application.h"
#include "platform/pathcontrol/dtPath.h"
#include "platform/objc/Send.h"
#include "platform/framework/NSStringBridge.h"

using framework::String;

TEST(dtPath, ListsThePathsComponentsDeepestFirstThenChoose) {
    framework::gui::Application::Shared();
    dtPath path;
    path.SetPath("/home/user/Documents/Corvane");
    std::vector<String> expected{"/home/user/Documents/Corvane", "/home/user/Documents", "/home/user", "/home", "/"};
    ASSERT_EQ(path.Components().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(path.Components()[i], expected[i]);
    objc::Id popup = path.Handle();
    EXPECT_EQ(objc::send<objc::NSInteger>(popup, "numberOfItems"), 7);   // five, a separator, Choose…
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(popup, "titleOfSelectedItem")), String("Corvane"));
    EXPECT_EQ(objc::toString(objc::send<objc::Id>(objc::send<objc::Id>(popup, "lastItem"), "title")),
              String("Choose\u2026"));
}

TEST(dtPath, PickingAComponentOrChoosingAFolderRaisesClicked) {
    framework::gui::Application::Shared();
    dtPath path;
    path.SetPath("/home/user/Documents/Corvane");
    std::vector<std::pair<int, String>> clicks;
    path.Clicked = [&](dtPath&, int x, const String& chosen) { clicks.emplace_back(x, chosen); };
    // Counted from the deepest entry at 0, index 2 is /home/user.
    path.Pick(2);
    dtPath::SetChooseFolderHookForTesting([] { return String("/srv/backups"); });
    // Five components take 0 to 4 and the separator 5, so 6 is Choose and the handler gets the
    // hook's folder.
    path.Pick(6);
    dtPath::SetChooseFolderHookForTesting([] { return String(); });   // Cancel
    path.Pick(6);
    // The hook is static, so it is cleared here or it would outlive this test.
    dtPath::SetChooseFolderHookForTesting(nullptr);
    // Three picks give two clicks: an empty answer from the chooser raises nothing.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].first, 2);
    EXPECT_EQ(clicks[0].second, String("/home/user"));
    EXPECT_EQ(clicks[1].second, String("/srv/backups"));
    // The pop-up shows the path again; the handler decides whether it changes.
    EXPECT_EQ(objc::send<objc::NSInteger>(path.Handle(), "indexOfSelectedItem"), 0);
    int opened = 0;
    path.OpenEvent = [&](dtPath& control) {
        ++opened;
        control.SetStyle(dtPath::StylePopUp);
    };
    path.Open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(path.Style(), 2);
}

TEST(dtPath, AHandlerMaySetAnotherPathBeforeItReadsThePickedOne) {
    framework::gui::Application::Shared();
    dtPath path;
    path.SetPath("/home/user/Documents/Corvane");
    String seen;
    path.Clicked = [&](dtPath& sender, int, const String& chosen) {
        // chosen is a reference, so its text must stay readable after SetPath replaces the
        // components it was picked from.
        sender.SetPath("/srv");
        seen = chosen;
    };
    path.Pick(1);
    EXPECT_EQ(seen, String("/home/user/Documents"));
    EXPECT_EQ(path.Path(), String("/srv"));
}
