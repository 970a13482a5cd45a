#pragma once
// A tone's samples (16-bit mono at ToneSampleRate) as frames of another format: the shared mix
// format of the Windows audio engine, which takes its own rate, channels and sample encoding and
// converts nothing itself. Plain arithmetic, the same on every system.
#include <cstddef>
#include <cstdint>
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

// The samples resampled to Format's rate by linear interpolation, one frame for each 1/Rate s of
// theirs (rounded down), each frame the same value in every channel, in the machine's byte order.
// A format without rate or channels gives nothing.
std::vector<std::byte> MixFrames(const std::vector<std::int16_t>& Samples,
                                 const TMixFormat& Format);
