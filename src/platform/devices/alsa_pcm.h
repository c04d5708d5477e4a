// The PCM opening that wave output and sound input share (internal to src/platform; the ALSA
// types are declared, not included, so only the services' .cpp files include ALSA).
#pragma once
#include <string>

#include "platform/devices/wave_out.h"

struct _snd_pcm;
typedef struct _snd_pcm snd_pcm_t;

namespace platform {
// Opens ALSA PCM name for playback or capture in format f (8-bit unsigned or 16-bit signed,
// one or two channels, interleaved, resampled to any rate) with latency_us of buffer. The PCM,
// and its period in frames in *period; nullptr when there is no such device or it refuses.
snd_pcm_t* open_alsa_pcm(const std::string& name, bool capture, const WaveFormat& f, unsigned latency_us,
                         unsigned long* period);
}  // namespace platform
