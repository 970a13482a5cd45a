// The main window follows a change of the regional settings made while it runs: the live clock
// within a second, the stop line from the next Stop.
#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "forms/Timeunit.h"
#include "platform/SettingsWatch.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/support/FakeSteadyClock.h"
#include "tests/support/LocaleEnvironment.h"
#include "toolkit/Forms.h"

namespace {

// More than two ticks of the one-second clock, which come on the fixture's steady clock.
constexpr std::chrono::milliseconds TickWait{2500};

class MainWindowLocale : public TLocaleEnvironmentTest {
protected:
  TFakeSteadyClock Steady;
  TFakeClock Clock{{2024, 1, 5, 13, 5, 9, 7}};
};

TEST_F(MainWindowLocale, ClockAndStopLineFollowTheNewSettings) {
  WriteLocaleFile("LC_TIME=en_US.UTF-8\n");
  TApplication App{"varnetto"};
  App.Initialize();
  App.CreateForm(Form1);
  ASSERT_NE(Form1, nullptr);
  EXPECT_TRUE(
      Steady.AdvanceUntil([] { return Form1->Label1->Caption() == "01:05:09 PM"; }, TickWait))
      << Form1->Label1->Caption();
  EXPECT_EQ(Form1->Label2->Caption(), "01/05/2024");
  Form1->SpeedButton2->Click();
  EXPECT_EQ(Form1->Label6->Caption(), "Stop time = 13:05:09.007");

  SaveLocaleFileByRename("LC_TIME=fi_FI.UTF-8\n");
  for (int Round = 0; Round < 3; ++Round)
    QCoreApplication::processEvents(); // the watch sees the save
  EXPECT_TRUE(Steady.AdvanceUntil([] { return Form1->Label1->Caption() == "13.05.09"; },
                                  TSettingsChangeWatch::SettleTime + TickWait))
      << Form1->Label1->Caption();
  EXPECT_EQ(Form1->Label2->Caption(), "05.01.2024");
  EXPECT_EQ(Form1->Label6->Caption(), "Stop time = 13:05:09.007"); // shown texts stay
  Form1->SpeedButton2->Click();
  EXPECT_EQ(Form1->Label6->Caption(), "Stop time = 13.05.09.007");
}

} // namespace
