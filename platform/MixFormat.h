#pragma once
// The sound output's stream (16-bit mono samples at ToneSampleRate) as frames of another format:
// the shared mix format of the Windows audio engine, which takes its own rate, channels and sample
// encoding and converts nothing itself. Plain arithmetic, the same on every system.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct TMixFormat {
  enum class TEncoding {
    Float32, // IEEE float, full scale at +-1
    Int16,
    Int32, // 32-bit containers; 24 valid bits in them take the high ones, as the rest are
  };
  int Rate = 0;     // frames a second
  int Channels = 0; // the same sample in each
  TEncoding Encoding = TEncoding::Float32;

  std::size_t FrameBytes() const;
};

// A stream's samples, block after block, as frames of one format: resampled to its rate by linear
// interpolation that runs on across the blocks (a frame between two blocks waits for the second),
// the same value in every channel, in the machine's byte order. A format without rate or channels
// gives nothing.
class TMixConverter {
public:
  explicit TMixConverter(const TMixFormat& Format);

  const TMixFormat& Format() const { return MixFormat; }
  // The frames that the stream's next samples complete.
  std::vector<std::byte> Convert(std::span<const std::int16_t> Samples);
  // A new stream, from silence.
  void Restart();

private:
  TMixFormat MixFormat;
  // The next frame's place after the start of the next block, in 1/Rate of a sample, so that
  // every place is exact: from -Rate (the last sample so far) on.
  std::int64_t Next = 0;
  std::int16_t Previous = 0; // the stream's last sample so far
};
