/*
 * Exercises the bundle wrapper on system bundles, on folders written under HOME and on a null
 * reference. For a folder, infoXML makes the plist text, bundleFolder writes it in place, and
 * urlOf turns the path into the URL that the bundle is opened from. Looking up something absent
 * mostly gives null or empty text, whereas loading a bundle that has no usable code raises. The
 * last tests check that the application has a single wrapper and that wrapping leaves retain
 * counts unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/framework/FrameworkExceptions.h"
#include "wrappers/core/LibraryExceptions.h"
#include "wrappers/corefoundation/CFBundle.h"
#include "wrappers/corefoundation/CoreFoundation.h"

using namespace CoreFoundation;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

std::string home() { return std::getenv("HOME"); }

// A bundle folder in the platform's layout whose Info.plist holds the text given.
std::string bundleFolder(const std::string& name, const std::string& info) {
    // A folder that already exists is reused, and its plist is overwritten. The stream is a
    // temporary, so the plist is complete by the time the path is returned.
    std::string path = home() + "/" + name;
    mkdir(path.c_str(), 0755);
    mkdir((path + "/Contents").c_str(), 0755);
    std::ofstream(path + "/Contents/Info.plist") << info;
    return path;
}

// The extra text goes into the dictionary as it stands, so it must be whole key and value
// elements. Without it the dictionary has exactly two entries, which the count checked further
// down relies on.
std::string infoXML(const std::string& identifier, const std::string& extra = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>" +
           identifier + "</string><key>CFBundleShortVersionString</key><string>12.4</string>" + extra + "</dict></plist>\n";
}

Ref<CFURL> urlOf(const std::string& path) { return CFURL::CreateFromPOSIXPath(String(path.c_str()), true); }

TEST(CFBundle, SystemBundlesAnswerDataSymbolsAndStringConstants) {
    for (const char* id : {"com.apple.Cocoa", "com.apple.Carbon", "com.apple.CoreFoundation"}) {
        auto bundle = CFBundle::NewCFBundleFromID(id);
        ASSERT_TRUE(bundle) << id;
        EXPECT_EQ(bundle->Identifier(), id);
        EXPECT_TRUE(bundle->Load());
        EXPECT_FALSE(bundle->ResourcesDirectory());
    }
    // An unknown identifier gives a null reference and does not raise.
    EXPECT_FALSE(CFBundle::NewCFBundleFromID("com.example.nothing"));
    auto coreFoundation = CoreFoundationBundle();
    // Asked directly, the bundle answers a missing symbol with null; DataSymbol, tested below,
    // raises for the same case.
    EXPECT_NE(coreFoundation->DataPointerNotRetained("kCFAllocatorNull"), nullptr);
    EXPECT_EQ(coreFoundation->DataPointerNotRetained("kCFNoSuchSymbol"), nullptr);
    // The looked-up address must be that of the function this program is linked with, so that both
    // ways of calling reach the same code.
    EXPECT_EQ(coreFoundation->FunctionPointerForName("CFRetain"), reinterpret_cast<void*>(&::CFRetain));
    EXPECT_EQ(CoreFoundation::kCFAllocatorNull(), static_cast<const void*>(::kCFAllocatorNull));

    // The count is taken before the wrapper exists and compared after the inner block has
    // destroyed it, so the retain behind StringPointerRetained must have been matched by one
    // release.
    CFIndex before = CFGetRetainCount(kCFRunLoopDefaultMode);
    {
        auto mode = CarbonBundle()->StringPointerRetained("kCFRunLoopDefaultMode");
        EXPECT_EQ(mode.get(), kCFRunLoopDefaultMode);
    }
    EXPECT_EQ(CFGetRetainCount(kCFRunLoopDefaultMode), before);
    // A missing string symbol gives a wrapper with empty text, so callers can read it without a
    // check.
    EXPECT_EQ(CarbonBundle()->StringPointerRetained("kCFNoSuchSymbol").Text(), "");
    EXPECT_EQ(CFBundle::NewCFBundleFromID("com.apple.Cocoa")->StringPointerRetained("NSWorkspaceRecycleOperation").Text(),
              "recycle");
    EXPECT_EQ(StringConstant("kCFErrorDomainPOSIX").Text(), framework::StringFromCFString(kCFErrorDomainPOSIX));
    // The two failures are told apart: no bundle at all raises one type, a bundle without the
    // symbol another.
    EXPECT_THROW(DataSymbol(nullptr, "kCFNull"), framework::NilObjectException);
    EXPECT_THROW(DataSymbol(CarbonBundle(), "kCFNoSuchSymbol"), framework::FunctionNotFoundException);
}

TEST(CFBundle, AFolderBundleReadsItsInfoInEitherForm) {
    auto xml = CFBundle::NewCFBundleFromURL(urlOf(bundleFolder("X.aaxplugin", infoXML("com.example.x"))));
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->Identifier(), "com.example.x");
    auto version = xml->InfoDictionaryValue("CFBundleShortVersionString");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->ClassName(), "CoreFoundation.CFString");
    EXPECT_EQ(version->VariantValue().StringValue(), "12.4");
    EXPECT_FALSE(xml->InfoDictionaryValue("NoSuchKey"));
    EXPECT_EQ(xml->InfoDictionary()->Count(), 2);
    EXPECT_EQ(xml->FolderItemValue()->NativePath(), String((home() + "/X.aaxplugin").c_str()));
    EXPECT_EQ(xml->SupportFilesDirectory()->Path(true), String((home() + "/X.aaxplugin/Contents").c_str()));
    // bundleFolder creates only Contents, so this path is answered for a folder that is not there.
    // The executable, by contrast, is null when none exists.
    EXPECT_EQ(xml->FrameworksDirectory()->Path(true), String((home() + "/X.aaxplugin/Contents/Frameworks").c_str()));
    EXPECT_FALSE(xml->ExecutableFile());

    // The same information written in binary form reads alike.
    std::string binary = bundleFolder("B.aaxplugin", "");
    // bundleFolder leaves an empty plist here. It has to be replaced before the bundle is opened
    // on the next line, which would otherwise find no information.
    ASSERT_TRUE(xml->InfoDictionary()->WriteToFile(New<FolderItem>(String((binary + "/Contents/Info.plist").c_str())), false));
    auto fromBinary = CFBundle::NewCFBundleFromURL(urlOf(binary));
    EXPECT_EQ(fromBinary->Identifier(), "com.example.x");
    EXPECT_EQ(fromBinary->InfoDictionaryValue("CFBundleShortVersionString")->VariantValue().StringValue(), "12.4");

    auto folder = CFBundle::NewCFBundlesFromFolder(urlOf(home()));
    // At least two, not exactly two, because other tests may have left bundles in the same HOME.
    EXPECT_GE(folder->Count(), 2);
}

TEST(CFBundle, MissingBundlesAndCodeAreAnswersLoadFailuresRaise) {
    std::ofstream(home() + "/plain.txt") << "x";
    EXPECT_FALSE(CFBundle::NewCFBundleFromURL(urlOf(home() + "/plain.txt")));
    EXPECT_FALSE(CFBundle::NewCFBundleFromURL(urlOf(home() + "/missing")));
    EXPECT_FALSE(CFBundle::NewCFBundleFromURL(nullptr));
    // A null folder gives an array wrapper that exists but holds nothing: the reference is valid,
    // IsNULL is true and the count is 0, so a caller can loop over it unchecked.
    auto none = CFBundle::NewCFBundlesFromFolder(nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->IsNULL());
    EXPECT_EQ(none->Count(), 0);

    auto noCode = CFBundle::NewCFBundleFromURL(urlOf(bundleFolder("N.bundle", infoXML("com.example.n"))));
    try {
        noCode->Load();
        FAIL();
    } catch (const MacOSError& e) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with the error domain.
        EXPECT_EQ(e.Message.ToUTF8().rfind("NSCocoaErrorDomain: ", 0), 0u) << e.Message.ToUTF8();
    }
    std::string bad = bundleFolder("Bad.bundle", infoXML("com.example.bad", "<key>CFBundleExecutable</key><string>Bad</string>"));
    mkdir((bad + "/Contents/MacOS").c_str(), 0755);
    // The file exists, so ExecutableFile finds it, but its text cannot be loaded as code. After
    // the failed load, a function lookup still answers null and does not raise.
    std::ofstream(bad + "/Contents/MacOS/Bad") << "not code";
    auto badCode = CFBundle::NewCFBundleFromURL(urlOf(bad));
    EXPECT_TRUE(badCode->ExecutableFile());
    EXPECT_THROW(badCode->Load(), MacOSError);
    EXPECT_EQ(badCode->FunctionPointerForName("anything"), nullptr);

    // A wrapper around no bundle answers the plain queries with null, false or empty text, and
    // Load returns false here where a bundle without code raises. FolderItemValue and Resource are
    // the calls expected to raise.
    CFBundle null(nullptr, false);
    EXPECT_THROW(null.FolderItemValue(), framework::NilObjectException);
    EXPECT_FALSE(null.URL());
    EXPECT_EQ(null.Identifier(), "");
    EXPECT_FALSE(null.Load());
    EXPECT_EQ(null.StringPointerRetained("kCFNull").Text(), "");
    EXPECT_THROW(null.Resource("a", "b", "c"), framework::RuntimeException);
}

TEST(CFBundle, TheApplicationBundleIsOneWrapper) {
    // Compares references, so both calls must return the same wrapper object and not two equal
    // ones.
    EXPECT_EQ(CFBundle::Application(), CFBundle::Application());
    EXPECT_FALSE(CFBundle::Application()->IsNULL());
}

TEST(CFBundleOwnership, WrappersLeaveTheRetainCountAsTheyFoundIt) {
    auto folderBundle = CFBundle::NewCFBundleFromURL(urlOf(bundleFolder("O.bundle", infoXML("com.example.o"))));
    for (const void* ref : {CoreFoundationBundle()->Reference(), folderBundle->Reference(), static_cast<const void*>(CFBundleGetMainBundle())}) {
        CFIndex before = CFGetRetainCount(ref);
        { CFBundle wrapper(ref, false); }
        CFType::NewObject(ref, false, 0).reset();
        CFType::NewObject(CFRetain(ref), true, 0).reset();
        EXPECT_EQ(CFGetRetainCount(ref), before);
    }
    // Given a bare reference, NewObject picks the wrapper class that fits the native type.
    EXPECT_EQ(CFType::NewObject(folderBundle->Reference(), false, 0)->ClassName(), "CoreFoundation.CFBundle");
}

}  // namespace
