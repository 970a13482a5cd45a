#pragma once
// Short tones as the sound output plays them: 16-bit mono samples of a sine at one pitch, faded in
// and out over a few milliseconds so that neither end clicks. Plain arithmetic, the same on every
// system.
#include <chrono>
#include <cstdint>
#include <vector>

struct TTone {
  double Frequency = 0; // Hz
  std::chrono::milliseconds Length{0};
};

// The rate every tone is made and played at.
constexpr int ToneSampleRate = 48000;
// The fade at each end; a tone shorter than two fades fades over half its length each way.
constexpr std::chrono::milliseconds ToneFade{5};
// The peak, a quarter of full scale: heard clearly at the eyepiece without startling.
constexpr std::int16_t TonePeak = 8192;

// Length's worth of samples at ToneSampleRate (rounded down), starting and ending at silence.
// A frequency outside (0, the rate's half) gives silence of the same length.
std::vector<std::int16_t> ToneSamples(const TTone& Tone);
