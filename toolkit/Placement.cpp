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

// The pixels of Rect that Other covers.
std::int64_t Covered(const TScreenRect& Rect, const TScreenRect& Other) {
  const std::int64_t Width = std::min<std::int64_t>(Rect.Right(), Other.Right()) -
                             std::max<std::int64_t>(Rect.Left, Other.Left);
  const std::int64_t Height = std::min<std::int64_t>(Rect.Bottom(), Other.Bottom()) -
                              std::max<std::int64_t>(Rect.Top, Other.Top);
  return Width > 0 && Height > 0 ? Width * Height : 0;
}

// In floating point: a stored place at the far end of the int range lies 2^32 pixels from a
// screen, whose square, twice, is beyond every 64-bit integer.
double SquaredDistance(const TScreenPoint& From, const TScreenPoint& To) {
  const double X = double(To.X) - double(From.X);
  const double Y = double(To.Y) - double(From.Y);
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
  double BestDistance = std::numeric_limits<double>::infinity();
  for (const TScreenRect& Area : WorkAreas) {
    if (Area.Empty())
      continue;
    const TScreenPoint Place = MovedInto(Frame, Area);
    if (const double Distance = SquaredDistance(Stored, Place); Distance < BestDistance) {
      Best = Place;
      BestDistance = Distance;
    }
  }
  return Best;
}

TScreenPoint PlaceBeside(const TScreenRect& Main, int Width, int Height, const TScreenRect& Area,
                         int Gap, const std::vector<TScreenRect>& Keep) {
  const TScreenPoint Candidates[] = {{Main.Right() + Gap, Main.Top},
                                     {Main.Left - Gap - Width, Main.Top},
                                     {Main.Left, Main.Bottom() + Gap},
                                     {Main.Left, Main.Top - Gap - Height}};
  if (Area.Empty())
    return Candidates[0];
  for (const TScreenPoint& Place : Candidates)
    if (Place.X >= Area.Left && Place.Y >= Area.Top && Place.X + Width <= Area.Right() &&
        Place.Y + Height <= Area.Bottom())
      return Place;
  // How much a place covers changes only where an edge of the window meets an edge of a button
  // or of the area: those edges, kept inside the area, are every place worth trying.
  const TScreenPoint Right = MovedInto({Candidates[0].X, Candidates[0].Y, Width, Height}, Area);
  std::vector<int> Lefts{Right.X, Area.Left, Area.Right() - Width};
  std::vector<int> Tops{Right.Y, Area.Top, Area.Bottom() - Height};
  for (const TScreenRect& Part : Keep) {
    Lefts.insert(Lefts.end(), {Part.Left - Width, Part.Right()});
    Tops.insert(Tops.end(), {Part.Top - Height, Part.Bottom()});
  }
  TScreenPoint Best = Right;
  std::int64_t BestCovered = std::numeric_limits<std::int64_t>::max();
  double BestDistance = 0;
  for (const int Left : Lefts)
    for (const int Top : Tops) {
      const TScreenPoint Place{Clamped(Left, Width, Area.Left, Area.Right()),
                               Clamped(Top, Height, Area.Top, Area.Bottom())};
      std::int64_t Total = 0;
      for (const TScreenRect& Part : Keep)
        Total += Covered(Part, {Place.X, Place.Y, Width, Height});
      const double Distance = SquaredDistance(Right, Place);
      if (Total < BestCovered || (Total == BestCovered && Distance < BestDistance)) {
        Best = Place;
        BestCovered = Total;
        BestDistance = Distance;
      }
    }
  return Best;
}

TScreenPoint PlaceOver(const TScreenRect& MainFrame, int Width, int Height) {
  return {std::max(0, MainFrame.Left + (MainFrame.Width - Width) / 2),
          std::max(0, MainFrame.Top + (MainFrame.Height - Height) / 2)};
}
