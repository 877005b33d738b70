#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/ObjCException.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/OwnHelperServers.h"
#include "wrappers/cocoa/services/NSPasteboard.h"

using framework::String;

namespace {

// Copying through the general pasteboard to programs of their own: each case has a pasteboard server
// (gpbs) of its own, so that ending it, or copying while another program comes and goes, touches no
// other test's server.

const String kText = "NSStringPboardType";

// What another program, a plain GNUstep one, pastes as text from the general pasteboard.
std::string pastedElsewhere() {
    // Its leaks at exit are GNUstep's own; the program is only a peer here.
    harness::ProgramResult reader = harness::runProgram(
        {CORVANE_PASTEBOARD_READER, kText.ToUTF8()}, harness::environmentWith({"ASAN_OPTIONS=detect_leaks=0"}), 60);
    return reader.status == 0 ? reader.output : "(the reader failed: " + std::to_string(reader.status) + ")";
}

void copyText(Cocoa::NSPasteboard& board, const std::string& text) {
    board.ClearContents();
    ASSERT_TRUE(board.SetStringData(text, kText)) << text;
}

TEST(PasteboardAcrossPrograms, CopiesGoOnAfterAnotherProgramPastesThem) {
    OwnHelperServers helpers;
    if (!helpers.Enter()) return;
    auto board = Cocoa::NSPasteboard::GeneralPasteboard();
    ASSERT_NE(board, nullptr);
    std::vector<pid_t> servers;
    for (int round = 1; round <= 10; ++round) {
        std::string text = "copy " + std::to_string(round);
        copyText(*board, text);
        EXPECT_EQ(pastedElsewhere(), text);
        if (round == 1) servers = OwnHelperServers::Servers("gpbs");
    }
    // One server served every round: none ended when the other program went.
    EXPECT_EQ(servers.size(), 1u);
    EXPECT_EQ(OwnHelperServers::Servers("gpbs"), servers);
}

TEST(PasteboardAcrossPrograms, AServerThatWentAwayIsStartedAgainAndTheWorkDoneAgain) {
    OwnHelperServers helpers;
    if (!helpers.Enter()) return;
    auto board = Cocoa::NSPasteboard::GeneralPasteboard();
    ASSERT_NE(board, nullptr);
    for (const std::string text : {"before", "after", "after again"}) {
        copyText(*board, text);
        EXPECT_EQ(pastedElsewhere(), text);
        EXPECT_EQ(board->StringData(kText), text);
        auto servers = OwnHelperServers::Servers("gpbs");
        ASSERT_EQ(servers.size(), 1u);
        OwnHelperServers::End(servers[0]);
    }
    // Asking for the pasteboard again, after its server went, connects to a new one.
    EXPECT_NE(Cocoa::NSPasteboard::GeneralPasteboard(), nullptr);
}

std::string onSearchPath(const std::string& program) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (size_t start = 0, end; start <= path.size(); start = end + 1) {
        end = std::min(path.find(':', start), path.size());
        std::string candidate = path.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return program;
}

bool serverRegistered() {
    objc::Id names = objc::send<objc::Id>(objc::lookUpClass("NSPortNameServer"), "systemDefaultPortNameServer");
    objc::Owned name = objc::toNSString("GNUstepGSPasteboardServer");
    return objc::send<objc::Id>(names, "portForName:", name.get()) != nullptr;
}

// With GNUstep's tools folder moved away and no search path, no server program can be found: a server
// that goes cannot be started again, and the work that needs it raises.
TEST(PasteboardAcrossPrograms, WorkRaisesWhenNoServerCanBeHadAgain) {
    const char* configuration = std::getenv("GNUSTEP_CONFIG_FILE");
    std::string withoutTools = std::string(std::getenv("HOME")) + "/GNUstep-without-tools.conf";
    if (!std::getenv(OwnHelperServers::Marker))
        std::ofstream(withoutTools) << (configuration ? harness::fileText(configuration) : "")
                                    << "GNUSTEP_SYSTEM_TOOLS=/nonexistent/corvane-tools\n";
    OwnHelperServers helpers;
    if (!helpers.Enter({"GNUSTEP_CONFIG_FILE=" + withoutTools, "PATH=/nonexistent/corvane-path",
                        "CORVANE_SERVER_PROGRAM=" + onSearchPath("gpbs")}))
        return;

    harness::runProgram({std::getenv("CORVANE_SERVER_PROGRAM")}, harness::environmentWith({}), 20);
    for (int i = 0; i < 400 && !serverRegistered(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto board = Cocoa::NSPasteboard::GeneralPasteboard();
    ASSERT_NE(board, nullptr);
    copyText(*board, "copied");
    for (pid_t server : OwnHelperServers::Servers("gpbs")) OwnHelperServers::End(server);

    EXPECT_THROW(board->ClearContents(), framework::ObjCException);
    EXPECT_THROW(board->SetStringData("lost", kText), framework::ObjCException);
    EXPECT_THROW(board->StringData(kText), framework::ObjCException);
}

}  // namespace
