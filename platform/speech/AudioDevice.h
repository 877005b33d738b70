#pragma once
#include <cstdint>
#include <memory>

namespace speech {

// The machine's default sound output (ALSA), played to as samples are made.
class AudioDevice {
public:
    // nullptr when no output device opens (a machine without a sound card).
    static std::unique_ptr<AudioDevice> Open(int sampleRate);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Blocks while the device plays; false when the device failed.
    bool Play(const int16_t* samples, int count);
    // Plays what is still buffered, then lets the device go.
    void Drain();

private:
    explicit AudioDevice(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace speech
