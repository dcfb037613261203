#pragma once

#include <cstdint>
#include <memory>

namespace media {

// The audio device: 48 kHz stereo signed 16-bit through SDL2. open() answers
// nothing when there is no device (headless machines, SDL_AUDIODRIVER=dummy,
// OVL_AUDIO=silent): the item then plays a silent sink paced by the clock.
class AudioOutput {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    static std::unique_ptr<AudioOutput> open();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void queue(const std::int16_t* samples, int frames, float volume);
    // Seconds of audio queued and not yet played.
    double queuedSeconds() const;
    void setPaused(bool paused);
    void clear();

private:
    explicit AudioOutput(std::uint32_t device) : device_(device) {}
    std::uint32_t device_;
};

}  // namespace media
