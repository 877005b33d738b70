/*
 * Checks two pieces of the bundle support: resource lookup through NSBundle messages, with and
 * without a bundle path, and the reader that tells which machine an ELF file is for. The lookups
 * run in sequence in one process, so a nil path that upset shared state would show in the later
 * ones. The ELF cases use the running program and small files written by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/NSStringBridge.h"
#include "platform/gnustep/foundation/ElfFile.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/TestFiles.h"

namespace {

objc::Id bundleClass() { return objc::as_id(objc::lookUpClass("NSBundle")); }

// The result is copied into a std::string before the pool drains, so it outlives the autoreleased
// path. A lookup that finds nothing comes back as an empty string.
std::string lookUp(objc::Id bundlePath) {
    objc::AutoreleasePool pool;
    objc::Owned name = objc::toNSString("data"), type = objc::toNSString("txt");
    return objc::toString(objc::send<objc::Id>(bundleClass(), "pathForResource:ofType:inDirectory:", name.get(), type.get(),
                                               bundlePath))
        .ToUTF8();
}

}  // namespace

// GNUstep raised for a nil path inside the lock of its path cache, and every later lookup then waited
// for that lock for ever.
TEST(BundleAdditions, ANilBundlePathFindsNothingAndLaterLookupsStillAnswer) {
    std::string root = testfiles::home() + "/Plain.bundle";
    testfiles::write(root + "/Contents/Resources/data.txt", "data");
    EXPECT_EQ(lookUp(nullptr), "");
    objc::Owned uninitialised(objc::send<objc::Id>(bundleClass(), "alloc"));
    objc::Owned name = objc::toNSString("data");
    EXPECT_EQ(objc::send<objc::Id>(uninitialised.get(), "pathForResource:ofType:", name.get(), objc::Id{nullptr}), nullptr);
    objc::Owned path = objc::toNSString(root);
    EXPECT_EQ(lookUp(path.get()), root + "/Contents/Resources/data.txt");
}

TEST(ElfFile, ReadsTheMachineOfAnObjectAndRefusesOtherFiles) {
    const std::optional<gnustep::ElfFile>& running = gnustep::ElfFile::Running();
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->RunsHere());
#if defined(__x86_64__)
    EXPECT_EQ(running->Architecture(), 0x01000007);
#endif
    std::string script = testfiles::home() + "/script", truncated = testfiles::home() + "/short";
    testfiles::write(script, "#!/bin/sh\necho hello\n");
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // \x7f escape.
    testfiles::write(truncated, "\x7f" "ELF\x02\x01");
    EXPECT_FALSE(gnustep::ElfFile::Read(script).has_value());
    EXPECT_FALSE(gnustep::ElfFile::Read(truncated).has_value());
    EXPECT_FALSE(gnustep::ElfFile::Read(testfiles::home() + "/missing").has_value());
    // A 32-bit ARM object: read, but not for this machine.
    std::string arm("\x7f" "ELF\x01\x01\x01", 7);
    // Twenty bytes reach just past the type at offset 16 and the machine at offset 18, both
    // two-byte fields stored low byte first, so setting one byte of each is enough.
    arm.resize(20, '\0');
    arm[16] = 3;
    arm[18] = 40;
    testfiles::write(testfiles::home() + "/arm.so", arm);
    std::optional<gnustep::ElfFile> other = gnustep::ElfFile::Read(testfiles::home() + "/arm.so");
    ASSERT_TRUE(other.has_value());
    EXPECT_EQ(other->Architecture(), 12);
    EXPECT_TRUE(other->IsSharedObject());
    EXPECT_FALSE(other->RunsHere());
}
