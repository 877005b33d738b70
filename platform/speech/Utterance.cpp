#include "platform/speech/Utterance.h"

#include "platform/objc/NativeStrings.h"

namespace speech {

Utterance::Utterance(objc::Id text, EngineSettings settings, std::unique_ptr<AiffFile> file)
    : text_(objc::retained(text)), utf8_(objc::toUTF8(text)), settings_(std::move(settings)), file_(std::move(file)) {
    // The engine counts characters; the native string counts UTF-16 units, two for a character beyond the
    // basic plane (a lead byte 0xF0 and above in UTF-8).
    objc::NSUInteger native = 0;
    for (unsigned char byte : utf8_) {
        if ((byte & 0xC0) == 0x80) continue;
        offsets_.push_back(native);
        native += byte >= 0xF0 ? 2 : 1;
    }
    offsets_.push_back(native);
}

objc::NSUInteger Utterance::NativeIndex(int characterIndex) const {
    if (characterIndex < 0) return 0;
    return characterIndex < static_cast<int>(offsets_.size()) ? offsets_[characterIndex] : offsets_.back();
}

void Utterance::RequestStop(Boundary boundary) {
    std::lock_guard<std::mutex> hold(lock_);
    stopAt_ = boundary;
    resumed_.notify_all();
}

void Utterance::RequestPause(Boundary boundary) {
    std::lock_guard<std::mutex> hold(lock_);
    pauseAt_ = boundary;
}

void Utterance::Continue() {
    std::lock_guard<std::mutex> hold(lock_);
    pauseAt_ = -1;
    paused_ = false;
    resumed_.notify_all();
}

bool Utterance::IsPaused() {
    std::lock_guard<std::mutex> hold(lock_);
    return paused_;
}

bool Utterance::PassBoundary(Boundary reached) {
    std::unique_lock<std::mutex> hold(lock_);
    if (stopAt_ >= 0 && applies(stopAt_, reached)) return false;
    if (pauseAt_ >= 0 && applies(pauseAt_, reached)) {
        pauseAt_ = -1;
        paused_ = true;
    }
    if (!paused_) return true;
    // A stop asked while paused ends the speech where it halted.
    resumed_.wait(hold, [this] { return !paused_ || stopAt_ >= 0; });
    return !paused_;
}

}  // namespace speech
