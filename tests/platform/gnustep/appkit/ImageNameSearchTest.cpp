#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/framework/NSStringBridge.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"

namespace fs = std::filesystem;

namespace {

objc::Id imageNamed(const std::string& name) {
    objc::Owned text = objc::toNSString(name);
    return objc::send<objc::Id>(objc::lookUpClass("NSImage"), "imageNamed:", text.get());
}

objc::Id mainBundle() { return objc::send<objc::Id>(objc::lookUpClass("NSBundle"), "mainBundle"); }

// Pictures in this program's main bundle (GNUstep's folder for a program outside an application), read
// anew by GNUstep, and removed with the folders made for them at the end.
class MainBundlePictures {
public:
    MainBundlePictures() {
        objc::Id path = objc::send<objc::Id>(mainBundle(), "bundlePath");
        fs::path bundle = objc::toString(path).ToUTF8();
        for (fs::path made = bundle; !fs::exists(made); made = made.parent_path()) made_ = made;
        resources_ = bundle / "Resources";
    }
    ~MainBundlePictures() {
        for (const fs::path& file : files_) fs::remove(file);
        std::error_code ignored;
        if (!made_.empty()) fs::remove_all(made_, ignored);
        objc::send(mainBundle(), "cleanPathCache");
    }

    // A picture under the name given (a folder of the bundle's Resources may lead it), then the bundle's
    // folders read again, as GNUstep keeps what it read of them.
    void Add(const std::string& file) {
        fs::path target = resources_ / file;
        fs::create_directories(target.parent_path());
        fs::copy_file(fs::path(std::getenv("CORVANE_SOURCE_DIR")) / "resources" / "music_note_64.png", target,
                      fs::copy_options::overwrite_existing);
        files_.push_back(target);
        objc::send(mainBundle(), "cleanPathCache");
    }

private:
    fs::path resources_, made_;
    std::vector<fs::path> files_;
};

}  // namespace

// A look-up tries the name with every image file type: a place that holds nothing of the name is passed
// over for the other types, and one that holds it in any type or folder still gives it.
TEST(ImageNameSearch, FindsANameInAnyTypeOrLocalizedFolderAndANameFoundNowhereStaysNil) {
    objc::AutoreleasePool pool;
    MainBundlePictures pictures;
    pictures.Add("SearchBadge.png");
    pictures.Add("SearchBadger.jpg");
    pictures.Add("English.lproj/SearchFlag.png");
    EXPECT_NE(imageNamed("SearchBadge"), nullptr);
    EXPECT_NE(imageNamed("SearchFlag"), nullptr);
    EXPECT_NE(imageNamed("SearchBadge.png"), nullptr);
    EXPECT_NE(imageNamed("common_Close"), nullptr);  // GNUstep's own, from its library
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(imageNamed("SearchNowhere"), nullptr) << time;
        EXPECT_EQ(imageNamed("SearchBadg"), nullptr) << time;
    }
}

// Nothing found is kept past the look-up: an image named later, or a file added and read, is found.
TEST(ImageNameSearch, AfterAMissAnImageNamedLaterOrAFileAddedIsFound) {
    objc::AutoreleasePool pool;
    MainBundlePictures pictures;
    EXPECT_EQ(imageNamed("SearchLater"), nullptr);
    objc::Owned image(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSImage"), "alloc"),
                                           "initWithSize:", 4.0, 4.0));
    objc::Owned name = objc::toNSString("SearchLater");
    objc::send<objc::BOOL>(image.get(), "setName:", name.get());
    EXPECT_EQ(imageNamed("SearchLater"), image.get());
    objc::send<objc::BOOL>(image.get(), "setName:", objc::Id{nullptr});

    EXPECT_EQ(imageNamed("SearchAdded"), nullptr);
    pictures.Add("SearchAdded.png");
    EXPECT_NE(imageNamed("SearchAdded"), nullptr);
}

// The layout of a bundle is looked at once, until GNUstep is told to read the bundle's folders again.
TEST(ImageNameSearch, ABundleThatGainsContentsIsSearchedThereOnceItsFoldersAreReadAgain) {
    objc::AutoreleasePool pool;
    std::string root = testfiles::home() + "/Growing.bundle";
    testfiles::write(root + "/Resources/flat.txt", "flat");
    objc::Owned path = objc::toNSString(root);
    objc::Id bundle = objc::send<objc::Id>(objc::lookUpClass("NSBundle"), "bundleWithPath:", path.get());
    auto find = [&](const char* name) {
        objc::Owned text = objc::toNSString(name), type = objc::toNSString("txt");
        return objc::toString(objc::send<objc::Id>(bundle, "pathForResource:ofType:", text.get(), type.get())).ToUTF8();
    };
    EXPECT_EQ(find("flat"), root + "/Resources/flat.txt");
    testfiles::write(root + "/Contents/Resources/inside.txt", "inside");
    objc::send(bundle, "cleanPathCache");
    EXPECT_EQ(find("inside"), root + "/Contents/Resources/inside.txt");
}
