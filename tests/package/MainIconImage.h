#pragma once

#include "MainIcon.h"

#include <QImage>

// The program's icon at Size pixels as an opaque image, to compare with what was installed or
// what a window shows.
inline QImage MainIconImage(int Size) {
  const TIconPixels Icon = RenderMainIcon(Size);
  return QImage(reinterpret_cast<const uchar*>(Icon.Pixels.data()), Icon.Size, Icon.Size,
                QImage::Format_RGB32)
      .copy();
}
