/*
 * Checks a file handle wrapper against real files: seeking, reading, writing, truncating, closing
 * and reference counts. Tests that need a file on disk first plant one with a shared helper, then
 * open it by path or by descriptor. The handle keeps one current offset that reads and writes both
 * move, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "platform/framework/ObjCException.h"
#include "tests/harness/TestFiles.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSFileHandle.h"
#include "wrappers/cocoa/collections/NSData.h"

using Cocoa::NSData;
using Cocoa::NSFileHandle;
using framework::New;
using framework::String;

namespace {

// The file has to exist before a handle is opened, because opening by path does not create it.
std::string fileWith(const std::string& name, const std::string& contents) {
    std::string path = testfiles::home() + "/" + name;
    testfiles::write(path, contents);
    return path;
}

}  // namespace

TEST(NSFileHandle, WritesSeeksAndReadsBack) {
    std::string path = fileWith("handle.txt", "");
    auto handle = NSFileHandle::NewReadWriteHandle(String(path));
    ASSERT_NE(handle, nullptr);
    handle->Write(NSData::CreateWithString("Hello, handle"));
    // Neither a null nor an empty data object may add bytes; the end offset of 13 checked below is
    // the length of "Hello, handle" alone.
    handle->Write(nullptr);
    handle->Write(New<NSData>());
    // Offset 7 skips "Hello, ", so the six bytes read next are "handle".
    handle->Offset(7);
    EXPECT_EQ(handle->Offset(), 7u);
    EXPECT_EQ(handle->Read(6)->StringValue(), "handle");
    EXPECT_EQ(handle->Read(0)->Length(), 0);
    handle->Offset(0);
    EXPECT_EQ(handle->Read(-1)->StringValue(), "Hello, handle");  // every byte there is
    // The read before this left the offset at the end, so without going back ReadAll would return
    // nothing.
    handle->Offset(0);
    EXPECT_EQ(handle->ReadAll()->StringValue(), "Hello, handle");
    EXPECT_EQ(handle->SeekToEndofFile(), 13u);
    EXPECT_EQ(handle->ReadAll()->Length(), 0);
    handle->Synchronize();
    EXPECT_GE(handle->FileDescriptor(), 0);
    EXPECT_EQ(testfiles::read(path), "Hello, handle");
}

TEST(NSFileHandle, OffsetsAboveFourGigabytesKeepTheirWholeValue) {
    std::string path = fileWith("sparse.bin", "");
    auto handle = NSFileHandle::NewReadWriteHandle(String(path));
    ASSERT_NE(handle, nullptr);
    // Cut to 32 bits, 5000000000 would come back as 705032704, and 4294967297 below as 1.
    handle->Offset(5000000000u);
    EXPECT_EQ(handle->Offset(), 5000000000u);
    handle->Write(NSData::CreateWithString("x"));
    EXPECT_EQ(handle->Offset(), 5000000001u);
    handle->Truncate(4294967297u);
    EXPECT_EQ(handle->SeekToEndofFile(), 4294967297u);
}

TEST(NSFileHandle, ReadingAfterCloseRaises) {
    auto handle = NSFileHandle::NewReadHandle(String(fileWith("closed.txt", "abc")));
    ASSERT_NE(handle, nullptr);
    handle->Close();
    EXPECT_THROW(handle->Read(1), framework::ObjCException);
}

TEST(NSFileHandle, MissingFilesGiveNilAndDescriptorsWrapTheirFile) {
    EXPECT_EQ(NSFileHandle::NewReadHandle(String(testfiles::home() + "/missing")), nullptr);
    EXPECT_EQ(NSFileHandle::NewWriteHandle(""), nullptr);
    int fd = open(fileWith("fd.txt", "from a descriptor").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    {
        // With false the descriptor stays the caller's; the inner scope ends the handle before
        // close(fd) tests that.
        auto handle = New<NSFileHandle>(fd, false);
        EXPECT_EQ(handle->FileDescriptor(), fd);
        EXPECT_EQ(handle->ReadAll()->StringValue(), "from a descriptor");
    }
    EXPECT_EQ(close(fd), 0);  // not closed by the handle
    EXPECT_EQ(NSFileHandle::Null()->ReadAll()->Length(), 0);
}

TEST(Ownership, FileHandleWrappersLeaveTheCountAsTheyFoundIt) {
    ownership::ExpectBalanced({{"NSFileHandle",
                                [] {
                                    // The class method returns an object the caller does not own,
                                    // so it is retained and that reference handed over.
                                    return objc::retained(objc::send<objc::Id>(objc::lookUpClass("NSFileHandle"),
                                                                               "fileHandleWithNullDevice"))
                                        .take();
                                },
                                ownership::wrapAs<NSFileHandle>()}});
    // Descriptor 1 is standard output, so its wrapper must not close it.
    std::vector<std::pair<const char*, framework::Ref<Cocoa::NSObject>>> made = {
        {"Stdout", NSFileHandle::Stdout()}, {"Stderr", NSFileHandle::Stderr()}, {"Stdin", NSFileHandle::Stdin()},
        {"descriptor", New<NSFileHandle>(1, false)}};
    ownership::ExpectEachHoldsOne(made);
}
