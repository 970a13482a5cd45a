// The program's icon as the desktop's icon handles.
#include "toolkit/Resources.h"
#include "toolkit/win32/Peers.h"

#include <cstring>
#include <map>

namespace {

// The registered image nearest in size to Size, at least as large where there is one.
const TIconImage* NearestImage(const TIconResource& Icon, int Size) {
  const TIconImage* Best = nullptr;
  for (const TIconImage& Image : Icon) {
    const bool Fits = Image.Size >= Size;
    if (!Best || (Fits && (Best->Size < Size || Image.Size < Best->Size)) ||
        (!Fits && Best->Size < Size && Image.Size > Best->Size))
      Best = &Image;
  }
  return Best;
}

// A 32-bit top-down colour bitmap with its alpha, as CreateIconIndirect takes it; the mask is
// ignored where the colour has alpha, but must be there.
HICON IconFromPixels(const TIconImage& Image) {
  BITMAPV5HEADER Header{};
  Header.bV5Size = sizeof Header;
  Header.bV5Width = Image.Size;
  Header.bV5Height = -Image.Size;
  Header.bV5Planes = 1;
  Header.bV5BitCount = 32;
  Header.bV5Compression = BI_BITFIELDS;
  Header.bV5RedMask = 0x00FF0000;
  Header.bV5GreenMask = 0x0000FF00;
  Header.bV5BlueMask = 0x000000FF;
  Header.bV5AlphaMask = 0xFF000000;
  void* Bits = nullptr;
  HDC Screen = GetDC(nullptr);
  HBITMAP Colour = CreateDIBSection(Screen, reinterpret_cast<BITMAPINFO*>(&Header), DIB_RGB_COLORS,
                                    &Bits, nullptr, 0);
  ReleaseDC(nullptr, Screen);
  if (!Colour)
    return nullptr;
  std::memcpy(Bits, Image.Pixels.data(), Image.Pixels.size() * sizeof(Image.Pixels[0]));
  HBITMAP Mask = CreateBitmap(Image.Size, Image.Size, 1, 1, nullptr);
  ICONINFO Info{TRUE, 0, 0, Mask, Colour};
  HICON Icon = CreateIconIndirect(&Info);
  DeleteObject(Mask);
  DeleteObject(Colour);
  return Icon;
}

HICON MakeIcon(int Size) {
  const std::wstring Name = Widen(std::string(MainIconName));
  if (auto* Linked = static_cast<HICON>(
          LoadImageW(GetModuleHandleW(nullptr), Name.c_str(), IMAGE_ICON, Size, Size, 0)))
    return Linked;
  const TIconResource* Registered = FindIconResource(MainIconName);
  if (!Registered)
    return nullptr;
  return IconFromPixels(*NearestImage(*Registered, Size));
}

} // namespace

// Made once for each size a monitor's density asks for.
HICON ProgramIcon(bool Small, UINT Dpi) {
  static std::map<int, HICON> Made;
  const int Size = GetSystemMetricsForDpi(Small ? SM_CXSMICON : SM_CXICON, Dpi);
  if (const auto Found = Made.find(Size); Found != Made.end())
    return Found->second;
  const HICON Icon = MakeIcon(Size);
  if (Icon)
    Made[Size] = Icon;
  return Icon;
}
