#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/framework/FolderItem.h"
#include "platform/framework/NSStringBridge.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSError.h"
#include "wrappers/cocoa/bundles/NSFileWrapper.h"
#include "wrappers/cocoa/collections/NSData.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/system/NSURL.h"

using Cocoa::NSData;
using Cocoa::NSError;
using Cocoa::NSFileWrapper;
using Cocoa::NSURL;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

Ref<NSURL> urlOf(const std::string& path) { return NSURL::CreateWithFile(New<framework::FolderItem>(String(path))); }

Ref<NSFileWrapper> emptyFolder() { return New<NSFileWrapper>(Cocoa::NSDictionary::Create()); }

Ref<NSFileWrapper> fileWith(const char* text, const char* name) {
    auto file = New<NSFileWrapper>(NSData::CreateWithString(text));
    file->PreferredFilename(name);
    return file;
}

}  // namespace

TEST(NSFileWrapper, TwoChildrenOfOneNameKeepTwoKeysAndBothReachTheDisk) {
    auto folder = emptyFolder();
    String first = folder->AddFileWrapper(fileWith("one", "x.txt"));
    String second = folder->AddRegularFile(NSData::CreateWithString("two"), "x.txt");
    EXPECT_EQ(first, "x.txt");
    EXPECT_NE(second, first);
    EXPECT_EQ(folder->FileWrappers()->Count(), 2);
    std::string place = testfiles::home() + "/written";
    Ref<NSError> error;
    ASSERT_TRUE(folder->Write(urlOf(place), 0, nullptr, error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(testfiles::read(place + "/x.txt"), "one");
    EXPECT_EQ(testfiles::read(place + "/" + second.ToUTF8()), "two");
}

TEST(NSFileWrapper, ReadsAFolderBackAndSeesChangesThroughMatchAndRead) {
    std::string place = testfiles::home() + "/folder";
    testfiles::write(place + "/a.txt", "alpha");
    testfiles::write(place + "/sub/b.txt", "beta");
    Ref<NSError> error;
    auto read = New<NSFileWrapper>(urlOf(place), 0, error);
    ASSERT_NE(read->id(), nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_TRUE(read->isDirectory());
    EXPECT_EQ(read->Filename(), "folder");
    EXPECT_EQ(read->FileWrappers()->Count(), 2);
    EXPECT_TRUE(read->MatchesContents(urlOf(place)));
    testfiles::write(place + "/a.txt", "changed");
    EXPECT_FALSE(read->MatchesContents(urlOf(place)));
    EXPECT_TRUE(read->Read(urlOf(place), 0, error));
    EXPECT_TRUE(read->MatchesContents(urlOf(place)));
    objc::Owned key = objc::toNSString("a.txt");
    auto child = New<NSFileWrapper>(read->FileWrappers()->Value(key.get()), false);
    EXPECT_EQ(child->RegularFileContents()->StringValue(), "changed");
}

TEST(NSFileWrapper, ARealLinkReadsAsALink) {
    std::string target = testfiles::home() + "/target.txt", link = testfiles::home() + "/link";
    testfiles::write(target, "t");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    Ref<NSError> error;
    auto read = New<NSFileWrapper>(urlOf(link), 0, error);
    ASSERT_NE(read->id(), nullptr);
    EXPECT_TRUE(read->isSymbolicLink());
    ASSERT_NE(read->SymbolicLinkURL(), nullptr);
    EXPECT_EQ(read->SymbolicLinkURL()->Path(), String(target));
    EXPECT_TRUE(read->MatchesContents(urlOf(link)));
}

TEST(NSFileWrapper, AMissingItemGivesAWrapperOfNilAndAnError) {
    Ref<NSError> error;
    auto missing = New<NSFileWrapper>(urlOf(testfiles::home() + "/missing"), 0, error);
    EXPECT_EQ(missing->Operator_Compare(nullptr), 0);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Code(), 260);
    auto kept = error;
    auto folder = emptyFolder();
    EXPECT_FALSE(folder->Read(urlOf(testfiles::home() + "/missing"), 0, error));
    EXPECT_NE(error, kept);
}

TEST(NSFileWrapper, AnUnwritablePlaceAnswersFalseAndAnError) {
    std::string locked = testfiles::home() + "/locked";
    std::filesystem::create_directories(locked);
    chmod(locked.c_str(), 0500);
    bool root = access((locked + "/.").c_str(), W_OK) == 0;  // root writes anywhere: use a place that is no folder
    std::string place = root ? "/proc/corvane/out" : locked + "/out";
    Ref<NSError> error;
    auto folder = emptyFolder();
    folder->AddRegularFile(NSData::CreateWithString("x"), "x.txt");
    EXPECT_FALSE(folder->Write(urlOf(place), 0, nullptr, error));
    ASSERT_NE(error, nullptr);
    EXPECT_GE(error->Code(), 4);
    auto file = fileWith("x", "x.txt");
    EXPECT_FALSE(objc::send<objc::BOOL>(file->id(), "writeToFile:atomically:updateFilenames:",
                                        objc::toNSString(place).get(), objc::BOOL{1}, objc::BOOL{0}) & 1);
    chmod(locked.c_str(), 0700);
}

TEST(NSFileWrapper, AWrittenFileTakesItsNameAndItsAnswersKeepTheirOwnReference) {
    auto file = fileWith("contents", "named.txt");
    std::string place = testfiles::home() + "/named.txt";
    Ref<NSError> error = New<NSError>();
    auto before = error;
    ASSERT_TRUE(file->Write(urlOf(place), 2, nullptr, error));
    EXPECT_EQ(error, before);
    EXPECT_EQ(file->Filename(), "named.txt");
    Ref<NSData> contents = file->RegularFileContents();
    file.reset();
    EXPECT_EQ(contents->StringValue(), "contents");
}

TEST(Ownership, FileWrapperWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSFileWrapper",
                                [] {
                                    objc::Id allocated = objc::send<objc::Id>(objc::lookUpClass("NSFileWrapper"), "alloc");
                                    return objc::send<objc::Id>(allocated, "initDirectoryWithFileWrappers:",
                                                                Cocoa::NSDictionary::Create()->id());
                                },
                                ownership::wrapAs<NSFileWrapper>()}});
}
