#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/objc/Owned.h"
#include "platform/speech/AiffFile.h"
#include "platform/speech/SpeechEngine.h"

namespace speech {

// Where speech may be paused or stopped: at once, after the word or after the sentence under way.
enum Boundary : int { Immediate = 0, Word = 1, Sentence = 2 };

// One text being spoken, by the worker, on behalf of a synthesizer that may pause or stop it meanwhile.
class Utterance {
public:
    // Keeps a reference to the text; a file of nullptr speaks to the sound device.
    Utterance(objc::Id text, EngineSettings settings, std::unique_ptr<AiffFile> file);

    objc::Id Text() const { return text_.get(); }
    const std::string& UTF8() const { return utf8_; }
    const EngineSettings& Settings() const { return settings_; }
    AiffFile* File() const { return file_.get(); }
    // A position in characters of the text as the native string counts them (UTF-16 units).
    objc::NSUInteger NativeIndex(int characterIndex) const;
    objc::NSUInteger NativeLength() const { return offsets_.back(); }

    // Asked from the synthesizer's thread.
    void RequestStop(Boundary boundary);
    void RequestPause(Boundary boundary);
    void Continue();
    bool IsPaused();

    // Answered on the worker at each point where speech may halt (Immediate between sound blocks): waits
    // while paused; false once the speech is to stop.
    bool PassBoundary(Boundary reached);

    std::atomic<objc::NSUInteger> spokenUpTo{0};  // native index of the word under way

private:
    bool applies(int requested, Boundary reached) const {
        return requested == Immediate || requested == reached;
    }

    objc::Owned text_;
    std::string utf8_;
    std::vector<objc::NSUInteger> offsets_;  // native index of each character, then the native length
    EngineSettings settings_;
    std::unique_ptr<AiffFile> file_;
    std::mutex lock_;
    std::condition_variable resumed_;
    int stopAt_ = -1;
    int pauseAt_ = -1;
    bool paused_ = false;
};

}  // namespace speech
