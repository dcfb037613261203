/*
 * Plays 16-bit samples through an SDL device that is fed by queueing, not by a callback. open()
 * yields an object only once the audio subsystem is up and a device was obtained, so the other
 * methods can rely on device_ until the destructor closes it.
 */
#include "platform/media/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace media {

namespace {

bool audioSubsystemReady()
{
    // Settled once per process: a later change of the environment has no effect, and a failed
    // start is not retried.
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        const char* setting = std::getenv("OVL_AUDIO");
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        if ((setting && std::strcmp(setting, "silent") == 0) || (driver && std::strcmp(driver, "dummy") == 0)) return;
        ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    });
    return ready;
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open()
{
    if (!audioSubsystemReady()) return nullptr;
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // With no changes allowed, SDL converts to the device's own format itself. The device starts
    // paused.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) return nullptr;
    return std::unique_ptr<AudioOutput>(new AudioOutput(device));
}

AudioOutput::~AudioOutput() { SDL_CloseAudioDevice(device_); }

void AudioOutput::queue(const std::int16_t* samples, int frames, float volume)
{
    std::vector<std::int16_t> scaled(samples, samples + static_cast<std::size_t>(frames) * kChannels);
    // A volume of 1 or more leaves the samples as they are; at 0.5, 1001 becomes 500.
    if (volume < 1.0f)
        for (auto& s : scaled) s = static_cast<std::int16_t>(s * std::max(0.0f, volume));
    SDL_QueueAudio(device_, scaled.data(), static_cast<Uint32>(scaled.size() * sizeof(std::int16_t)));
}

double AudioOutput::queuedSeconds() const
{
    // One second is 48000 * 2 * 2 = 192000 bytes, so 96000 queued bytes give 0.5.
    return SDL_GetQueuedAudioSize(device_) / double(kSampleRate * kChannels * sizeof(std::int16_t));
}

void AudioOutput::setPaused(bool paused) { SDL_PauseAudioDevice(device_, paused ? 1 : 0); }

void AudioOutput::clear() { SDL_ClearQueuedAudio(device_); }

}  // namespace media
