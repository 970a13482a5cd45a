#include "platform/MixFormat.h"

#include "platform/Tone.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

std::size_t SampleBytes(TMixFormat::TEncoding Encoding) {
  switch (Encoding) {
  case TMixFormat::TEncoding::Int16:
    return sizeof(std::int16_t);
  case TMixFormat::TEncoding::Float32:
    return sizeof(float);
  case TMixFormat::TEncoding::Int32:
    return sizeof(std::int32_t);
  }
  return 0;
}

// One sample, Value at the scale of 16 bits, as Encoding stores it at Out.
void Store(double Value, TMixFormat::TEncoding Encoding, std::byte* Out) {
  switch (Encoding) {
  case TMixFormat::TEncoding::Int16: {
    const auto Sample = static_cast<std::int16_t>(std::lround(Value));
    std::memcpy(Out, &Sample, sizeof Sample);
    return;
  }
  case TMixFormat::TEncoding::Float32: {
    const auto Sample = static_cast<float>(Value / 32768.0);
    std::memcpy(Out, &Sample, sizeof Sample);
    return;
  }
  case TMixFormat::TEncoding::Int32: {
    const auto Sample = static_cast<std::int32_t>(std::lround(Value * 65536.0));
    std::memcpy(Out, &Sample, sizeof Sample);
    return;
  }
  }
}

} // namespace

std::size_t TMixFormat::FrameBytes() const {
  return static_cast<std::size_t>(Channels) * SampleBytes(Encoding);
}

std::vector<std::byte> MixFrames(const std::vector<std::int16_t>& Samples,
                                 const TMixFormat& Format) {
  if (Format.Rate <= 0 || Format.Channels <= 0 || Samples.empty())
    return {};
  const auto Frames =
      static_cast<std::size_t>(static_cast<std::uint64_t>(Samples.size()) *
                               static_cast<std::uint64_t>(Format.Rate) / ToneSampleRate);
  const std::size_t SampleSize = SampleBytes(Format.Encoding);
  std::vector<std::byte> Out(Frames * Format.FrameBytes());
  const double Step = static_cast<double>(ToneSampleRate) / Format.Rate;
  for (std::size_t Frame = 0; Frame < Frames; ++Frame) {
    const double Position = static_cast<double>(Frame) * Step;
    const std::size_t Before = std::min(static_cast<std::size_t>(Position), Samples.size() - 1);
    const std::size_t After = std::min(Before + 1, Samples.size() - 1);
    const double Share = Position - static_cast<double>(Before);
    const double Value = Samples[Before] * (1 - Share) + Samples[After] * Share;
    std::byte* FrameStart = Out.data() + Frame * Format.FrameBytes();
    for (int Channel = 0; Channel < Format.Channels; ++Channel)
      Store(Value, Format.Encoding, FrameStart + static_cast<std::size_t>(Channel) * SampleSize);
  }
  return Out;
}
