/*
 * Turns text into samples and phonemes through espeak-ng, whose functions are bound at run time.
 * The library keeps one state for the process, so Version, Phonemes and Synthesize, and the one
 * construction in Shared(), hold engineLock(). Synthesize sets the voice and parameters, publishes
 * its sink in currentSink and starts the synthesis; the engine then calls synthesized(), which
 * hands samples and translated events to the sink. The lock is not recursive, so a sink must not
 * call those methods again.
 */
#include "platform/speech/SpeechEngine.h"

#include <espeak-ng/speak_lib.h>

#include <mutex>

#include "platform/framework/LibraryOnDemand.h"

namespace speech {

namespace {

// The functions of espeak-ng this file calls. The library is opened with the engine, at the first use of
// speech, not with the program: with the sound libraries it needs it is some twenty libraries.
struct Library {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ListVoices) listVoices = nullptr;
    decltype(&espeak_Info) info = nullptr;
    decltype(&espeak_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_TextToPhonemes) textToPhonemes = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
};

// nullptr when the library or a function is missing: the engine then has no voices, as without its data.
const Library* library() {
    // Bound once, at the first call; later calls get the same answer, also when it was nullptr.
    // The chain of && stops at the first function that does not bind.
    static const Library* bound = []() -> const Library* {
        static framework::LibraryOnDemand espeak("libespeak-ng.so.1");
        static Library functions;
        bool complete = espeak.Bind(functions.initialize, "espeak_Initialize") &&
                        espeak.Bind(functions.setSynthCallback, "espeak_SetSynthCallback") &&
                        espeak.Bind(functions.listVoices, "espeak_ListVoices") && espeak.Bind(functions.info, "espeak_Info") &&
                        espeak.Bind(functions.setVoiceByName, "espeak_SetVoiceByName") &&
                        espeak.Bind(functions.textToPhonemes, "espeak_TextToPhonemes") &&
                        espeak.Bind(functions.setParameter, "espeak_SetParameter") && espeak.Bind(functions.synth, "espeak_Synth");
        return complete ? &functions : nullptr;
    }();
    return bound;
}

std::mutex& engineLock() {
    // Allocated and not deleted, so that the mutex outlives static destruction while a worker may
    // still hold it.
    static auto* lock = new std::mutex;
    return *lock;
}

// The sink of the synthesis under way; the engine's callback is one plain function for the process.
const SpeechEngine::Sink* currentSink = nullptr;

EngineEvent translated(const espeak_EVENT& event) {
    EngineEvent out;
    // espeak-ng counts characters from 1, the events here from 0: position 5 becomes 4, and 0
    // stays 0.
    out.characterIndex = event.text_position > 0 ? event.text_position - 1 : 0;
    switch (event.type) {
        case espeakEVENT_WORD:
            out.kind = EngineEvent::Word;
            out.characterCount = event.length;
            break;
        case espeakEVENT_SENTENCE: out.kind = EngineEvent::Sentence; break;
        case espeakEVENT_PHONEME: {
            out.kind = EngineEvent::Phoneme;
            out.phoneme = static_cast<int16_t>(event.id.number);
            break;
        }
        default: out.kind = EngineEvent::End;
    }
    return out;
}

int synthesized(short* samples, int count, espeak_EVENT* events) {
    std::vector<EngineEvent> seen;
    for (espeak_EVENT* event = events; event && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        // Only these three kinds are passed on, so the End case of translated() is not reached
        // from here.
        if (event->type == espeakEVENT_WORD || event->type == espeakEVENT_SENTENCE ||
            event->type == espeakEVENT_PHONEME)
            seen.push_back(translated(*event));
    }
    if (!currentSink) return 0;
    // The callback's answer is the reverse of the sink's: 0 lets the synthesis go on, 1 stops it.
    // The engine's closing call has null samples, which reach the sink with a count of 0.
    return (*currentSink)(samples, samples ? count : 0, seen) ? 0 : 1;
}

}  // namespace

SpeechEngine::SpeechEngine() {
    const Library* espeak = library();
    if (!espeak) return;
    // Phoneme events on; a missing data folder leaves the engine without voices instead of ending the process.
    sampleRate_ = espeak->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0x0001 | espeakINITIALIZE_DONT_EXIT);
    espeak->setSynthCallback(&synthesized);
    // The voice list ends with a null pointer. The languages text begins with a priority byte,
    // which the + 1 skips; of several languages only the first is kept.
    if (const espeak_VOICE** voices = espeak->listVoices(nullptr))
        for (const espeak_VOICE** voice = voices; *voice; ++voice)
            voices_.push_back(Voice{(*voice)->identifier, (*voice)->name,
                                    (*voice)->languages ? (*voice)->languages + 1 : "", (*voice)->gender,
                                    (*voice)->age});
}

SpeechEngine& SpeechEngine::Shared() {
    static std::once_flag once;
    static SpeechEngine* engine = nullptr;
    std::call_once(once, [] {
        std::lock_guard<std::mutex> hold(engineLock());
        engine = new SpeechEngine;  // lives for the run: a worker may still speak while statics go
    });
    return *engine;
}

const std::vector<Voice>& SpeechEngine::Voices() { return voices_; }

std::string SpeechEngine::DefaultVoice() {
    for (const Voice& voice : voices_)
        if (voice.language == "en-us") return voice.identifier;
    return voices_.empty() ? "" : voices_.front().identifier;
}

bool SpeechEngine::HasVoice(const std::string& identifier) {
    for (const Voice& voice : voices_)
        if (voice.identifier == identifier) return true;
    return false;
}

std::string SpeechEngine::Version() {
    std::lock_guard<std::mutex> hold(engineLock());
    return library() ? library()->info(nullptr) : "";
}

int SpeechEngine::SampleRate() { return sampleRate_; }

std::string SpeechEngine::Phonemes(const std::string& utf8, const std::string& voice) {
    std::lock_guard<std::mutex> hold(engineLock());
    std::string phonemes;
    if (sampleRate_ <= 0 || library()->setVoiceByName(voice.c_str()) != EE_OK) return phonemes;
    const void* rest = utf8.c_str();
    while (rest) {
        // Each call translates one clause and moves rest past it; at the end of the text the
        // library sets rest to null, which ends the loop. Empty clauses are skipped and the others
        // joined by one space.
        const char* clause = library()->textToPhonemes(&rest, espeakCHARS_UTF8, 0);
        if (!clause || !*clause) continue;
        if (!phonemes.empty()) phonemes += ' ';
        phonemes += clause;
    }
    return phonemes;
}

bool SpeechEngine::Synthesize(const std::string& utf8, const EngineSettings& settings, const Sink& sink) {
    std::lock_guard<std::mutex> hold(engineLock());
    if (sampleRate_ <= 0 || library()->setVoiceByName(settings.voice.c_str()) != EE_OK) return false;
    // The closing 0 makes each value absolute instead of relative to the current one, so nothing
    // carries over from the utterance before.
    library()->setParameter(espeakRATE, settings.wordsPerMinute, 0);
    library()->setParameter(espeakVOLUME, settings.volume, 0);
    library()->setParameter(espeakPITCH, settings.pitch, 0);
    library()->setParameter(espeakRANGE, settings.pitchRange, 0);
    currentSink = &sink;
    // The size counts the terminating zero. The engine was initialised for synchronous output, so
    // synth returns only after its last callback; the sink can then be forgotten and need not
    // outlive this call.
    espeak_ERROR result = library()->synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    currentSink = nullptr;
    return result == EE_OK;
}

}  // namespace speech
