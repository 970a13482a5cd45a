#pragma once
// Where the program keeps its settings in the test's temporary home.
#include <QString>
#include <QtGlobal>

inline QString SettingsPath() {
  return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Kelsbrook.INI";
}
