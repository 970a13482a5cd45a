// The gtest main of the gui suites: one QApplication for the process (the toolkit's application
// object joins it) and a temporary HOME, XDG_CONFIG_HOME and XDG_STATE_HOME, so no test reads or
// writes the user's own files.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();

  QTemporaryDir Home;
  if (!Home.isValid())
    return 2;
  const QByteArray HomePath = Home.path().toLocal8Bit();
  setenv("HOME", HomePath.constData(), 1);
  setenv("XDG_CONFIG_HOME", (HomePath + "/.config").constData(), 1);
  setenv("XDG_STATE_HOME", (HomePath + "/.local/state").constData(), 1);
  setenv("XDG_RUNTIME_DIR", HomePath.constData(), 1);

  QApplication App(argc, argv);
  return RUN_ALL_TESTS();
}
