// The sound output's stream as frames of the mix formats the Windows audio engine gives: each
// rate keeps a tone's length and pitch, block after block as in one piece, each channel holds the
// same sample, and each encoding its scale.
#include "platform/MixFormat.h"

#include "platform/Tone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using TEncoding = TMixFormat::TEncoding;

// Sample Index of Frames back at the scale of 16 bits.
double SampleAt(const std::vector<std::byte>& Frames, const TMixFormat& Format, std::size_t Index) {
  const std::byte* At = Frames.data() + Index * (Format.FrameBytes() / Format.Channels);
  switch (Format.Encoding) {
  case TEncoding::Int16: {
    std::int16_t Sample = 0;
    std::memcpy(&Sample, At, sizeof Sample);
    return Sample;
  }
  case TEncoding::Float32: {
    float Sample = 0;
    std::memcpy(&Sample, At, sizeof Sample);
    return Sample * 32768.0;
  }
  case TEncoding::Int32: {
    std::int32_t Sample = 0;
    std::memcpy(&Sample, At, sizeof Sample);
    return Sample / 65536.0;
  }
  }
  return 0;
}

// The samples converted in blocks of Block, as the sound output writes them.
std::vector<std::byte> InBlocks(TMixConverter& Converter, const std::vector<std::int16_t>& Samples,
                                std::size_t Block) {
  std::vector<std::byte> Frames;
  for (std::size_t Start = 0; Start < Samples.size(); Start += Block) {
    const std::vector<std::byte> Part = Converter.Convert(
        std::span(Samples).subspan(Start, std::min(Block, Samples.size() - Start)));
    Frames.insert(Frames.end(), Part.begin(), Part.end());
  }
  return Frames;
}

struct TFormatRow {
  const char* Name;
  TMixFormat Format;
  std::size_t SampleBytes;
};

class MixFormat : public testing::TestWithParam<TFormatRow> {};

TEST_P(MixFormat, KeepsTheTonesLengthAndPitchInEveryChannelBlockAfterBlock) {
  const TMixFormat Format = GetParam().Format;
  EXPECT_EQ(Format.FrameBytes(), GetParam().SampleBytes * Format.Channels);
  const std::vector<std::int16_t> Samples =
      ToneSamples({.Frequency = 880, .Length = std::chrono::milliseconds(80)});
  TMixConverter Whole(Format);
  const std::vector<std::byte> Frames = Whole.Convert(Samples);
  // Blocks of 10 ms, as the output writes, and of an odd 7 samples: the same frames either way.
  for (const std::size_t Block : {std::size_t{480}, std::size_t{7}}) {
    TMixConverter Blocks(Format);
    EXPECT_EQ(InBlocks(Blocks, Samples, Block), Frames) << "blocks of " << Block;
  }
  ASSERT_EQ(Frames.size() % Format.FrameBytes(), 0U);
  const std::size_t Count = Frames.size() / Format.FrameBytes();
  // A frame that falls between the tone's last sample and the next block's first waits for it.
  EXPECT_NEAR(static_cast<double>(Count), Format.Rate * 0.08, 1.0);

  int Changes = 0;
  double Last = 0;
  for (std::size_t Frame = 0; Frame < Count; ++Frame) {
    const double First = SampleAt(Frames, Format, Frame * Format.Channels);
    for (int Channel = 1; Channel < Format.Channels; ++Channel)
      ASSERT_EQ(SampleAt(Frames, Format, Frame * Format.Channels + Channel), First)
          << "frame " << Frame << ", channel " << Channel;
    // The frame's instant in the tone, between two of its samples or on one.
    const double Position = static_cast<double>(Frame) * ToneSampleRate / Format.Rate;
    const auto Before = static_cast<std::size_t>(Position);
    const std::size_t After = std::min(Before + 1, Samples.size() - 1);
    ASSERT_GE(First, std::min(Samples[Before], Samples[After]) - 1.0) << "frame " << Frame;
    ASSERT_LE(First, std::max(Samples[Before], Samples[After]) + 1.0) << "frame " << Frame;
    if (First != 0 && Last != 0 && (First < 0) != (Last < 0))
      ++Changes;
    if (First != 0)
      Last = First;
  }
  EXPECT_NEAR(Changes, 2 * 880 * 0.08, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, MixFormat,
    testing::Values(TFormatRow{"TheStreamsOwn", {48000, 1, TEncoding::Int16}, 2},
                    TFormatRow{"FloatStereo", {48000, 2, TEncoding::Float32}, 4},
                    TFormatRow{"FloatStereoAtCdRate", {44100, 2, TEncoding::Float32}, 4},
                    TFormatRow{"Int32SurroundAtDoubleRate", {96000, 6, TEncoding::Int32}, 4},
                    TFormatRow{"Int16MonoAtHalfCdRate", {22050, 1, TEncoding::Int16}, 2}),
    [](const testing::TestParamInfo<TFormatRow>& Info) { return std::string(Info.param.Name); });

TEST(MixFormatSamples, AtTheStreamsOwnFormatAreTheSamplesThemselves) {
  const std::vector<std::int16_t> Samples = {0, 1, -1, 32767, -32768, 1234};
  TMixConverter Converter({48000, 1, TEncoding::Int16});
  const std::vector<std::byte> Frames = Converter.Convert(Samples);
  ASSERT_EQ(Frames.size(), Samples.size() * sizeof(std::int16_t));
  EXPECT_EQ(std::memcmp(Frames.data(), Samples.data(), Frames.size()), 0);
}

TEST(MixFormatSamples, FullScaleIsEachEncodingsFullScale) {
  const std::vector<std::int16_t> Samples = {-32768, 32767};
  TMixConverter ToFloat({48000, 1, TEncoding::Float32});
  const std::vector<std::byte> Floats = ToFloat.Convert(Samples);
  float First = 0;
  std::memcpy(&First, Floats.data(), sizeof First);
  EXPECT_EQ(First, -1.0F);
  TMixConverter ToInt32({48000, 1, TEncoding::Int32});
  const std::vector<std::byte> Ints = ToInt32.Convert(Samples);
  std::int32_t Low = 0;
  std::int32_t High = 0;
  std::memcpy(&Low, Ints.data(), sizeof Low);
  std::memcpy(&High, Ints.data() + sizeof Low, sizeof High);
  EXPECT_EQ(Low, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(High, 32767 * 65536);
}

// Between streams the converter forgets the last one: a new stream starts from silence and from
// its first sample, as a fresh converter's does.
TEST(MixFormatSamples, ARestartedStreamConvertsAsAFreshOne) {
  const TMixFormat Format{44100, 2, TEncoding::Float32};
  const std::vector<std::int16_t> Samples =
      ToneSamples({.Frequency = 587, .Length = std::chrono::milliseconds(30)});
  TMixConverter Used(Format);
  Used.Convert(std::vector<std::int16_t>(333, 20000));
  Used.Restart();
  TMixConverter Fresh(Format);
  EXPECT_EQ(Used.Convert(Samples), Fresh.Convert(Samples));
}

TEST(MixFormatSamples, NoRateNoChannelsOrNoSamplesGiveNothing) {
  const std::vector<std::int16_t> Samples(480, 100);
  TMixConverter NoRate({0, 2, TEncoding::Float32});
  EXPECT_TRUE(NoRate.Convert(Samples).empty());
  TMixConverter NoChannels({48000, 0, TEncoding::Float32});
  EXPECT_TRUE(NoChannels.Convert(Samples).empty());
  TMixConverter NoSamples({48000, 2, TEncoding::Float32});
  EXPECT_TRUE(NoSamples.Convert({}).empty());
}

} // namespace
