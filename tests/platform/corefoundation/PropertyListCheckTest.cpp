#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/corefoundation/CoreFoundation.h"
#include "platform/corefoundation/Owned.h"
#include "platform/objc/NativeStrings.h"
#include "tests/platform/corefoundation/DoublingArrays.h"

using CoreFoundation::Owned;

namespace {

std::string bytes(CFDataRef data) {
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), static_cast<std::size_t>(CFDataGetLength(data)));
}

// Lists that hold one object at many places are checked and written in time: XML, which writes a shared
// object at each place, refuses what would unfold past its limit; binary writes each object once and
// reads back as the same list; nesting too deep is refused however few objects make it.
TEST(SharedObjects, ChecksAndWritersVisitEachObjectOnce) {
    struct Case {
        int levels;
        bool xml, binary;
    } cases[] = {{16, true, true}, {40, false, true}, {600, false, false}};
    for (const Case& c : cases) {
        Owned<CFArrayRef> list = doublingArrays(c.levels);
        EXPECT_EQ(CFPropertyListIsValid(list.get(), kCFPropertyListXMLFormat_v1_0) != 0, c.xml) << c.levels;
        EXPECT_EQ(CFPropertyListIsValid(list.get(), kCFPropertyListBinaryFormat_v1_0) != 0, c.binary) << c.levels;
        for (CFPropertyListFormat format : {kCFPropertyListXMLFormat_v1_0, kCFPropertyListBinaryFormat_v1_0}) {
            CFErrorRef error = nullptr;
            Owned<CFDataRef> written{CFPropertyListCreateData(nullptr, list.get(), format, 0, &error)};
            Owned<CFErrorRef> held{error};
            bool valid = format == kCFPropertyListXMLFormat_v1_0 ? c.xml : c.binary;
            EXPECT_EQ(written.get() != nullptr, valid) << c.levels << " " << format;
            EXPECT_EQ(error != nullptr, !valid) << c.levels << " " << format;
            if (!written.get() || format == kCFPropertyListXMLFormat_v1_0) continue;
            EXPECT_LT(CFDataGetLength(written.get()), 100 * c.levels) << c.levels;
            // Read immutably, the list is shared again, and it writes the same bytes in each format.
            Owned<CFPropertyListRef> read{CFPropertyListCreateWithData(nullptr, written.get(), kCFPropertyListImmutable, nullptr, nullptr)};
            ASSERT_NE(read.get(), nullptr) << c.levels;
            Owned<CFDataRef> again{CFPropertyListCreateData(nullptr, read.get(), format, 0, nullptr)};
            ASSERT_NE(again.get(), nullptr) << c.levels;
            EXPECT_EQ(bytes(again.get()), bytes(written.get())) << c.levels;
            Owned<CFDataRef> xml{CFPropertyListCreateData(nullptr, read.get(), kCFPropertyListXMLFormat_v1_0, 0, nullptr)};
            EXPECT_EQ(xml.get() != nullptr, c.xml) << c.levels;
            // Mutable containers are made anew at each place, as XML writes them: read so as far as XML
            // holds the list, and refused with an error past that.
            for (CFOptionFlags option : {kCFPropertyListMutableContainers, kCFPropertyListMutableContainersAndLeaves}) {
                CFErrorRef readError = nullptr;
                Owned<CFPropertyListRef> unfolded{CFPropertyListCreateWithData(nullptr, written.get(), option, nullptr, &readError)};
                Owned<CFErrorRef> heldRead{readError};
                EXPECT_EQ(unfolded.get() && CFEqual(unfolded.get(), list.get()), c.xml) << c.levels << " " << option;
                EXPECT_EQ(readError != nullptr, !c.xml) << c.levels << " " << option;
            }
        }
    }
}

}  // namespace
