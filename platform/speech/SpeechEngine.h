#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace speech {

// One installed voice of the synthesizer.
struct Voice {
    std::string identifier;  // the engine's own, such as "gmw/en"
    std::string name;
    std::string language;    // such as "en-gb"
    int gender = 0;          // 0 none, 1 male, 2 female
    int age = 0;             // 0 when the voice does not say
};

// What a word, a phoneme or the end of the text looks like to the one who listens to the engine.
struct EngineEvent {
    enum Kind { Word, Sentence, Phoneme, End } kind = End;
    int characterIndex = 0;   // 0-based, in Unicode characters of the text
    int characterCount = 0;   // for a word
    int16_t phoneme = 0;      // for a phoneme: the engine's packed mnemonic
};

// The voice, rate and sound of one utterance, on the scales the engine takes.
struct EngineSettings {
    std::string voice;
    int wordsPerMinute = 175;
    int volume = 100;  // 0 silent, 100 normal
    int pitch = 50;    // 0 to 100
    int pitchRange = 50;
};

// The process's one speech engine (espeak-ng, in this process: no server, no sound card needed). The
// engine keeps global state, so every call holds one lock.
class SpeechEngine {
public:
    static SpeechEngine& Shared();

    const std::vector<Voice>& Voices();
    std::string DefaultVoice();
    bool HasVoice(const std::string& identifier);
    std::string Version();
    int SampleRate();
    // The engine's phoneme text of the whole text in the voice's language, clause after clause.
    std::string Phonemes(const std::string& utf8, const std::string& voice);

    // Answers false to stop the synthesis early.
    using Sink = std::function<bool(const int16_t* samples, int count, const std::vector<EngineEvent>& events)>;
    // Synthesizes the text and hands samples and events to the sink as they are made; false when the
    // engine refused the text or its voice.
    bool Synthesize(const std::string& utf8, const EngineSettings& settings, const Sink& sink);

private:
    SpeechEngine();

    int sampleRate_ = 0;
    std::vector<Voice> voices_;
};

}  // namespace speech
