#include "toolkit/Placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

// In 64 bits: a place read from the settings file may lie near the end of int's range.
bool TScreenRect::Intersects(const TScreenRect& Other) const {
  const auto Overlap = [](std::int64_t Start, std::int64_t Size, std::int64_t OtherStart,
                          std::int64_t OtherSize) {
    return Start < OtherStart + OtherSize && OtherStart < Start + Size;
  };
  return !Empty() && !Other.Empty() && Overlap(Left, Width, Other.Left, Other.Width) &&
         Overlap(Top, Height, Other.Top, Other.Height);
}

namespace {

// The edge Edge of a span of Size moved the least onto [Low, High): inside where it fits, at Low
// where it is longer.
int Clamped(int Edge, int Size, int Low, int High) {
  return std::max(Low, std::min(Edge, High - Size));
}

TScreenPoint MovedInto(const TScreenRect& Frame, const TScreenRect& Area) {
  return {Clamped(Frame.Left, Frame.Width, Area.Left, Area.Right()),
          Clamped(Frame.Top, Frame.Height, Area.Top, Area.Bottom())};
}

std::int64_t SquaredDistance(const TScreenPoint& From, const TScreenPoint& To) {
  const std::int64_t X = std::int64_t(To.X) - From.X;
  const std::int64_t Y = std::int64_t(To.Y) - From.Y;
  return X * X + Y * Y;
}

} // namespace

TScreenPoint PlaceInReach(const TScreenRect& Frame, const std::vector<TScreenRect>& Parts,
                          const std::vector<TScreenRect>& WorkAreas) {
  const TScreenPoint Stored{Frame.Left, Frame.Top};
  const auto OnSomeScreen = [&WorkAreas](const TScreenRect& Part) {
    return Part.Empty() || std::ranges::any_of(WorkAreas, [&Part](const TScreenRect& Area) {
             return Part.Intersects(Area);
           });
  };
  if (std::ranges::all_of(Parts, OnSomeScreen))
    return Stored;
  TScreenPoint Best = Stored;
  std::int64_t BestDistance = std::numeric_limits<std::int64_t>::max();
  for (const TScreenRect& Area : WorkAreas) {
    if (Area.Empty())
      continue;
    const TScreenPoint Place = MovedInto(Frame, Area);
    if (const std::int64_t Distance = SquaredDistance(Stored, Place); Distance < BestDistance) {
      Best = Place;
      BestDistance = Distance;
    }
  }
  return Best;
}
