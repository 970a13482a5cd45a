#pragma once

// The icon's drawing in units of its 32 by 32 grid: a disc 28 units across centred on the square,
// and a square dot 4 units across at columns 16 to 19 and rows 21 to 24.
namespace MainIconShape {
inline constexpr int Grid = 32;
inline constexpr int DiscCentre = 16;
inline constexpr int DiscRadius = 14;
inline constexpr int DotLeft = 16;
inline constexpr int DotTop = 21;
inline constexpr int DotSize = 4;
} // namespace MainIconShape
