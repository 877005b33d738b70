/*
 * Writes small bundles into the test's home folder and checks what NSBundle answers for them:
 * information, localized texts, resources, code loading and errors. writeBundle lays out the files
 * and answers the root path, which most tests hand to the wrapper's constructor. Some tests also
 * open the same root with CFBundleCreate, so that both roads are held to the same answers. The
 * identifier is derived from the bundle's name, so a test that needs several bundles gives each
 * another name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "tests/harness/SpecialFiles.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "platform/corefoundation/CFBundle.h"
#include "platform/corefoundation/CFURL.h"
#include "platform/framework/NSStringBridge.h"
#include "wrappers/cocoa/bundles/NSBundle.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/core/CocoaClasses.h"

using Cocoa::NSBundle;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

// GNUstep hands out one bundle per identifier, so each bundle of a test names its own.
std::string info(const std::string& identifier) {
    // expectTheLayoutRead counts these five keys, so a key added here changes its expected number.
    // The identifier is pasted in as it is and must hold no characters that XML would need
    // escaped.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleIdentifier</key><string>)" + identifier + R"(</string>
<key>CFBundleShortVersionString</key><string>1.2.3</string>
<key>CFBundleDevelopmentRegion</key><string>en</string>
<key>CFBundleExecutable</key><string>Fixture</string>
<key>NSPrincipalClass</key><string>CorvaneFixturePrincipal</string>
</dict></plist>
)";
}

// The information list in the binary form, as GNUstep writes it.
std::string binaryInfo(const std::string& identifier) {
    // The XML text is parsed and written again in the other format, so both forms carry the same
    // keys and values.
    objc::Owned xml = objc::toNSString(info(identifier));
    objc::Id data = objc::send<objc::Id>(xml.get(), "dataUsingEncoding:", objc::NSUInteger{4});
    objc::Id list = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                         "propertyListWithData:options:format:error:", data, objc::NSUInteger{0},
                                         static_cast<objc::NSUInteger*>(nullptr), static_cast<objc::Id*>(nullptr));
    // Format 200 asks for the binary form, which the check of the first bytes below confirms.
    objc::Id binary = objc::send<objc::Id>(objc::lookUpClass("NSPropertyListSerialization"),
                                           "dataWithPropertyList:format:options:error:", list, objc::NSUInteger{200},
                                           objc::NSUInteger{0}, static_cast<objc::Id*>(nullptr));
    auto* bytes = static_cast<const char*>(objc::send<const void*>(binary, "bytes"));
    std::string result(bytes, objc::send<objc::NSUInteger>(binary, "length"));
    // A search backwards from position 0 can match only at the front, so 0 means that the data
    // begins with bplist.
    EXPECT_EQ(result.rfind("bplist", 0), 0u);
    return result;
}

// Writes a bundle in the macOS layout and answers its path. The executable is the fixture library or,
// when given, the bytes of a file that is no code.
std::string writeBundle(const std::string& name, bool binary, const std::string& notCode = "") {
    std::string root = testfiles::home() + "/" + name + ".bundle", contents = root + "/Contents";
    std::string identifier = "org.example." + name;
    // "Fixture" gives org.example.fixture, so names that differ only in case would share an
    // identifier. The lambda takes an unsigned char because tolower is undefined for negative
    // values.
    std::transform(identifier.begin(), identifier.end(), identifier.begin(), [](unsigned char c) { return std::tolower(c); });
    testfiles::write(contents + "/Info.plist", binary ? binaryInfo(identifier) : info(identifier));
    testfiles::write(contents + "/Resources/en.lproj/Localizable.strings", "\"greeting\" = \"Hello\";\n");
    testfiles::write(contents + "/Resources/fr.lproj/Localizable.strings", "\"greeting\" = \"Bonjour\";\n");
    // One text file lies directly in Resources and one in a folder below, so that lookups with and
    // without a subfolder can be told apart.
    testfiles::write(contents + "/Resources/data.txt", "data");
    testfiles::write(contents + "/Resources/Images/sub.txt", "sub");
    // copy_file makes no parent folders, so this one has to exist first.
    std::filesystem::create_directories(contents + "/MacOS");
    if (notCode.empty())
        std::filesystem::copy_file(CORVANE_BUNDLE_FIXTURE, contents + "/MacOS/Fixture",
                                   std::filesystem::copy_options::overwrite_existing);
    else
        testfiles::write(contents + "/MacOS/Fixture", notCode);
    return root;
}

// Works on its own copy and orders by the UTF-8 bytes, so that a comparison does not depend on the
// order in which the bundle lists its localizations.
std::vector<String> sorted(std::vector<String> values) {
    std::sort(values.begin(), values.end(), [](const String& a, const String& b) { return a.ToUTF8() < b.ToUTF8(); });
    return values;
}

String infoValue(const NSBundle& bundle, const char* key) { return objc::toString(bundle.ObjectForInfoDictionaryKey(key)); }

}  // namespace

// Each form in a process of its own: GNUstep keeps the first bundle of an identifier.
static void expectTheLayoutRead(bool binary) {
    // The flag changes only how Info.plist is stored, so the expected values below hold for both
    // forms.
    std::string root = writeBundle("Fixture", binary);
    auto bundle = New<NSBundle>(String(root));
    ASSERT_NE(bundle->id(), nullptr);
    EXPECT_EQ(bundle->BundleIdentifier(), "org.example.fixture");
    EXPECT_EQ(infoValue(*bundle, "CFBundleShortVersionString"), "1.2.3");
    ASSERT_NE(bundle->InfoDictionary(), nullptr);
    EXPECT_EQ(bundle->InfoDictionary()->Count(), 5);
    EXPECT_EQ(bundle->DevelopmentLocalization(), "en");
    EXPECT_EQ(sorted(bundle->Localizations()), (std::vector<String>{"en", "fr"}));
    // With the last two arguments empty the text comes from Localizable.strings. "Hello" shows
    // that the table of en was used, since fr would give "Bonjour".
    EXPECT_EQ(bundle->LocalizedString("greeting", "", ""), "Hello");
    EXPECT_EQ(bundle->ExecutablePath(), String(root + "/Contents/MacOS/Fixture"));
    EXPECT_EQ(bundle->ResourcePath(), String(root + "/Contents/Resources"));
}

TEST(NSBundle, ReadsTheMacOSLayoutFromXMLInformation) { expectTheLayoutRead(false); }
TEST(NSBundle, ReadsTheMacOSLayoutFromBinaryInformation) { expectTheLayoutRead(true); }

TEST(NSBundle, FindsResourcesUnderContentsResources) {
    std::string root = writeBundle("Fixture", false), resources = root + "/Contents/Resources";
    auto bundle = New<NSBundle>(String(root));
    EXPECT_EQ(bundle->PathForResource("data", "txt"), String(resources + "/data.txt"));
    EXPECT_EQ(bundle->PathForResource("sub", "txt", "Images"), String(resources + "/Images/sub.txt"));
    auto url = bundle->URLForResource("sub", "txt", "Images");
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->Path(), String(resources + "/Images/sub.txt"));
    auto file = bundle->FileForResource("data", "txt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->NativePath(), String(resources + "/data.txt"));
    // Only data.txt counts: sub.txt has the same extension but lies in Images, and a search with
    // no subfolder does not descend into it.
    EXPECT_EQ(bundle->URLsForResources("txt", "").size(), 1u);
    EXPECT_EQ(bundle->FilesForResources("txt", "Images").size(), bundle->URLsForResources("txt", "Images").size());
    EXPECT_EQ(NSBundle::PathForResourceInBundle("data", "txt", String(root)), String(resources + "/data.txt"));
    auto directory = bundle->ResourcesDirectory();
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(directory->NativePath(), String(resources));
}

TEST(NSBundle, AMissingResourceGivesEmptyAnswers) {
    auto bundle = New<NSBundle>(String(writeBundle("Fixture", false)));
    // A missing path is an empty text, while a missing URL or file is null and a list is empty, so
    // a caller has to test each kind in its own way.
    EXPECT_EQ(bundle->PathForResource("missing", "txt"), "");
    EXPECT_EQ(bundle->URLForResource("missing", "txt"), nullptr);
    EXPECT_EQ(bundle->FileForResource("missing", "txt"), nullptr);
    EXPECT_TRUE(bundle->PathsForResources("none", "").empty());
    EXPECT_TRUE(bundle->URLsForResources("none", "").empty());
    EXPECT_TRUE(bundle->FilesForResources("none", "").empty());
    EXPECT_EQ(bundle->AppStoreReceiptDirectory() ? 1 : 0, 1);  // a place, whether or not a receipt is there
}

TEST(NSBundle, LoadsItsCodeAndAnswersItsPrincipalClass) {
    auto bundle = New<NSBundle>(String(writeBundle("Fixture", false)));
    Ref<CoreFoundation::CFError> error;
    // Preflight is asked before the load, while the bundle's code has not yet been loaded through
    // this wrapper.
    EXPECT_TRUE(bundle->PreflightAndReturnError(error));
    EXPECT_TRUE(bundle->LoadAndReturnError(error));
    // The reference began as null, so this shows that neither successful call set an error.
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(bundle->IsLoaded());
    // Two failed lookups would also compare equal, so the next line rules out null.
    EXPECT_EQ(bundle->PrincipalClass(), Cocoa::NSClassFromString("CorvaneFixturePrincipal"));
    EXPECT_NE(bundle->PrincipalClass(), nullptr);
    auto architectures = bundle->ExecutableArchitectures();
    // Guards the index below. The fixture library is expected to hold code for x86-64 alone, so a
    // build for another architecture would fail here.
    ASSERT_EQ(architectures.size(), 1u);
    EXPECT_EQ(architectures[0]->Int32Value(), NSBundle::NSBundleExecutableArchitectureX86_64);
}

TEST(NSBundle, CodeThatIsNoELFObjectDoesNotLoadAndSaysWhy) {
    // The executable exists but holds a shell script, so the failure is about its contents. Its
    // code, 3587, differs from the 4 that a missing executable gives.
    auto bundle = New<NSBundle>(String(writeBundle("Broken", false, "#!/bin/sh\necho not code\n")));
    auto kept = New<CoreFoundation::CFError>();
    // Starting with an error already in place shows that a failed load puts a new object into the
    // caller's reference, neither leaving the old one nor filling it in.
    Ref<CoreFoundation::CFError> error = kept;
    EXPECT_FALSE(bundle->LoadAndReturnError(error));
    ASSERT_NE(error, nullptr);
    EXPECT_NE(error, kept);
    EXPECT_EQ(error->Code(), 3587);
    // Cleared so that the check below can be met only by an error from the preflight.
    error = nullptr;
    EXPECT_FALSE(bundle->PreflightAndReturnError(error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Code(), 3587);
    EXPECT_TRUE(bundle->ExecutableArchitectures().empty());
}

TEST(NSBundle, ABundleWithoutExecutableHasNoExecutableURL) {
    std::string root = writeBundle("Fixture", false);
    // Info.plist still names Fixture as the executable, so it is the file that is missing and not
    // the key.
    std::filesystem::remove(root + "/Contents/MacOS/Fixture");
    auto bundle = New<NSBundle>(String(root));
    EXPECT_EQ(bundle->ExecutableURL(), nullptr);
    EXPECT_EQ(bundle->ExecutableFile(), nullptr);
    Ref<CoreFoundation::CFError> error;
    EXPECT_FALSE(bundle->LoadAndReturnError(error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Code(), 4);
}

TEST(NSBundle, TheCoreFoundationLayersBundleAnswersAsABundle) {
    std::string root = writeBundle("Fixture", true);
    // The path goes in as bytes with a length, and the final 1 marks it as a directory.
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(root.data()),
                                                           static_cast<CFIndex>(root.size()), 1);
    // Functions with Create in their name answer a reference the caller owns, so both the URL and
    // the bundle are put into an Owned.
    objc::Owned ownedURL(objc::as_id(url));
    objc::Owned native(objc::as_id(CFBundleCreate(nullptr, url)));
    // NSObjectFromID picks the wrapper class from the native object. The cast gives null unless it
    // picked NSBundle for what CFBundleCreate made.
    auto wrapped = std::dynamic_pointer_cast<NSBundle>(Cocoa::NSObjectFromID(native.get(), false, true));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->BundlePath(), String(root));
    ASSERT_NE(wrapped->InfoDictionary(), nullptr);
    EXPECT_EQ(infoValue(*wrapped, "CFBundleShortVersionString"), "1.2.3");
    EXPECT_EQ(wrapped->PathForResource("data", "txt"), String(root + "/Contents/Resources/data.txt"));
    // A later lookup of another bundle still answers.
    auto other = New<NSBundle>(String(writeBundle("Other", false)));
    // Cutting root at its last slash leaves the home folder, where Other.bundle lies beside
    // Fixture.bundle.
    EXPECT_EQ(other->PathForResource("data", "txt"), String(root.substr(0, root.rfind('/')) + "/Other.bundle/Contents/Resources/data.txt"));
}

// An information file that is no dictionary, or no property list at all, reads as an empty dictionary through
// both roads, and nothing of it is kept (the leak checker watches). The binary one of 39 bytes names an
// offset size GNUstep's reader raises for.
TEST(NSBundle, ABrokenInformationFileReadsAsAnEmptyDictionary) {
    std::string offsetSize8("bplist00", 8);
    offsetSize8.append(31, '\0');
    // Eight bytes and 31 zeros make 39, so this sets index 13, the offset size in the trailer that
    // ends a binary property list.
    offsetSize8[offsetSize8.size() - 26] = 8;
    // The fifth entry is a well-formed list whose root is an array and not a dictionary. The last
    // holds zero bytes, so its length is given; built from a plain literal it would stop at the
    // first.
    const std::string broken[] = {offsetSize8, "bplist00", "", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a",
                                  "<plist><array><string>x</string></array></plist>", "\x01\x02garbage",
                                  std::string("\xff\xfe<\x00p\x00", 6)};
    int index = 0;
    for (const std::string& bytes : broken) {
        // index goes up while the name is built, so the messages below show one more than the
        // bundle's number: a failure marked 1 belongs to Broken0.
        std::string root = writeBundle("Broken" + std::to_string(index++), false);
        // Replaces the good Info.plist that writeBundle just wrote and leaves the resources and
        // the executable in place.
        testfiles::write(root + "/Contents/Info.plist", bytes);
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(root.data()),
                                                               static_cast<CFIndex>(root.size()), 1);
        objc::Owned ownedURL(objc::as_id(url));
        objc::Owned native(objc::as_id(CFBundleCreate(nullptr, url)));
        ASSERT_NE(native.get(), nullptr) << index;
        // A Get function gives no ownership, so info is not released here and must not be used
        // after native is gone.
        auto* info = CFBundleGetInfoDictionary(reinterpret_cast<CFBundleRef>(native.get()));
        ASSERT_NE(info, nullptr) << index;
        EXPECT_EQ(objc::send<objc::NSUInteger>(objc::as_id(info), "count"), 0u) << index;
        auto bundle = New<NSBundle>(String(root));
        ASSERT_NE(bundle->InfoDictionary(), nullptr) << index;
        EXPECT_EQ(bundle->InfoDictionary()->Count(), 0) << index;
        EXPECT_EQ(bundle->BundleIdentifier(), "") << index;
    }
}

// An information file that is no regular file is not read at all: a FIFO with no writer blocked the reading
// for ever. The alarm ends the test's process should one block again.
TEST(NSBundle, AnInformationFileThatIsNoRegularFileReadsAsAnEmptyDictionaryAtOnce) {
    // Declared outside the loop, so one alarm covers the special files together and not each by
    // itself.
    testfiles::HangAlarm alarm(20);
    int index = 0;
    for (const auto& special : testfiles::makeSpecialFiles(testfiles::home(), ".plist")) {
        SCOPED_TRACE(special.kind);
        std::string root = writeBundle("Special" + std::to_string(index++), false);
        std::filesystem::remove(root + "/Contents/Info.plist");
        // create_symlink fails on a name already in use, hence the removal before it. The
        // information file is reached through a link, so a check of its kind has to judge the
        // link's target.
        std::filesystem::create_symlink(special.path, root + "/Contents/Info.plist");
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const uint8_t*>(root.data()),
                                                               static_cast<CFIndex>(root.size()), 1);
        objc::Owned ownedURL(objc::as_id(url));
        objc::Owned native(objc::as_id(CFBundleCreate(nullptr, url)));
        ASSERT_NE(native.get(), nullptr);
        auto* info = CFBundleGetInfoDictionary(reinterpret_cast<CFBundleRef>(native.get()));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(objc::send<objc::NSUInteger>(objc::as_id(info), "count"), 0u);
        auto bundle = New<NSBundle>(String(root));
        ASSERT_NE(bundle->InfoDictionary(), nullptr);
        EXPECT_EQ(bundle->InfoDictionary()->Count(), 0);
    }
}

TEST(NSBundle, TheFlatLayoutKeepsWorking) {
    std::string root = testfiles::home() + "/Flat.bundle";
    // The flat layout has Resources directly under the root. There is no Contents folder and no
    // Info.plist, so the lookup has to work without either.
    testfiles::write(root + "/Resources/flat.txt", "flat");
    auto bundle = NSBundle::LoadFromPath(String(root));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->PathForResource("flat", "txt"), String(root + "/Resources/flat.txt"));
    EXPECT_EQ(bundle->ResourcePath(), String(root + "/Resources"));
}

TEST(NSBundle, FindingAndArgumentEdges) {
    EXPECT_EQ(NSBundle::LoadFromFile(nullptr), nullptr);
    // A constructor cannot answer null, so a missing folder item raises here, where LoadFromFile
    // answers null.
    EXPECT_THROW(New<NSBundle>(Ref<framework::FolderItem>()), framework::NilObjectException);
    EXPECT_EQ(NSBundle::LoadFromPath(String(testfiles::home() + "/none")), nullptr);
    auto first = NSBundle::MainBundle(), second = NSBundle::MainBundle();
    ASSERT_NE(first, nullptr);
    // Each call makes a new wrapper, so the references differ, yet the comparison answers 0
    // because both stand for the same bundle. Code that looks for the main bundle should compare
    // that way and not by reference.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Operator_Compare(second.get()), 0);
    EXPECT_EQ(first->NSLoadedClasses(), New<NSBundle>()->NSLoadedClasses());
    EXPECT_EQ(NSBundle::PreferredLocalizations(std::vector<String>{"en", "fr"}).empty(), false);
    // Without a base URL the static lookups answer an empty list or null and do not raise.
    EXPECT_TRUE(NSBundle::URLsForResources("txt", "", Ref<Cocoa::NSURL>()).empty());
    EXPECT_EQ(NSBundle::URLForResource("data", "txt", "", Ref<Cocoa::NSURL>()), nullptr);
    EXPECT_EQ(NSBundle::PathForResourceInBundle("data", "txt", ""), "");
}

TEST(Ownership, BundleWrappersLeaveTheCountAsTheyFoundIt) {
    std::string root = writeBundle("Fixture", false);
    ownership::ExpectBalanced({{"NSBundle",
                                [root] {
                                    // bundleWithPath: gives an object the caller does not own, so
                                    // it is retained, and take then hands that one reference out.
                                    // The lambda holds its own copy of root.
                                    objc::Owned path = objc::toNSString(root);
                                    return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSBundle"),
                                                                               "bundleWithPath:", path.get()))
                                        .take();
                                },
                                ownership::wrapAs<NSBundle>()}});
}
