// The clock's state as the program shows it, offscreen, for each of the four states the kernel
// can give through the seam: the main window's mark (its shape, name and place, and that it
// takes nothing from the window), and the Clock Status window opened from the menu, its words,
// figures, service, zone and UTC, refreshed each second while it shows.
#include "forms/Clockstatus.h"
#include "forms/Eventlog.h"
#include "forms/ProgramForms.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/support/KernelClockStates.h"
#include "tests/support/SavedEnvironment.h"
#include "toolkit/qt/TestDriver.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// 2024-01-05 09:00:00 UTC: 10:00:00 in Berlin.
constexpr std::int64_t Morning = 1'704'445'200;

struct TStateRow {
  const char* Name;
  TKernelClockState (*State)();
  TMarkSymbol Symbol;
  const char* MarkName;
  std::vector<std::string> Texts; // the words, then the kernel's answer, status word and figures
};

class ClockWindows : public testing::Test {
protected:
  void SetUp() override {
    setenv("TZ", "Europe/Berlin", 1);
    App.Initialize();
  }

  void Create() {
    CreateProgramForms();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  }
  void Open() {
    Form1->ClockStatus1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Status()));
  }

  static QWidget& Main() { return WidgetOf(*Form1); }
  static QWidget& Status() { return WidgetOf(*Clockstatusform); }
  static QWidget& MainMark() { return WidgetOf(*Form1->Mark1); }
  static std::vector<std::string> StatusTexts() {
    std::vector<std::string> Texts;
    for (const TLabel* Label :
         {Clockstatusform->Label1, Clockstatusform->Label9, Clockstatusform->Label10,
          Clockstatusform->Label11, Clockstatusform->Label12})
      Texts.push_back(Label->Caption());
    return Texts;
  }

  const TSavedEnvironment Zone{"TZ"};
  TFakeInstants Clock{{Morning, 0}};
  TFakeKernelClock Kernel{UnknownClock()};
  TApplication App{"varnetto"};
};

class ClockStatus : public ClockWindows, public testing::WithParamInterface<TStateRow> {};
using ClockMark = ClockWindows;

// The mark's pixels with every colour but the window's made one: what is left is its outline,
// as night colours or a colour-blind eye see it.
QImage Silhouette(QWidget& Mark) {
  QImage Image = Mark.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb Background = ToQColor(clBtnFace).rgb();
  for (int Y = 0; Y < Image.height(); ++Y)
    for (int X = 0; X < Image.width(); ++X)
      Image.setPixel(X, Y, Image.pixel(X, Y) == Background ? 0xFFFFFFFFu : 0xFF000000u);
  return Image;
}

TEST_P(ClockStatus, TheMarkAndTheWindowSayTheState) {
  Kernel.Set(GetParam().State());
  TFakeTimeService Service(TTimeService{"chrony", false});
  Create();
  EXPECT_EQ(Form1->Mark1->Symbol(), GetParam().Symbol);
  EXPECT_EQ(Form1->Mark1->AccessibleName(), GetParam().MarkName);
  QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&MainMark());
  ASSERT_NE(Accessible, nullptr);
  EXPECT_EQ(Accessible->role(), QAccessible::Graphic);
  EXPECT_EQ(Accessible->text(QAccessible::Name).toStdString(), GetParam().MarkName);

  Open();
  EXPECT_EQ(StatusTexts(), GetParam().Texts);
  EXPECT_EQ(Clockstatusform->Mark1->Symbol(), GetParam().Symbol);
  ASSERT_TRUE(QTest::qWaitFor([] { return LatestTimeService().has_value(); }));
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Clockstatusform->Label13->Caption(), "chrony");
  EXPECT_EQ(Clockstatusform->Label14->Caption(), "Europe/Berlin (CET), UTC+01:00");
  EXPECT_EQ(Clockstatusform->Label15->Caption(), "2024-01-05 09:00:00 UTC");
  EXPECT_EQ(Status().windowHandle()->transientParent(), Main().windowHandle())
      << "it belongs to the main window";
}

INSTANTIATE_TEST_SUITE_P(
    States, ClockStatus,
    testing::Values(TStateRow{"Synchronised",
                              SynchronisedClock,
                              msCheck,
                              "Clock synchronised",
                              {"Synchronised: within 12 ms", "TIME_OK (0)", "0x2001 (PLL, NANO)",
                               "11.25 ms", "1.2 ms"}},
                    TStateRow{"LargeError",
                              LargeErrorClock,
                              msWarning,
                              "Clock synchronised, large error bound",
                              {"Large error bound: readings may be off by up to 340 ms",
                               "TIME_OK (0)", "0x2001 (PLL, NANO)", "340 ms", "none given (0 ms)"}},
                    TStateRow{"Unsynchronised",
                              UnsynchronisedClock,
                              msCross,
                              "Clock not synchronised",
                              {"Not synchronised: readings may be off by seconds", "TIME_ERROR (5)",
                               "0x0041 (PLL, UNSYNC)", "16 s", "16 s"}},
                    TStateRow{"LeapSecondAnnounced",
                              [] {
                                TKernelClockState State = SynchronisedClock();
                                State.Leap = TKernelLeap::Insert;
                                State.StateText = "TIME_INS (1)";
                                return State;
                              },
                              msWarning,
                              "Clock synchronised, leap second",
                              {"Leap second announced: one is inserted at the end of this UTC "
                               "day; within 12 ms",
                               "TIME_INS (1)", "0x2001 (PLL, NANO)", "11.25 ms", "1.2 ms"}},
                    TStateRow{"Unknown",
                              UnknownClock,
                              msQuestion,
                              "Clock state unknown",
                              {"Unknown", "no answer: Operation not permitted", "not known",
                               "not known", "not known"}}),
    [](const testing::TestParamInfo<TStateRow>& Info) { return std::string(Info.param.Name); });

// Each state's mark keeps an outline of its own once every colour is the same.
TEST_F(ClockMark, EveryStateHasItsOwnOutline) {
  Create();
  std::vector<QImage> Seen;
  for (TKernelClockState (*State)() :
       {SynchronisedClock, LargeErrorClock, UnsynchronisedClock, UnknownClock}) {
    Kernel.Set(State());
    Form1->Timer1->Tick();
    Seen.push_back(Silhouette(MainMark()));
  }
  for (std::size_t A = 0; A < Seen.size(); ++A)
    for (std::size_t B = A + 1; B < Seen.size(); ++B) {
      int Differing = 0;
      for (int Y = 0; Y < Seen[A].height(); ++Y)
        for (int X = 0; X < Seen[A].width(); ++X)
          Differing += Seen[A].pixel(X, Y) != Seen[B].pixel(X, Y);
      EXPECT_GT(Differing, 40) << "states " << A << " and " << B << " look alike";
    }
}

// In the gap between Start and Stop, clear of both and of every other control; it takes no
// focus and no click, and its hint says the clock's state.
TEST_F(ClockMark, StandsInTheGapAndTakesNothing) {
  Create();
  const QRect Mark = MainMark().geometry();
  EXPECT_EQ(Mark, QRect(132, 46, 24, 24));
  for (const char* Other :
       {"SpeedButton1", "SpeedButton2", "Panel1", "Bevel1", "Label5", "Label6", "Label7"}) {
    const QWidget* Control = Main().findChild<QWidget*>(Other);
    ASSERT_NE(Control, nullptr) << Other;
    EXPECT_FALSE(Control->geometry().intersects(Mark)) << Other;
  }
  EXPECT_EQ(MainMark().focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(MainMark().toolTip().toStdString(), "Clock state unknown");
  // A press over the mark reaches the window, as on the bare background.
  struct TPresses : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
      Count += Event->type() == QEvent::MouseButtonPress;
      return false;
    }
  } Presses;
  Main().installEventFilter(&Presses);
  QTest::mouseClick(Main().windowHandle(), Qt::LeftButton, {}, Mark.center());
  Main().removeEventFilter(&Presses);
  EXPECT_EQ(Presses.Count, 1) << "a click on the mark is the window's";
}

// The window follows the kernel once a second while it shows, and asks the kernel no more often
// than that however many ticks come: the cache's own second, not a test's reset, brings the
// change in.
TEST_F(ClockMark, TheWindowFollowsTheKernelEachSecond) {
  Kernel.Set(SynchronisedClock());
  Create();
  Open();
  EXPECT_EQ(Clockstatusform->Label1->Caption(), "Synchronised: within 12 ms");
  Kernel.Change(UnsynchronisedClock());
  Clock.Set({Morning, 500});
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Clockstatusform->Label1->Caption(), "Synchronised: within 12 ms")
      << "within the second the cache answers";
  Kernel.Pass(std::chrono::seconds(1));
  Clock.Set({Morning + 1, 0});
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Clockstatusform->Label1->Caption(), "Not synchronised: readings may be off by seconds");
  EXPECT_EQ(Clockstatusform->Label15->Caption(), "2024-01-05 09:00:01 UTC");
  const int Asked = Kernel.Queries();
  Form1->Timer1->Tick();
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Kernel.Queries(), Asked) << "within the second the cache answers";
  EXPECT_EQ(Form1->Mark1->Symbol(), msCross);
  EXPECT_TRUE(Clockstatusform->Timer1->Enabled());
  Clockstatusform->Close();
  EXPECT_FALSE(Clockstatusform->Timer1->Enabled()) << "a closed window asks nothing";
}

// The service's own account below its name: the source and its stratum, the figures, how long
// ago it corrected the clock; and the last step of the clock that the main window's tick saw.
TEST_F(ClockMark, TheWindowSaysTheServicesSourceAndTheLastStepSeen) {
  TTimeService Seen{.Names = "chrony", .Hidden = false};
  Seen.Account = TTimeSourceAccount{.Service = "chrony",
                                    .Source = "127.0.0.1",
                                    .Stratum = 4,
                                    .LastOffsetS = -0.0000152,
                                    .RmsOffsetS = 0.0000033,
                                    .RootDelayS = 0.004365,
                                    .RootDispersionS = 0.004094,
                                    .Leap = "none",
                                    .UpdatedUnixS = double(Morning) + 1.8 - 12};
  const TFakeTimeService Service(Seen);
  Clock.Set({.Seconds = Morning, .Millisecond = 0, .MonotonicNs = 1'000'000'000'000});
  Create();
  Form1->Timer1->Tick();
  // 1.8 s on the wall clock, 1 s on the monotonic one: the clock was set forward by 0.8 s.
  Clock.Set({.Seconds = Morning + 1, .Millisecond = 800, .MonotonicNs = 1'001'000'000'000});
  Form1->Timer1->Tick();
  Open();
  ASSERT_TRUE(QTest::qWaitFor([] { return LatestTimeService().has_value(); }));
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Clockstatusform->Label13->Caption(), "chrony");
  EXPECT_EQ(Clockstatusform->Label19->Caption(), "127.0.0.1, stratum 4");
  EXPECT_EQ(Clockstatusform->Label21->Caption(),
            "offset -15.2 \u00b5s (RMS 3.3 \u00b5s), root delay 4.365 ms, dispersion 4.094 ms");
  EXPECT_EQ(Clockstatusform->Label23->Caption(), "12 s ago; leap second: none");
  EXPECT_EQ(Clockstatusform->Label17->Caption(), "the clock was set by +0.800 s at 09:00:01 UTC");
}

// A service that runs and does not answer its interface in time is said so, and nothing of a
// source is made up.
TEST_F(ClockMark, AServiceThatDoesNotAnswerIsSaidSo) {
  const TFakeTimeService Service(TTimeService{
      .Names = "ntpd", .Hidden = false, .Account = std::nullopt, .NotAnswering = {"ntpd"}});
  Create();
  Open();
  ASSERT_TRUE(QTest::qWaitFor([] { return LatestTimeService().has_value(); }));
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Clockstatusform->Label13->Caption(), "ntpd (not answering)");
  EXPECT_EQ(Clockstatusform->Label19->Caption(), "not known: the service did not answer");
  EXPECT_EQ(Clockstatusform->Label21->Caption(), "");
  EXPECT_EQ(Clockstatusform->Label17->Caption(), "not since the program started");
}

// The menu click opens the window at once, however long the look for the services takes; the
// answer shows at the tick after it has come.
TEST_F(ClockMark, TheOpeningNeverWaitsForTheServices) {
  std::mutex Mutex;
  std::condition_variable Released;
  bool Release = false;
  SetTimeServiceSource([&] {
    std::unique_lock Lock(Mutex);
    Released.wait_for(Lock, std::chrono::seconds(10), [&] { return Release; }); // never for ever
    return TTimeService{"ntpd", false};
  });
  Create();
  Open();
  EXPECT_EQ(Clockstatusform->Label13->Caption(), "looking...");
  {
    const std::lock_guard Lock(Mutex);
    Release = true;
  }
  Released.notify_all();
  ASSERT_TRUE(QTest::qWaitFor([] { return LatestTimeService().has_value(); }));
  Clockstatusform->Timer1->Tick();
  EXPECT_EQ(Clockstatusform->Label13->Caption(), "ntpd");
  Clockstatusform->Close();
  SetTimeServiceSource({});
}

} // namespace
