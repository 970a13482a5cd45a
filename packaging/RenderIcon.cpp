// Build-time tool: writes the program's icon as a PNG of the given size, or as SVG.
//   varnetto_render_icon <size> <file.png>
//   varnetto_render_icon svg <file.svg>

#include "MainIcon.h"

#include <QImage>

#include <charconv>
#include <fstream>
#include <iostream>
#include <string_view>

namespace {

bool WriteSvg(const char* Path) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out << MainIconSvg();
  Out.close();
  return static_cast<bool>(Out);
}

bool WritePng(int Size, const char* Path) {
  const TIconPixels Icon = RenderMainIcon(Size);
  const QImage Image(reinterpret_cast<const uchar*>(Icon.Pixels.data()), Icon.Size, Icon.Size,
                     QImage::Format_RGB32);
  return Image.save(QString::fromLocal8Bit(Path), "PNG");
}

// A size in pixels, or 0 when the text is not one.
int ParseSize(std::string_view Text) {
  int Size = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Size);
  return Error == std::errc{} && End == Text.data() + Text.size() && Size >= 1 ? Size : 0;
}

} // namespace

int main(int argc, char* argv[]) {
  const std::string_view What = argc == 3 ? argv[1] : "";
  const int Size = ParseSize(What);
  if (What != "svg" && Size == 0) {
    std::cerr << "usage: varnetto_render_icon <size in pixels>|svg <output file>\n";
    return 2;
  }
  const char* Path = argv[2];
  const bool Written = Size == 0 ? WriteSvg(Path) : WritePng(Size, Path);
  if (!Written) {
    std::cerr << "varnetto_render_icon: cannot write " << Path << '\n';
    return 1;
  }
  return 0;
}
