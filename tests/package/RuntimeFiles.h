#pragma once

#include <QStringList>

// Every file the Runtime install component holds, relative to the installation prefix.
inline QStringList RuntimeFiles() {
  QStringList Files = {
      "bin/varnetto",
      "share/applications/org.example.varnetto.desktop",
      "share/metainfo/org.example.varnetto.metainfo.xml",
      "share/icons/hicolor/scalable/apps/varnetto.svg",
      "share/man/man1/varnetto.1.gz",
      "share/doc/varnetto/copyright",
      "share/doc/varnetto/changelog.gz",
  };
  for (const int Size : {16, 24, 32, 48, 64, 128, 256})
    Files << QString("share/icons/hicolor/%1x%1/apps/varnetto.png").arg(Size);
  Files.sort();
  return Files;
}
