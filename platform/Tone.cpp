#include "platform/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<std::int16_t> ToneSamples(const TTone& Tone) {
  const auto Count = static_cast<std::size_t>(
      std::max<std::int64_t>(0, Tone.Length.count() * std::int64_t{ToneSampleRate} / 1000));
  std::vector<std::int16_t> Samples(Count, 0);
  if (!(Tone.Frequency > 0 && Tone.Frequency < ToneSampleRate / 2.0) || Count < 2)
    return Samples;
  const std::size_t Fade = std::min<std::size_t>(
      static_cast<std::size_t>(ToneFade.count() * ToneSampleRate / 1000), Count / 2);
  const double Step = 2 * std::numbers::pi * Tone.Frequency / ToneSampleRate;
  // A raised cosine over each fade; the last sample is as far from the end as the first from
  // the start, so the tone is symmetric and both ends are silence.
  const auto Envelope = [&](std::size_t I) {
    const std::size_t FromEnd = std::min(I, Count - 1 - I);
    if (FromEnd >= Fade)
      return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(FromEnd) /
                                static_cast<double>(Fade));
  };
  for (std::size_t I = 0; I < Count; ++I)
    Samples[I] = static_cast<std::int16_t>(
        std::lround(TonePeak * Envelope(I) * std::sin(Step * static_cast<double>(I))));
  return Samples;
}
