// The gtest main of the gui suites: one QApplication for the process (the toolkit's application
// object joins it), its event loop given to platform/, and a temporary HOME, XDG_CONFIG_HOME and
// XDG_STATE_HOME, so no test reads or writes the user's own files, and a silent sound output and
// speech that are ready, so no test depends on the machine's sound or speech service.
#include "tests/gui/support/FakeSound.h"
#include "tests/gui/support/FakeSpeech.h"
#include "tests/support/TemporaryHome.h"
#include "toolkit/EventLoop.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests))
    return RUN_ALL_TESTS();

  const TTemporaryHome Home;
  // Qt wants its runtime folder private (mode 0700), as the temporary folder is.
  setenv("XDG_RUNTIME_DIR", Home.Root.c_str(), 1);

  QApplication App(argc, argv);
  ProvideEventLoop();
  SetProgramSound(std::make_unique<TFakeSound>());
  SetProgramSpeech(std::make_unique<TFakeSpeech>());
  return RUN_ALL_TESTS();
}
