#pragma once
#include <memory>

#include "platform/speech/SpeechChannel.h"
#include "platform/speech/Utterance.h"

namespace speech {

// Queues the utterance for the one speech worker; the worker speaks utterances one after another, and
// the events of each reach its channel's delegate on the main thread's run loop, in order.
void Speak(const std::shared_ptr<SpeechChannel>& channel, const std::shared_ptr<Utterance>& utterance);
// True while an utterance of this process is queued or being spoken.
bool AnyoneSpeaking();

}  // namespace speech
