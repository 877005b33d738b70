/*
 * Drives the speech-synthesizer wrapper through real speech, written to scratch files or sent to
 * the sound device, and through direct calls on its delegate. Starting speech returns at once;
 * words, phonemes and the end arrive as events while the run loop turns, so the tests set
 * handlers, start, turn the loop, then compare what was collected. The speech tests share one
 * recorder, which logs words and ends in order and counts phonemes apart. The other tests cover
 * range checks, property lookup by name, error results, and who owns the native object and its
 * delegate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/framework/FrameworkExceptions.h"
#include "platform/framework/NSStringBridge.h"
#include "platform/objc/Classes.h"
#include "platform/objc/Send.h"
#include "tests/harness/WrapperOwnership.h"
#include "wrappers/cocoa/bundles/NSException.h"
#include "wrappers/cocoa/collections/NSArray.h"
#include "wrappers/cocoa/collections/NSDictionary.h"
#include "wrappers/cocoa/collections/NSNumber.h"
#include "wrappers/cocoa/services/NSSpeechSynthesizer.h"
#include "wrappers/cocoa/system/NSURL.h"
#include "wrappers/core/CocoaClasses.h"
#include "wrappers/core/Frameworks.h"
#include "wrappers/core/LibraryExceptions.h"

using Cocoa::NSSpeechSynthesizer;
using framework::New;
using framework::Ref;

namespace {

// Runs the main run loop, where the synthesizer's reports arrive, until done() or ten seconds pass.
void runUntil(const std::function<bool()>& done) {
    // This is the run loop of the calling thread, so the helper has to be called on the main
    // thread to see the reports.
    objc::Id loop = objc::send<objc::Id>(objc::lookUpClass("NSRunLoop"), "currentRunLoop");
    objc::Owned mode = objc::toNSString("NSDefaultRunLoopMode");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A time-out is not reported to the caller, so each test checks its own expectation after the
    // wait.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        // Short slices of 0.05 s bring control back to done() and the deadline even when no report
        // arrives.
        objc::Id soon = objc::send<objc::Id>(objc::lookUpClass("NSDate"), "dateWithTimeIntervalSinceNow:", 0.05);
        objc::send<objc::BOOL>(loop, "runMode:beforeDate:", mode.get(), soon);
    }
}

// Turns the loop for a fixed time, for tests that expect nothing to happen. It goes through
// runUntil, so its ten-second limit applies: a request for 30 seconds would end after 10.
void runFor(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    runUntil([&] { return std::chrono::steady_clock::now() >= until; });
}

// What a synthesizer reported, words and the end, in order ("word 0 5", "finished 1").
struct Reports {
    std::vector<std::string> seen;
    // Kept out of seen, because the tests compare the exact list of words and ends but ask of
    // phonemes just whether there were some.
    int phonemes = 0;

    // The handlers keep a pointer to this object, so it must not be moved, and it must still exist
    // whenever the run loop delivers a report. Calling this replaces handlers set earlier on the
    // synthesizer.
    void listen(NSSpeechSynthesizer& synthesizer) {
        synthesizer.WillSpeakWord = [this](NSSpeechSynthesizer&, Cocoa::NSRange range, const framework::String&) {
            seen.push_back("word " + std::to_string(range.location) + " " + std::to_string(range.length));
        };
        synthesizer.WillSpeakPhoneme = [this](NSSpeechSynthesizer&, int16_t) { ++phonemes; };
        synthesizer.FinishedSpeaking = [this](NSSpeechSynthesizer&, bool finished) {
            seen.push_back(std::string("finished ") + (finished ? "1" : "0"));
        };
    }
    // Looks at the last entry alone and accepts either ending, "finished 1" or "finished 0". It
    // stays true until seen is cleared or another word follows.
    bool finished() const { return !seen.empty() && seen.back().rfind("finished", 0) == 0; }
};

// The process id goes in front, so test processes running side by side do not write to the same
// file: process 4321 with "-hello.aiff" gets 4321-hello.aiff in the temporary folder.
std::string scratchFile(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name)).string();
}

Ref<Cocoa::NSURL> fileURL(const std::string& path) { return New<Cocoa::NSURL>(framework::String("file://" + path)); }

// Searches the process names under /proc. Entries that are not processes have no comm file, so
// reading a line fails and they are passed over. The kernel cuts these names to 15 characters,
// which still leaves room for the twelve looked for.
bool speechServerRunning() {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.find("SpeechServer") != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(NSSpeechSynthesizer, SpeaksInThisProcessWithTheInstalledVoices) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    ASSERT_NE(synthesizer->id(), nullptr);
    // Checked after the synthesizer exists, so a helper process launched by creating it would be
    // found.
    EXPECT_FALSE(speechServerRunning());

    framework::String voice = NSSpeechSynthesizer::DefaultVoice();
    std::vector<framework::String> voices = NSSpeechSynthesizer::AvailableVoices()->StringValues();
    EXPECT_NE(std::find(voices.begin(), voices.end(), voice), voices.end());
    EXPECT_EQ(synthesizer->Voice(), voice);
    EXPECT_NE(NSSpeechSynthesizer::AttributesForVoice(voice), nullptr);
    EXPECT_EQ(NSSpeechSynthesizer::AttributesForVoice("no such voice"), nullptr);
    EXPECT_FALSE(synthesizer->PhonemesFromText("Hello world").IsEmpty());
}

TEST(NSSpeechSynthesizer, RateAndVolumeReadBackAndVolumeIsChecked) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    synthesizer->Rate(250);
    synthesizer->Volume(0.5f);
    EXPECT_EQ(synthesizer->Rate(), 250.0f);
    EXPECT_EQ(synthesizer->Volume(), 0.5f);

    // The property route must give the same rate as the accessor, boxed as a number object.
    auto rate = synthesizer->ObjectForProperty("NSSpeechRateProperty").ObjectAs<Cocoa::NSNumber>();
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->DoubleValue(), synthesizer->Rate());

    // Both ends of the range are allowed. The order matters: 1.0 comes last and is the value the
    // refusals below must leave in place.
    for (float accepted : {0.0f, 1.0f}) {
        synthesizer->Volume(accepted);
        EXPECT_EQ(synthesizer->Volume(), accepted);
    }
    for (float refused : {-0.1f, 1.01f}) {
        try {
            synthesizer->Volume(refused);
            // Records the failure without leaving the loop, so the remaining values are tried as
            // well.
            ADD_FAILURE() << refused << " was taken";
        } catch (const orvalisException& e) {
            EXPECT_EQ(e.Message, "NSSpeechSynthesizer volume must be in range 0.0 to 1.0");
            EXPECT_EQ(e.ErrorNumber, -1);
        }
        // A refused value must not have reached the synthesizer: the volume is still the last
        // accepted one.
        EXPECT_EQ(synthesizer->Volume(), 1.0f);
    }
}

TEST(NSSpeechSynthesizer, BoundariesOutsideZeroToTwoAreRefused) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    for (int32_t boundary : {0, 1, 2}) {
        // Nothing is being spoken here, so this also shows that pausing and stopping an idle
        // synthesizer does not raise.
        EXPECT_NO_THROW(synthesizer->PauseSpeakingAtBoundary(boundary));
        EXPECT_NO_THROW(synthesizer->StopSpeakingAtBoundary(boundary));
    }
    for (int32_t boundary : {-1, 3}) {
        // Member pointers let one check serve both methods; the list compiles because the two have
        // the same signature.
        for (auto call : {&NSSpeechSynthesizer::PauseSpeakingAtBoundary, &NSSpeechSynthesizer::StopSpeakingAtBoundary}) {
            try {
                ((*synthesizer).*call)(boundary);
                ADD_FAILURE() << boundary << " was taken";
            } catch (const framework::OutOfBoundsException& e) {
                EXPECT_EQ(e.Message, "Boundary value must be in range 0-2.");
            }
        }
    }
}

TEST(NSSpeechSynthesizer, SpeaksToAnAiffFileReportingEachWordThenTheEnd) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    Reports reports;
    reports.listen(*synthesizer);
    std::string path = scratchFile("-hello.aiff");

    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL("Hello world", fileURL(path)));
    // The loop has not been turned since the start, so speech is already under way before any
    // report is handled.
    EXPECT_TRUE(synthesizer->IsSpeaking());
    runUntil([&] { return reports.finished(); });

    // "Hello" starts at 0 with 5 characters, the space is at 5, and "world" starts at 6 with 5
    // more.
    EXPECT_EQ(reports.seen, (std::vector<std::string>{"word 0 5", "word 6 5", "finished 1"}));
    EXPECT_GT(reports.phonemes, 0);
    EXPECT_FALSE(synthesizer->IsSpeaking());
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The 54 bytes are 12 for the FORM header, 26 for the COMM chunk and 16 for the start of the
    // SSND chunk. A file with headers alone would fail here.
    ASSERT_GT(bytes.size(), 54u + 1000u);  // the header, then a good second of samples
    EXPECT_EQ(bytes.substr(0, 4), "FORM");
    // Bytes 4 to 7 hold the size of the form and are skipped, as they vary with the speech.
    EXPECT_EQ(bytes.substr(8, 8), "AIFFCOMM");
    EXPECT_NE(bytes.find("SSND"), std::string::npos);
    std::filesystem::remove(path);

    // To the sound device (none here: the samples go nowhere); ranges count the native string's characters.
    struct Case {
        const char* text;
        std::vector<std::string> seen;
    };
    // The second text tells UTF-16 units from bytes and code points. The clef takes two units, 11
    // and 12, so "ok" starts at 14; counted in UTF-8 bytes it would start at 18, in code points at
    // 13. The clef itself is not reported as a word.
    for (const Case& c : {Case{"Hello world", {"word 0 5", "word 6 5", "finished 1"}},
                          Case{"na\u00efve caf\u00e9 \U0001D11E ok", {"word 0 5", "word 6 4", "word 14 2", "finished 1"}}}) {
        // Without this, finished() would see the end of the previous speech and the wait would
        // stop at once.
        reports.seen.clear();
        ASSERT_TRUE(synthesizer->StartSpeakingText(c.text));
        runUntil([&] { return reports.finished(); });
        EXPECT_EQ(reports.seen, c.seen) << c.text;
    }
}

TEST(NSSpeechSynthesizer, PausedSpeechWaitsForContinueAndStoppedSpeechEndsUnfinished) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    Reports reports;
    reports.listen(*synthesizer);
    std::string path = scratchFile("-long.aiff");
    std::string text;
    // A thousand words make the speech long enough to be paused or cut off before it ends by
    // itself.
    for (int i = 0; i < 1000; ++i) text += "again ";

    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(text, fileURL(path)));
    synthesizer->PauseSpeakingAtBoundary(1);
    // Turning the loop gives an end report the chance to arrive, so its absence means that the
    // speech is really held.
    runFor(0.5);
    // Paused speech still counts as speaking.
    EXPECT_TRUE(synthesizer->IsSpeaking());
    EXPECT_FALSE(reports.finished());
    synthesizer->ContinueSpeaking();
    runUntil([&] { return reports.finished(); });
    // 1000 word reports and one end: nothing was lost or repeated over the pause.
    EXPECT_EQ(reports.seen.size(), 1001u);
    EXPECT_EQ(reports.seen.back(), "finished 1");

    // A second text ends the first, unfinished; a stop ends the second the same way.
    reports.seen.clear();
    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(text, fileURL(path)));
    ASSERT_TRUE(synthesizer->StartSpeakingStringToURL(text, fileURL(path)));
    synthesizer->StopSpeaking();
    // Counts the ends instead of asking finished(), which would already be true after the first of
    // the two. Words may be reported around them, so the whole list is not compared.
    runUntil([&] { return std::count(reports.seen.begin(), reports.seen.end(), "finished 0") == 2; });
    EXPECT_EQ(std::count(reports.seen.begin(), reports.seen.end(), "finished 0"), 2);
    EXPECT_FALSE(synthesizer->IsSpeaking());
    std::filesystem::remove(path);
}

TEST(NSSpeechSynthesizer, EverySpeechConstantHasItsNameAsValue) {
    for (const char* name : {"NSSpeechRateProperty", "NSSpeechVolumeProperty", "NSSpeechStatusProperty",
                             "NSSpeechPhonemeInfoHiliteEnd", "NSSpeechDictionaryAbbreviations",
                             "NSSpeechDictionaryLocaleIdentifier", "NSSpeechModeText", "NSSpeechResetProperty"})
        EXPECT_EQ(Cocoa::StringConstant(name), name);
}

TEST(NSSpeechSynthesizer, AFileThatCannotBeWrittenIsRefused) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    // An unwritable path is an ordinary false result, while a missing URL raises.
    EXPECT_FALSE(synthesizer->StartSpeakingStringToURL("Hello", fileURL("/no/such/folder/x.aiff")));
    EXPECT_THROW(synthesizer->StartSpeakingStringToURL("Hello", nullptr), framework::NilObjectException);
}

TEST(NSSpeechSynthesizer, ReportsReachOnlyTheirOwnWrapperAndNoneAfterItIsGone) {
    auto speaking = New<NSSpeechSynthesizer>();
    auto silent = New<NSSpeechSynthesizer>();
    Reports heard, overheard;
    heard.listen(*speaking);
    overheard.listen(*silent);
    std::string path = scratchFile("-own.aiff");
    ASSERT_TRUE(speaking->StartSpeakingStringToURL("One two", fileURL(path)));
    runUntil([&] { return heard.finished(); });
    // Two words and the end.
    EXPECT_EQ(heard.seen.size(), 3u);
    EXPECT_TRUE(overheard.seen.empty());

    // The speech is under way when its wrapper goes, and the extra reference keeps the native
    // object alive. Silence afterwards therefore shows that the end of the wrapper cuts the
    // reports, not that the speaker is gone.
    Reports late;
    auto gone = New<NSSpeechSynthesizer>();
    late.listen(*gone);
    objc::Owned native = objc::retained(gone->id());  // the native object outlives its wrapper
    ASSERT_TRUE(gone->StartSpeakingStringToURL("Three four five", fileURL(path)));
    gone.reset();
    runFor(1.0);
    EXPECT_TRUE(late.seen.empty());
    EXPECT_EQ(late.phonemes, 0);
    std::filesystem::remove(path);
}

TEST(NSSpeechSynthesizer, PropertiesAreLookedUpByWholeName) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    synthesizer->Rate(200);
    auto byConstant = synthesizer->ObjectForProperty("NSSpeechRateProperty").ObjectAs<Cocoa::NSNumber>();
    ASSERT_NE(byConstant, nullptr);
    EXPECT_EQ(byConstant->DoubleValue(), 200.0);

    // A part of a constant's name is a key of its own, which names nothing here.
    for (const char* name : {"Rate", "NoSuchProperty"}) {
        // An unknown key does not throw: the exception object comes back as the value, and its
        // message names the key.
        auto failure = synthesizer->ObjectForProperty(name).ObjectAs<Cocoa::NSException>();
        ASSERT_NE(failure, nullptr) << name;
        EXPECT_NE(failure->Message.ToUTF8().find(name), std::string::npos) << failure->Message.ToUTF8();
    }

    Ref<Cocoa::NSException> error;
    EXPECT_FALSE(synthesizer->ObjectForProperty("Rate", framework::Variant(150.0), error));
    ASSERT_NE(error, nullptr);
    // Passes the error left by the refused key above, so the null check that follows shows that a
    // successful call clears it.
    EXPECT_TRUE(synthesizer->ObjectForProperty("NSSpeechRateProperty", framework::Variant(150.0), error));
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(synthesizer->Rate(), 150.0f);
    auto status = synthesizer->ObjectForProperty("NSSpeechStatusProperty").ObjectAs<Cocoa::NSDictionary>();
    EXPECT_NE(status, nullptr);
}

TEST(NSSpeechSynthesizer, DelegateCallbacksBecomeEventsWithTheirArguments) {
    auto synthesizer = New<NSSpeechSynthesizer>();
    objc::Id delegate = synthesizer->GetDelegate();
    ASSERT_NE(delegate, nullptr);
    std::vector<std::string> raised;
    synthesizer->SpeechError = [&](NSSpeechSynthesizer&, const framework::String& message, int32_t position,
                                   const framework::String& text) {
        raised.push_back(message.ToUTF8() + " at " + std::to_string(position) + " of " + text.ToUTF8());
    };
    synthesizer->SyncMessage = [&](NSSpeechSynthesizer&, const framework::String& message) {
        raised.push_back("sync " + message.ToUTF8());
    };
    synthesizer->WillSpeakPhoneme = [&](NSSpeechSynthesizer&, int16_t opcode) {
        raised.push_back("phoneme " + std::to_string(opcode));
    };
    objc::Owned text = objc::toNSString("Hi");
    objc::Owned message = objc::toNSString("bad");
    objc::Id native = synthesizer->id();
    // The handler gets a position one higher than the native index, so index 0 becomes "at 1". The
    // order changes too: the native call passes the text before the message, the handler receives
    // the message first.
    objc::send(delegate, "speechSynthesizer:didEncounterErrorAtIndex:ofString:message:", native, objc::NSUInteger{0},
               text.get(), message.get());
    objc::send(delegate, "speechSynthesizer:didEncounterSyncMessage:", native, message.get());
    // These calls go straight to the delegate and the handlers run within them, so no run loop is
    // needed. A negative opcode has to keep its sign.
    objc::send(delegate, "speechSynthesizer:willSpeakPhoneme:", native, short{-7});
    EXPECT_EQ(raised, (std::vector<std::string>{"bad at 1 of Hi", "sync bad", "phoneme -7"}));

    // A handler that raises is stopped at the callback: nothing unwinds into the caller.
    synthesizer->SyncMessage = [](NSSpeechSynthesizer&, const framework::String&) { throw std::runtime_error("x"); };
    EXPECT_NO_THROW(objc::send(delegate, "speechSynthesizer:didEncounterSyncMessage:", native, message.get()));
}

TEST(NSSpeechSynthesizer, AWrapperAroundAnExistingSynthesizerGetsNoDelegate) {
    // alloc and init hand over one reference, which the Owned takes and releases at the end of the
    // test.
    objc::Owned native(objc::send<objc::Id>(objc::send<objc::Id>(objc::lookUpClass("NSSpeechSynthesizer"), "alloc"), "init"));
    // The factory returns a general object wrapper; the cast succeeds only if it chose the
    // speech-synthesizer class for the native object.
    auto wrapper = std::dynamic_pointer_cast<NSSpeechSynthesizer>(Cocoa::NSObjectFromID(native.get(), false, false));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetDelegate(), nullptr);
    EXPECT_NE(New<NSSpeechSynthesizer>()->GetDelegate(), nullptr);
}

TEST(Ownership, TheSpeechSynthesizerWrapperLeavesTheCountAsItFoundIt) {
    ownership::ExpectBalanced({{"NSSpeechSynthesizer",
                                [] {
                                    return objc::send<objc::Id>(ownership::made("NSSpeechSynthesizer", "alloc"), "init");
                                },
                                ownership::wrapAs<NSSpeechSynthesizer>()}});
    std::vector<std::pair<const char*, Ref<Cocoa::NSObject>>> made{{"made", New<NSSpeechSynthesizer>()}};
    ownership::ExpectEachHoldsOne(made);
}
