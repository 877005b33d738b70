#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/StringBridge.h"
#include "platform/objc/Owned.h"
#include "wrappers/corefoundation/CFReadStream.h"
#include "wrappers/corefoundation/CFURL.h"
#include "wrappers/corefoundation/CFWriteStream.h"
#include "wrappers/corefoundation/CoreFoundation.h"

using namespace CoreFoundation;
using framework::FolderItem;
using framework::New;
using framework::Ref;
using framework::String;

namespace {

TEST(CFURL, AFolderAnswersItsPathAndPropertiesFromTheFileSystem) {
    std::string home = std::getenv("HOME");
    auto folder = New<FolderItem>(String(home + "/Ünïcode folder"));
    folder->CreateAsFolder();
    auto url = NewCFURL(folder);
    EXPECT_EQ(url->StringValue(), folder->URLPath());
    EXPECT_EQ(url->Path(true), folder->NativePath());
    EXPECT_EQ(url->Item()->NativePath(), folder->NativePath());
    EXPECT_TRUE(url->Exists());
    EXPECT_TRUE(url->IsDirectory()->BooleanValue());
    EXPECT_FALSE(url->IsRegularFile()->BooleanValue());
    EXPECT_EQ(url->Name()->StringValue(), "Ünïcode folder");
    EXPECT_EQ(url->ParentDirectoryURL()->Path(true), String(home));
    EXPECT_TRUE(url->IsReadable()->BooleanValue());
    EXPECT_TRUE(url->ContentModificationDate());
    EXPECT_FALSE(url->FileSize());

    auto gone = url->AppendComponent("missing", false);
    EXPECT_FALSE(gone->Exists());
    EXPECT_FALSE(gone->IsDirectory());
    EXPECT_EQ(gone->Path(true), folder->NativePath() + "/missing");

    std::string deep = home;
    while (deep.size() < 1500) deep += "/" + std::string(100, 'd');
    auto longURL = CFURL::CreateFromPOSIXPath(String(deep), false);
    EXPECT_EQ(longURL->Path(true), String(deep));
}

// A Linux name may hold any bytes: every resource of the item is read through the name's own bytes.
TEST(CFURL, ItemsWhoseNamesAreNoUTF8AnswerTheirResources) {
    struct Case {
        std::string name;
        bool folder;
    };
    for (const Case& item : {Case{"na\xEFve", false}, Case{"d\xE9j\xE0 vu", true}}) {
        std::string path = std::string(std::getenv("HOME")) + "/" + item.name;
        auto file = New<FolderItem>(String(path));
        if (item.folder) file->CreateAsFolder();
        else std::ofstream(path) << "naive";
        auto url = NewCFURL(file);
        EXPECT_EQ(url->Path(true).ToUTF8(), path) << item.name;
        EXPECT_TRUE(url->Exists()) << item.name;
        // The name's stray bytes are kept as the layer keeps them in every string, so it leads back to the item.
        auto name = url->Name();
        ASSERT_TRUE(name) << item.name;
        EXPECT_EQ(framework::StringFromCFString(static_cast<::CFStringRef>(name->Reference())).ToUTF8(), item.name);
        EXPECT_TRUE(url->ContentModificationDate()) << item.name;
        EXPECT_EQ(url->FileSize() ? url->FileSize()->Int64Value() : -1, item.folder ? -1 : 5) << item.name;
        EXPECT_EQ(url->IsDirectory() && url->IsDirectory()->BooleanValue(), item.folder) << item.name;
        EXPECT_EQ(url->ResolveAlias(0), url) << item.name;
    }
}

TEST(CFURL, PartsOfATextURLAndAnEmptyWrapper) {
    CFURL url("http://user:secret@example.com:8080/a/b?x=%41%20b#top");
    EXPECT_EQ(url.Scheme(), "http");
    EXPECT_EQ(url.HostName(), "example.com");
    EXPECT_EQ(url.Port(), 8080);
    EXPECT_EQ(url.UserName(), "user");
    EXPECT_EQ(url.Password(), "secret");
    EXPECT_EQ(url.NetLocation(), "user:secret@example.com:8080");
    EXPECT_EQ(url.QueryString(""), "x=A b");
    EXPECT_EQ(url.QueryString(" "), "x=A%20b");
    EXPECT_TRUE(url.IsDecomposable());
    EXPECT_EQ(CFURL("http://example.com/").Port(), -1);
    for (const char* unfit : {"http://h:65616/x", "http://h:4294967297", "http://h:12345678901234567890123/x"})
        EXPECT_EQ(CFURL(unfit).Port(), -1) << unfit;

    auto base = New<CFURL>("http://example.com/dir/");
    CFURL relative(base, "file.txt");
    EXPECT_EQ(relative.RelativeURL(), "file.txt");
    EXPECT_EQ(relative.StringValue(), "http://example.com/dir/file.txt");
    EXPECT_TRUE(relative.BaseURL()->Equals(base.get()));
    EXPECT_FALSE(url.BaseURL());

    CFURL empty(CoreFoundation::CFTypeRef(), false);
    EXPECT_EQ(empty.StringValue(), "");
    EXPECT_EQ(empty.Path(true), "");
    EXPECT_EQ(empty.Port(), -1);
    EXPECT_FALSE(empty.Item());
    EXPECT_FALSE(empty.Exists());
    EXPECT_FALSE(empty.IsDecomposable());
    EXPECT_TRUE(empty.AbsoluteURL()->IsNULL());
    EXPECT_TRUE(CFURL("ht tp://bad url").IsNULL());
}

TEST(CFStream, AMemoryStreamReadsItsBlockInPlace) {
    auto block = New<framework::MemoryBlock>(3);
    std::copy_n("abc", 3, block->Data());
    auto stream = New<CFReadStream>(block);
    EXPECT_FALSE(stream->IsOpen());
    ASSERT_TRUE(stream->Open());
    EXPECT_TRUE(stream->IsOpen());
    String data;
    EXPECT_TRUE(stream->Read(10, data));
    EXPECT_EQ(data, "abc");
    EXPECT_TRUE(stream->Read(10, data));
    EXPECT_EQ(data, "");
    EXPECT_TRUE(stream->IsAtEnd());
    stream->Close();
    EXPECT_FALSE(stream->IsOpen());
    String stale = "x";
    EXPECT_FALSE(stream->Read(0, stale));
    EXPECT_EQ(stale, "");
}

TEST(CFStream, TheBlockLivesAsLongAsTheNativeStream) {
    for (bool reading : {true, false}) {
        auto block = New<framework::MemoryBlock>(8);
        std::weak_ptr<framework::MemoryBlock> watch = block;
        const void* native = nullptr;
        {
            Ref<CFStream> stream = reading ? Ref<CFStream>(New<CFReadStream>(block)) : Ref<CFStream>(New<CFWriteStream>(block));
            native = CFRetain(stream->Reference());
        }
        block.reset();
        EXPECT_FALSE(watch.expired()) << reading;
        CFRelease(native);
        EXPECT_TRUE(watch.expired()) << reading;
    }
}

TEST(CFStream, ABorrowingWrapperLeavesTheStreamOpen) {
    auto owner = New<CFReadStream>(New<framework::MemoryBlock>(4));
    ASSERT_TRUE(owner->Open());
    New<CFReadStream>(owner->Reference(), false).reset();
    EXPECT_TRUE(owner->IsOpen());
}

TEST(CFStream, WritesIntoABlockAndAppendsToAFile) {
    auto buffer = New<framework::MemoryBlock>(16);
    auto stream = New<CFWriteStream>(buffer);
    ASSERT_TRUE(stream->Open());
    EXPECT_EQ(stream->Write("0123456789abcdefXYZ"), 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->Data()), 16), "0123456789abcdef");

    auto file = New<FolderItem>(String(std::string(std::getenv("HOME")) + "/log.txt"));
    for (bool append : {false, true, true}) {
        auto writer = New<CFWriteStream>(NewCFURL(file), append);
        ASSERT_TRUE(writer->Open());
        EXPECT_EQ(writer->Write("ab"), 2);
    }
    auto reader = New<CFReadStream>(NewCFURL(file));
    ASSERT_TRUE(reader->Open());
    String all;
    reader->Read(100, all);
    EXPECT_EQ(all, "ababab");
    auto replace = New<CFWriteStream>(NewCFURL(file), false);
    ASSERT_TRUE(replace->Open());
    replace->Write("z");
    replace->Close();
    reader = New<CFReadStream>(NewCFURL(file));
    reader->Open();
    reader->Read(100, all);
    EXPECT_EQ(all, "z");
}

TEST(CFURLStreamOwnership, WrappersLeaveTheRetainCountAsTheyFoundIt) {
    CFURL url("http://example.com/");
    auto block = New<framework::MemoryBlock>(8);
    CFReadStream read(block);
    CFWriteStream write(block);
    for (const void* ref : {url.Reference(), read.Reference(), write.Reference()}) {
        CFIndex before = CFGetRetainCount(ref);
        CFType::NewObject(ref, false, 0).reset();
        EXPECT_EQ(CFGetRetainCount(ref), before);
    }
    EXPECT_EQ(CFType::NewObject(url.Reference(), false, 0)->ClassName(), "CoreFoundation.CFURL");
    EXPECT_EQ(CFType::NewObject(read.Reference(), false, 0)->ClassName(), "CoreFoundation.CFReadStream");
    EXPECT_EQ(CFType::NewObject(write.Reference(), false, 0)->ClassName(), "CoreFoundation.CFWriteStream");
}

}  // namespace
