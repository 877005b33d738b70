#include "platform/speech/AudioDevice.h"

#include <alsa/asoundlib.h>

namespace speech {

namespace {
snd_pcm_t* pcm(void* handle) { return static_cast<snd_pcm_t*>(handle); }

// A machine without a sound card is an expected case, not one to write to standard error about.
void quiet(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(int sampleRate) {
    snd_lib_error_set_handler(&quiet);
    snd_pcm_t* handle = nullptr;
    if (snd_pcm_open(&handle, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    // Half a second of latency: speech needs no more, and a pause takes effect within it.
    if (snd_pcm_set_params(handle, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                           static_cast<unsigned>(sampleRate), 1, 500000) < 0) {
        snd_pcm_close(handle);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(handle));
}

AudioDevice::~AudioDevice() { snd_pcm_close(pcm(handle_)); }

bool AudioDevice::Play(const int16_t* samples, int count) {
    while (count > 0) {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm(handle_), samples, static_cast<snd_pcm_uframes_t>(count));
        if (written < 0) written = snd_pcm_recover(pcm(handle_), static_cast<int>(written), 1);
        if (written < 0) return false;
        samples += written;
        count -= static_cast<int>(written);
    }
    return true;
}

void AudioDevice::Drain() { snd_pcm_drain(pcm(handle_)); }

}  // namespace speech
