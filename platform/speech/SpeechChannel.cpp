#include "platform/speech/SpeechChannel.h"

#include <algorithm>
#include <cmath>

namespace speech {

namespace {
int scaled(float value, int low, int high) { return std::clamp(static_cast<int>(std::lround(value)), low, high); }
}  // namespace

EngineSettings SpeechChannel::Settings() const {
    // The engine speaks between 80 and 450 words a minute; the synthesizer keeps the rate it was given.
    return EngineSettings{voice, scaled(rate, 80, 450), scaled(volume * 100.0f, 0, 100), scaled(pitchBase, 0, 100),
                          scaled(pitchMod, 0, 100)};
}

void SpeechChannel::Reset() {
    rate = static_cast<float>(kNormalRate);
    volume = 1.0f;
    pitchBase = 50.0f;
    pitchMod = 50.0f;
}

}  // namespace speech
