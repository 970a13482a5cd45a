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

bool WriteSvg(const char* path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << MainIconSvg();
  out.close();
  return static_cast<bool>(out);
}

// A size in pixels, or 0 when the text is not one.
int ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc{} && end == text.data() + text.size() && size >= 1 ? size : 0;
}

} // namespace

int main(int argc, char* argv[]) {
  const std::string_view what = argc == 3 ? argv[1] : "";
  const int size = ParseSize(what);
  if (what != "svg" && size == 0) {
    std::cerr << "usage: varnetto_render_icon <size in pixels>|svg <output file>\n";
    return 2;
  }
  const char* path = argv[2];
  const bool written =
      size == 0 ? WriteSvg(path) : RenderMainIcon(size).save(QString::fromLocal8Bit(path), "PNG");
  if (!written) {
    std::cerr << "varnetto_render_icon: cannot write " << path << '\n';
    return 1;
  }
  return 0;
}
