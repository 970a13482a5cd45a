#pragma once
// A system that stamps an input event with its performance counter (Windows' pointer input does)
// gives the counter's value at the event. The program places it on its steady clock by how far the
// counter has run since: the steady clock read beside the counter, less that time.
#include <chrono>
#include <cstdint>
#include <optional>

// The longest a stamped event is taken to have waited for its handler; an older stamp is no stamp
// of the event being handled.
inline constexpr std::chrono::seconds CounterStampAgeMax{10};

// The instant on the steady clock of the event stamped Stamp, from the counter's value Now and
// its Frequency (counts a second) read together with the steady clock's SteadyNow. None for no
// stamp (0), a stamp the counter has not reached, no frequency, and a stamp older than
// CounterStampAgeMax.
std::optional<std::chrono::steady_clock::time_point>
CounterStampInstant(std::uint64_t Stamp, std::uint64_t Now, std::uint64_t Frequency,
                    std::chrono::steady_clock::time_point SteadyNow);
