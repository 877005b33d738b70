/*
 * Speaks queued utterances on a background thread and brings their events back to the main thread.
 * Speak adds a job and starts a detached worker if none is running; the worker takes jobs in
 * order, feeds the engine's samples to a file or the audio device, and posts events to a second
 * queue. The main thread empties that queue, updates the channel and calls the delegate. One mutex
 * guards both queues and the flag that says a worker exists, and it is not held while the engine
 * or a delegate runs.
 */
#include "platform/speech/SpeechQueue.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gnustep/foundation/Replacement.h"
#include "platform/objc/AutoreleasePool.h"
#include "platform/objc/ClassBuilder.h"
#include "platform/objc/NativeStrings.h"
#include "platform/objc/Send.h"
#include "platform/speech/AudioDevice.h"

extern "C" objc::BOOL GSRegisterCurrentThread(void);
extern "C" void GSUnregisterCurrentThread(void);

namespace speech {

namespace {

// Passed by value to the delegate where it expects an NSRange, so the order and size of the two
// fields must match that struct.
struct NativeRange {
    objc::NSUInteger location;
    objc::NSUInteger length;
};

struct SpeechEvent {
    enum Kind { WillSpeakWord, WillSpeakPhoneme, Error, Finished } kind = Finished;
    objc::NSUInteger location = 0;
    objc::NSUInteger length = 0;
    int16_t phoneme = 0;
    bool finished = false;
    std::string message = {};
};

// Shared ownership on both sides: the channel and the utterance outlive the synthesizer object
// until the last event that names them has been handled.
struct Job {
    std::shared_ptr<SpeechChannel> channel;
    std::shared_ptr<Utterance> utterance;
};

struct Pending {
    Job job;
    SpeechEvent event;
};

// Shared by the worker and the main thread; kept for the run, as a worker may outlive the statics.
struct Shared {
    std::mutex lock;
    std::deque<Job> queued;        // utterances not yet begun
    // Changed under the lock together with a look at the queue, so a job cannot be added to a
    // worker that has already decided to leave.
    bool working = false;
    std::deque<Pending> delivery;  // events waiting for the main thread
    std::atomic<int> active{0};
    objc::Id pump = nullptr;       // the main thread's receiver of "events are waiting"
};

Shared& shared() {
    static auto* state = new Shared;
    return *state;
}

bool answers(objc::Id delegate, const char* selector) {
    return objc::send<objc::BOOL>(delegate, "respondsToSelector:", objc::selector(selector)) != 0;
}

void sendToDelegate(const Pending& pending) {
    const SpeechChannel& channel = *pending.job.channel;
    const SpeechEvent& event = pending.event;
    objc::Id delegate = channel.delegate;
    objc::Id text = pending.job.utterance->Text();
    switch (event.kind) {
        case SpeechEvent::WillSpeakWord:
            if (answers(delegate, "speechSynthesizer:willSpeakWord:ofString:"))
                objc::send(delegate, "speechSynthesizer:willSpeakWord:ofString:", channel.owner,
                           NativeRange{event.location, event.length}, text);
            break;
        case SpeechEvent::WillSpeakPhoneme:
            if (answers(delegate, "speechSynthesizer:willSpeakPhoneme:"))
                objc::send(delegate, "speechSynthesizer:willSpeakPhoneme:", channel.owner, short{event.phoneme});
            break;
        case SpeechEvent::Error:
            if (answers(delegate, "speechSynthesizer:didEncounterErrorAtIndex:ofString:message:")) {
                // Widens the message byte by byte into UTF-16, which is right for plain ASCII text
                // such as the messages speakOne gives.
                objc::Owned message = objc::newNSString(std::u16string(event.message.begin(), event.message.end()));
                objc::send(delegate, "speechSynthesizer:didEncounterErrorAtIndex:ofString:message:", channel.owner,
                           event.location, text, message.get());
            }
            break;
        case SpeechEvent::Finished:
            if (answers(delegate, "speechSynthesizer:didFinishSpeaking:"))
                objc::send(delegate, "speechSynthesizer:didFinishSpeaking:", channel.owner,
                           objc::BOOL{event.finished ? objc::BOOL{1} : objc::BOOL{0}});
            break;
    }
}

// On the main thread: every waiting event, in the order the worker made them.
void deliverSpeechEvents(objc::Id, objc::Sel) noexcept {
    // The events are swapped out so that the lock is free while delegates run: a delegate may
    // start the next text, and Speak takes this same lock, which is not recursive.
    std::deque<Pending> waiting;
    {
        std::lock_guard<std::mutex> hold(shared().lock);
        waiting.swap(shared().delivery);
    }
    // A Finished event clears the channel's current utterance only if it is still the same one.
    // When text B has replaced text A, A's end arrives with B already current and must leave it
    // there.
    for (const Pending& pending : waiting) {
        SpeechChannel& channel = *pending.job.channel;
        if (pending.event.kind == SpeechEvent::Error) ++channel.errorCount;
        // Speaking until the end is told: a delegate asking before then sees the speech under way.
        if (pending.event.kind == SpeechEvent::Finished && channel.current == pending.job.utterance) channel.current.reset();
        // Asked anew for each event, because the delegate may have released the synthesizer or
        // changed the delegate during an earlier event of this batch.
        if (!channel.owner || !channel.delegate) continue;
        gnustep::guarded<bool>("speech delegate", false, [&] {
            sendToDelegate(pending);
            return true;
        });
    }
}

objc::Id pump() {
    static objc::Id made = [] {
        objc::ClassBuilder builder(objc::lookUpClass("NSObject"), "CVSpeechEventPump");
        builder.AddMethod(objc::selector("deliverSpeechEvents"), objc::function_cast<objc::Imp>(&deliverSpeechEvents),
                          "v@:");
        return objc::send<objc::Id>(builder.Register(), "new");  // kept for the run
    }();
    return made;
}

void post(const Job& job, SpeechEvent event) {
    bool first;
    {
        std::lock_guard<std::mutex> hold(shared().lock);
        // Read before the push and under the same lock. If three events come while the main thread
        // is busy, the first finds the queue empty and sends a wake-up; the other two find it
        // filled and send none.
        first = shared().delivery.empty();
        shared().delivery.push_back(Pending{job, std::move(event)});
    }
    // One wake-up for a batch: the main thread takes everything waiting at once.
    if (first)
        objc::send(shared().pump, "performSelectorOnMainThread:withObject:waitUntilDone:",
                   objc::selector("deliverSpeechEvents"), objc::Id{}, objc::BOOL{0});
}

// Speaks one utterance on the worker, reporting as it goes; the end is always reported.
void speakOne(const Job& job) {
    Utterance& utterance = *job.utterance;
    auto report = [&](SpeechEvent event) { post(job, std::move(event)); };
    SpeechEngine& engine = SpeechEngine::Shared();
    // Speech that goes to a file opens no device. Later uses test the pointer, so without a device
    // the synthesis still runs and its events are still reported.
    std::unique_ptr<AudioDevice> device = utterance.File() ? nullptr : AudioDevice::Open(engine.SampleRate());
    bool halted = false;
    bool writeFailed = false;
    auto sink = [&](const int16_t* samples, int count, const std::vector<EngineEvent>& events) {
        for (const EngineEvent& event : events) {
            if (event.kind == EngineEvent::Phoneme) {
                report({.kind = SpeechEvent::WillSpeakPhoneme, .phoneme = event.phoneme});
                continue;
            }
            // Anything that is neither a phoneme nor a word, the end of the text included, counts
            // as a sentence boundary. The return expression sets halted and yields false, which
            // stops the engine.
            if (!utterance.PassBoundary(event.kind == EngineEvent::Word ? Word : Sentence)) return !(halted = true);
            if (event.kind != EngineEvent::Word) continue;
            objc::NSUInteger start = utterance.NativeIndex(event.characterIndex);
            // The engine counts Unicode characters, the delegate's range counts units of the
            // native string. Both ends are converted, not the count: if characters 4 and 7 map to
            // 4 and 8, the length is 4, not 3.
            objc::NSUInteger end = utterance.NativeIndex(event.characterIndex + event.characterCount);
            utterance.spokenUpTo = start;
            report({.kind = SpeechEvent::WillSpeakWord, .location = start, .length = end - start});
        }
        // Asked for every block of samples, even one without events, and before the samples are
        // written or played, so an immediate stop need not wait for a word.
        if (!utterance.PassBoundary(Immediate)) return !(halted = true);
        if (utterance.File() && !utterance.File()->Append(samples, count)) return !(writeFailed = true);
        // A device that fails is dropped and the text goes on silently, unlike a failed file
        // write, which ends the synthesis.
        if (device && !device->Play(samples, count)) device.reset();
        return true;
    };
    bool spoken = engine.Synthesize(utterance.UTF8(), utterance.Settings(), sink);
    if (utterance.File() && !utterance.File()->Close()) writeFailed = true;
    // Comes before the end is reported, and is left out after a stop.
    if (device && !halted) device->Drain();
    auto fault = [&](const char* message) {
        report({.kind = SpeechEvent::Error, .location = utterance.spokenUpTo, .message = message});
    };
    if (!spoken) fault("The voice cannot speak this text.");
    if (writeFailed) fault("The sound file could not be written.");
    report({.kind = SpeechEvent::Finished, .finished = spoken && !halted && !writeFailed});
}

void work() {
    // The worker is not a Foundation thread: it says so before it sends anything.
    GSRegisterCurrentThread();
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> hold(shared().lock);
            // The test and the clearing of the flag share one hold of the lock: Speak either adds
            // its job in time for this test or sees the flag cleared and starts a new worker.
            if (shared().queued.empty()) {
                shared().working = false;
                break;
            }
            job = std::move(shared().queued.front());
            shared().queued.pop_front();
        }
        {
            objc::AutoreleasePool pool;
            gnustep::guarded<bool>("speech worker", false, [&] {
                speakOne(job);
                return true;
            });
        }
        // Outside the guarded call, so the count also falls when speaking fails. It may reach 0
        // before the main thread has told the delegate of the end.
        --shared().active;
    }
    GSUnregisterCurrentThread();
}

}  // namespace

void Speak(const std::shared_ptr<SpeechChannel>& channel, const std::shared_ptr<Utterance>& utterance) {
    shared().pump = pump();
    // Raised before the job is queued, so the worker's decrement cannot come first.
    ++shared().active;
    std::lock_guard<std::mutex> hold(shared().lock);
    shared().queued.push_back(Job{channel, utterance});
    if (shared().working) return;
    shared().working = true;
    std::thread(&work).detach();
}

bool AnyoneSpeaking() { return shared().active > 0; }

}  // namespace speech
