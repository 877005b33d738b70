#pragma once
#include <memory>
#include <string>

#include "platform/objc/Owned.h"
#include "platform/speech/SpeechEngine.h"
#include "platform/speech/Utterance.h"

namespace speech {

// The state of one synthesizer object, shared with the events of its speech still on their way to it.
// Touched only on the main thread; the worker holds the utterance, never the channel's fields.
struct SpeechChannel {
    objc::Id owner = nullptr;     // the synthesizer; nil once it is gone
    objc::Id delegate = nullptr;  // not retained, as delegates are not
    std::string voice;
    float rate = static_cast<float>(kNormalRate);
    float volume = 1.0f;
    float pitchBase = 50.0f;
    float pitchMod = 50.0f;
    objc::Owned outputURL;                // speech goes to this file instead of the device
    std::shared_ptr<Utterance> current;   // until its end has been reported
    objc::NSInteger errorCount = 0;

    static constexpr int kNormalRate = 175;

    // The engine's settings for the next utterance.
    EngineSettings Settings() const;
    // Puts rate, volume and pitch back to the voice's defaults.
    void Reset();
};

}  // namespace speech
