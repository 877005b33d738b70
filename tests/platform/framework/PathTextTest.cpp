// Path texts: the platform's documented examples of each function and the names it keeps whole.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/framework/PathText.h"

namespace PathText = framework::PathText;

namespace {

// A user "me" at "/home/me", who is also the current user; no other user exists.
std::optional<std::string> homeOf(const std::string& user) {
    // An empty name means the current user, as in "~/x". For an unknown user there is no home, and
    // the path keeps its tilde: "~nobody/x" stays as it is.
    if (user.empty() || user == "me") return std::string("/home/me");
    return std::nullopt;
}

struct Row {
    std::string path, expected;
};

TEST(PathText, NamesAndExtensionsAsDocumented) {
    // Trailing separators are ignored before the last name is taken, so "scratch///" gives
    // "scratch", while a path of separators alone stays "/". A backslash belongs to the name:
    // "a\b/c\" ends in "c\".
    const Row last[] = {{"/tmp/scratch.tiff", "scratch.tiff"}, {"/tmp/scratch", "scratch"}, {"/tmp/", "tmp"},
                        {"scratch///", "scratch"},  {"/", "/"}, {"", ""}, {"~/", "~"}, {"a\\b/c\\", "c\\"}};
    for (const Row& row : last) EXPECT_EQ(PathText::LastComponent(row.path), row.expected) << row.path;

    // The trailing separator goes first, so "/tmp/" has the parent "/" and not "/tmp". A lone
    // relative name has an empty parent, and the root is its own parent.
    const Row parent[] = {{"/tmp/scratch.tiff", "/tmp"}, {"/tmp/lock/", "/tmp"}, {"/tmp/", "/"}, {"/tmp", "/"},
                          {"/", "/"}, {"scratch.tiff", ""}, {"a//b", "a"}, {"~/x", "~"}, {"a\\b/c", "a\\b"}};
    for (const Row& row : parent) EXPECT_EQ(PathText::DeletingLastComponent(row.path), row.expected) << row.path;

    // The extension follows the last dot of the last name, but a dot that begins the name does not
    // count: ".scratch.tiff" gives "tiff" and ".tiff" gives nothing.
    const Row extension[] = {{"/tmp/scratch.tiff", "tiff"}, {".scratch.tiff", "tiff"}, {"/tmp/scratch", ""},
                             {"/tmp/", ""}, {"/tmp/scratch..tiff", "tiff"}, {"/h/u/.bashrc", ""}, {"..", ""},
                             {"a/..", ""}, {".tiff", ""}, {"x.", ""}, {"a.b/", "b"}, {"a\\b.c\\d", "c\\d"}};
    for (const Row& row : extension) EXPECT_EQ(PathText::Extension(row.path), row.expected) << row.path;

    // One extension is removed along with any trailing separator, so "scratch..tiff" keeps its
    // first dot. "x." becomes "x" although Extension finds nothing there, so an empty extension
    // does not mean the path stays unchanged.
    const Row withoutExtension[] = {{"/tmp/scratch.tiff", "/tmp/scratch"}, {"/tmp/", "/tmp"},
                                    {"scratch.bundle/", "scratch"}, {"scratch..tiff", "scratch."}, {".tiff", ".tiff"},
                                    {"/", "/"}, {"/h/u/.bashrc", "/h/u/.bashrc"}, {"a/.b", "a/.b"}, {"..", ".."},
                                    {"/..", "/.."}, {"a/..", "a/.."}, {"a/.", "a/."}, {"...", "..."},
                                    {"x.", "x"}, {"a.b\\c", "a"}, {"", ""}};
    for (const Row& row : withoutExtension) EXPECT_EQ(PathText::DeletingExtension(row.path), row.expected) << row.path;
}

TEST(PathText, AppendingAsDocumented) {
    // One separator joins the parts, none is added to an empty path, and doubled ones already in
    // the path are reduced: "a//b" becomes "a/b/scratch.tiff".
    const Row component[] = {{"/tmp", "/tmp/scratch.tiff"}, {"/tmp/", "/tmp/scratch.tiff"}, {"/", "/scratch.tiff"},
                             {"", "scratch.tiff"}, {"a//b", "a/b/scratch.tiff"}, {"C:\\", "C:\\/scratch.tiff"}};
    for (const Row& row : component)
        EXPECT_EQ(PathText::AppendingComponent(row.path, "scratch.tiff"), row.expected) << row.path;
    // The appended part loses its trailing separator too, unless the whole result is the root.
    EXPECT_EQ(PathText::AppendingComponent("/tmp", "x/"), "/tmp/x");
    EXPECT_EQ(PathText::AppendingComponent("", "/"), "/");

    // The dot is added even after an existing one, so "/tmp/scratch." ends in "..tiff". A trailing
    // separator is dropped first, which puts the extension on the name: "/tmp/" becomes
    // "/tmp.tiff".
    const Row extension[] = {{"/tmp/scratch.old", "/tmp/scratch.old.tiff"}, {"/tmp/scratch.", "/tmp/scratch..tiff"},
                             {"/tmp/", "/tmp.tiff"}, {"scratch", "scratch.tiff"}, {"~", "~.tiff"},
                             {"~$report.docx", "~$report.docx.tiff"}, {"a\\", "a\\.tiff"}};
    for (const Row& row : extension)
        EXPECT_EQ(PathText::AppendingExtension(row.path, "tiff"), row.expected) << row.path;
    // Without a name there is nothing to extend, and the result is nullopt rather than an
    // unchanged path.
    for (const char* refused : {"", "/", "//"}) EXPECT_EQ(PathText::AppendingExtension(refused, "tiff"), std::nullopt);
    // An extension holding a separator would add a path level, so it is refused.
    EXPECT_EQ(PathText::AppendingExtension("a", "/b"), std::nullopt);
}

TEST(PathText, ComponentsAndRootsAsDocumented) {
    using List = std::vector<std::string>;
    EXPECT_EQ(PathText::Components("tmp/scratch"), (List{"tmp", "scratch"}));
    EXPECT_EQ(PathText::Components("/tmp/scratch"), (List{"/", "tmp", "scratch"}));
    // Runs of separators between names vanish, but a leading run and a trailing run each leave one
    // "/" entry.
    EXPECT_EQ(PathText::Components("//tmp//scratch//"), (List{"/", "tmp", "scratch", "/"}));
    EXPECT_EQ(PathText::Components("/"), (List{"/"}));
    EXPECT_EQ(PathText::Components(""), List{});
    EXPECT_EQ(PathText::Components("~/x"), (List{"~", "x"}));
    EXPECT_EQ(PathText::Components("\\\\host\\share/a\\b"), (List{"\\\\host\\share", "a\\b"}));

    for (const char* absolute : {"/", "/tmp", "//x"}) EXPECT_TRUE(PathText::IsAbsolute(absolute)) << absolute;
    // A tilde path counts as relative until it is expanded.
    for (const char* relative : {"", "tmp", "~", "~/x", "~$report.docx", "\\x", "C:\\x"})
        EXPECT_FALSE(PathText::IsAbsolute(relative)) << relative;
}

// Tilde expansion, reduced separators and "." names, ".." resolved in absolute paths only, no trailing
// separator; a backslash is a character like any other.
TEST(PathText, StandardizingAndAbbreviatingAsDocumented) {
    // The tilde is expanded before ".." is resolved, so "~/x/../y" becomes "/home/me/x/../y" and
    // then "/home/me/y". At the root a further ".." has no effect: "/a/b/../../.." climbs to "/"
    // and stays there.
    const Row standardized[] = {{"~", "/home/me"}, {"~/", "/home/me"}, {"~/x/../y", "/home/me/y"}, {"~me/x", "/home/me/x"},
                                {"~nobody/x", "~nobody/x"}, {"~$report.docx", "~$report.docx"},
                                {"/a//b/./c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/..", "/"}, {"/.", "/"},
                                {"/a/b/../../..", "/"}, {"a/../b", "a/../b"}, {"./a", "./a"}, {"a/.", "a"},
                                {".", "."}, {"/", "/"}, {"", ""}, {"a\\b/c", "a\\b/c"}, {"C:\\x", "C:\\x"},
                                {"\\", "\\"}, {"a/b\\", "a/b\\"}, {"\\\\host\\share", "\\\\host\\share"},
                                {"/t/\\/", "/t/\\"}};
    for (const Row& row : standardized) EXPECT_EQ(PathText::Standardized(row.path, homeOf), row.expected) << row.path;

    // An absolute path is standardized before the home is matched, so "/home/me//x/../y" ends as
    // "~/y". The match covers whole names, which leaves "/home/mex" alone, and a path already
    // starting with a tilde is not resolved further.
    const Row abbreviated[] = {{"/home/me", "~"}, {"/home/me/x/", "~/x"}, {"/home/me//x/../y", "~/y"},
                               {"/home/mex", "/home/mex"}, {"/home", "/home"}, {"~/a/../b", "~/a/../b"},
                               {"a\\b/c", "a\\b/c"}, {"C:\\x", "C:\\x"}, {"\\", "\\"}, {"a/b\\", "a/b\\"},
                               {"\\\\host\\share", "\\\\host\\share"}, {"/home/me/a\\b", "~/a\\b"}};
    for (const Row& row : abbreviated)
        EXPECT_EQ(PathText::AbbreviatingWithTilde(row.path, homeOf), row.expected) << row.path;
    // Expansion alone replaces the tilde and leaves "." names and the trailing separator in place.
    EXPECT_EQ(PathText::ExpandingTilde("~/a/./b/", homeOf), "/home/me/a/./b/");
}

}  // namespace
