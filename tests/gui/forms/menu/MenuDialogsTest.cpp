// The main window's context menu, the stay-on-top switch, the hint, and the About and
// Instructions dialogs shown modally, as the program builds them, offscreen on a fake clock.
#include "forms/ProgramForms.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/Script.h"
#include "tests/gui/support/SettingsFile.h"
#include "tests/gui/support/Widgets.h"
#include "tests/support/FakeSteadyClock.h"
#include "tests/support/KernelClockStates.h"
#include "tests/support/SavedLocaleFormats.h"
#include "time/LocaleFormats.h"
#include "toolkit/qt/Hints.h"
#include "toolkit/qt/TestDriver.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// The cases drive the main window and its two dialogs with Qt mouse, key and context menu events
// and then read back what shows. The Program fixture builds the application and its windows anew
// for each case. A popup menu or a modal dialog holds the call that opened it, so MenuFrom and
// OpenFromMenu give a TScript steps that run once the menu or dialog is there, and those steps
// must also close it. What a step sees goes into locals, which the case checks after the script
// returns. The hint cases add a steady clock that they move by hand.
const char* const Hint = "Right Click for Menu";

// Null when no popup is open, and also when the active popup is not a QMenu. Script conditions
// therefore compare the result with null before a step uses it.
QMenu* OpenMenu() {
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// What a menu showed when it opened.
struct TMenuSeen {
  // Stays false when the recording step never ran, which is how a case proves that no menu came.
  bool Opened = false;
  // A popup is a window of its own, so this is in screen coordinates and is compared with
  // mapToGlobal results.
  QPoint Position;
  QStringList Texts;
  bool StayOnTopChecked = false;
};

// Copies everything out by value while the menu is open, so that the expectations can run after it
// has closed.
TMenuSeen Record(QMenu& Menu) {
  TMenuSeen Seen;
  Seen.Opened = true;
  Seen.Position = Menu.pos();
  for (QAction* Action : Menu.actions()) {
    // The dash stands in for a separator, so that its place among the entries is checked too.
    Seen.Texts << (Action->isSeparator() ? QStringLiteral("-") : Action->text());
    // Found by object name because the text is not stable: its access key moves from "&Stay on
    // Top" to "S&tay on Top" when another caption claims the S.
    if (Action->objectName() == "Topset")
      Seen.StayOnTopChecked = Action->isChecked();
  }
  return Seen;
}

QWidget& Window(TForm& Form) {
  return WidgetOf(Form);
}

// A left click at the centre of a control, as the window system delivers it.
void ClickButton(TForm& Form, const char* Name) {
  // Name must be the object name of a child of the form, since the result of findChild is
  // dereferenced unchecked.
  ClickCentre(Window(Form), *Window(Form).findChild<QWidget*>(Name));
}

// The program as its body builds it: the three windows in order, no settings file, the main
// window at the top-left of the screen so that a menu opens exactly where it is asked to.
class Program : public testing::Test {
protected:
  // The order matters: stored state is cleared before the application starts, and the form
  // pointers may be used only after CreateProgramForms. A fatal assertion here keeps the case's
  // body from running.
  void SetUp() override {
    // Some cases take a missing settings file as proof that the main window was not closed, so a
    // file left by an earlier run must go first.
    QFile::remove(SettingsPath());
    // These three live outside the fixture and would carry one case's timing into the next.
    StartTime.reset();
    StopTime.reset();
    StartCount = 0;
    App.Initialize();
    // Fixed here because the expected texts, such as "10:00:00.000", are written with colons
    // whatever the machine's locale.
    LocaleFormats.TimeSeparator = ":";
    CreateProgramForms();
    Form1->SetLeft(0);
    Form1->SetTop(0);
    // Exposure is awaited before activation, as the cases send events to the native window and
    // some check which window is active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  }

  static QWidget& Main() { return WidgetOf(*Form1); }
  static QPoint CentreOf(const char* Name) {
    // The leading colons are needed: inside the class, the one-argument member hides the free
    // function of the same name.
    return ::CentreOf(Main(), *Main().findChild<QWidget*>(Name));
  }

  // Trigger, with a menu that opens meanwhile recorded and closed by Close.
  static TMenuSeen MenuFrom(
      const std::function<void()>& Trigger,
      const std::function<void(QMenu&)>& Close = [](QMenu& Menu) {
        // Escape closes the menu without choosing an entry, so the default leaves the program's
        // state as it was.
        QTest::keyClick(&Menu, Qt::Key_Escape);
      }) {
    TMenuSeen Seen;
    TScript Script;
    Script.When([] { return OpenMenu() != nullptr; },
                [&Seen, &Close] {
                  // Recorded before Close runs, because Close may choose an entry and change a
                  // mark. The stay-on-top case relies on seeing the mark as it was before the
                  // choice.
                  Seen = Record(*OpenMenu());
                  Close(*OpenMenu());
                });
    // The result of Run is dropped on purpose: when no menu opens the step does not run, and the
    // caller learns that from Opened being false.
    Script.Run(Trigger);
    return Seen;
  }

  // The event goes to the native window rather than to a child widget, so Qt itself finds the
  // control under the point and applies modality. At is in the window's coordinates.
  static void RightClick(const QPoint& At) {
    QTest::mouseClick(Main().windowHandle(), Qt::RightButton, {}, At);
  }
  static void LeftClick(QWidget& Window, const QPoint& At) {
    QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, At);
  }

  // Opens a dialog from the menu with its access key and runs WhileOpen while it shows; the
  // dialog must be closed by WhileOpen. True when the dialog opened and every step ran.
  static bool OpenFromMenu(Qt::Key AccessKey, TForm& Dialog, std::function<void()> WhileOpen) {
    TScript Script;
    Script.When([] { return OpenMenu() != nullptr; },
                [AccessKey] { QTest::keyClick(OpenMenu(), AccessKey); });
    // Runs inside the dialog's modal loop. If WhileOpen left the dialog open, the click that
    // started it would not return.
    Script.When([&Dialog] { return Dialog.Visible(); }, std::move(WhileOpen));
    // The point (144, 114) is on the bare background, so no control is hit. The Visible check
    // turns a dialog that still shows after the script into a failure.
    return Script.Run([] { RightClick(QPoint(144, 114)); }) && !Dialog.Visible();
  }

  // Read from the native window's flags and not from the form's style, so that a case can compare
  // the two and notice when they disagree.
  static bool TopMost() { return Main().windowHandle()->flags() & Qt::WindowStaysOnTopHint; }
  static bool ModalNow(TForm& Dialog) {
    return QGuiApplication::modalWindow() == Window(Dialog).windowHandle();
  }

  // Declared before App, so it is built before SetUp changes LocaleFormats and destroyed after the
  // application has gone.
  TSavedLocaleFormats SavedFormats;
  TApplication App{"varnetto"};
};

// ----- the menu ------------------------------------------------------------------------------

struct TMenuPlace {
  // Becomes the suffix of the test's name, so it has to be unique in its table and made of
  // characters that GoogleTest accepts.
  const char* Row;
  const char* Control; // nullptr: the bare background
};

class MenuOver : public Program, public testing::WithParamInterface<TMenuPlace> {};

TEST_P(MenuOver, ARightClickOpensTheMenuAtThePointer) {
  // A row without a control falls back to the background point. The child is looked up here,
  // outside the script, while no menu is open.
  const QPoint At = GetParam().Control ? CentreOf(GetParam().Control) : QPoint(144, 114);
  const TMenuSeen Seen = MenuFrom([At] { RightClick(At); });
  ASSERT_TRUE(Seen.Opened);
  EXPECT_EQ(Seen.Position, Main().mapToGlobal(At));
  // The letter after each ampersand is the entry's access key, and no two entries share one, so a
  // single key press chooses an entry. Other cases rely on A, I, S and C. The text after the tab
  // is the shortcut shown beside the entry.
  EXPECT_EQ(Seen.Texts,
            QStringList({"&About", "&Instructions", "&Stay on Top", "-", "&Universal Time (UTC)",
                         "&Copy Results\tCtrl+C", "&Event Log...", "C&lock Status...",
                         "&Reaction Time...", "Rea&ding Keys...", "&Night Colours",
                         "Readin&g Tones", "Sec&ond Beeps", "S&poken Results", "O&bserver..."}));
}

TEST_P(MenuOver, ALeftClickNeverOpensIt) {
  const QPoint At = GetParam().Control ? CentreOf(GetParam().Control) : QPoint(144, 114);
  EXPECT_FALSE(MenuFrom([At] { LeftClick(Main(), At); }).Opened);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPart, MenuOver,
    testing::Values(TMenuPlace{"StartButton", "SpeedButton1"},
                    TMenuPlace{"StopButton", "SpeedButton2"}, TMenuPlace{"ClockPanel", "Panel1"},
                    TMenuPlace{"TimeLabel", "Label1"}, TMenuPlace{"DateLabel", "Label2"},
                    TMenuPlace{"DateCaption", "Label3"}, TMenuPlace{"TimeCaption", "Label4"},
                    TMenuPlace{"StartLine", "Label5"}, TMenuPlace{"StopLine", "Label6"},
                    TMenuPlace{"ElapsedLine", "Label7"}, TMenuPlace{"ResultFrame", "Bevel1"},
                    TMenuPlace{"ClockMark", "Mark1"}, TMenuPlace{"Background", nullptr}),
    [](const testing::TestParamInfo<TMenuPlace>& Info) { return Info.param.Row; });

// Opened from the keyboard, the menu has no pointer position to follow, so it is expected at the
// client area's corner.
TEST_F(Program, TheMenuKeyAndShiftF10OpenItAtTheClientTopLeft) {
  const QPoint TopLeft = Main().mapToGlobal(QPoint(0, 0));
  // The platform turns the menu key into a keyboard request for a context menu.
  const TMenuSeen ByMenuKey = MenuFrom([] {
    // The request carries (100, 100) on purpose: a menu that followed the event's position would
    // open there and not at the top left.
    QContextMenuEvent Request(QContextMenuEvent::Keyboard, QPoint(100, 100),
                              Main().mapToGlobal(QPoint(100, 100)), {});
    QApplication::sendEvent(Main().windowHandle(), &Request);
  });
  ASSERT_TRUE(ByMenuKey.Opened);
  EXPECT_EQ(ByMenuKey.Position, TopLeft);

  const TMenuSeen ByShiftF10 =
      MenuFrom([] { QTest::keyClick(Main().windowHandle(), Qt::Key_F10, Qt::ShiftModifier); });
  ASSERT_TRUE(ByShiftF10.Opened);
  EXPECT_EQ(ByShiftF10.Position, TopLeft);

  // F10 without Shift guards against a handler that looks at the key and forgets the modifier.
  EXPECT_FALSE(MenuFrom([] { QTest::keyClick(Main().windowHandle(), Qt::Key_F10); }).Opened)
      << "F10 alone";
}

TEST_F(Program, StayOnTopTwiceReturnsToTheFirstStateAndMarkAndStyleAlwaysAgree) {
  // Changing a window's flags can hide, move or deactivate it, so position, visibility and
  // activation are compared again after each switch.
  const QPoint Place = Main().pos();
  ASSERT_TRUE(Form1->Topset->Checked());
  ASSERT_TRUE(TopMost());
  // S is the entry's access key while the captions are unchanged. Choosing it also closes the
  // menu, as MenuFrom needs.
  const auto ChooseStayOnTop = [] { QTest::keyClick(OpenMenu(), Qt::Key_S); };
  // The switch starts on, so the first round goes from true to false and the second from false
  // back to true. Reordering the values would break the expectation about the mark before the
  // choice.
  for (const bool Expected : {false, true}) {
    SCOPED_TRACE(Expected ? "switched on again" : "switched off");
    const TMenuSeen Seen =
        MenuFrom([] { RightClick(QPoint(144, 114)); }, [&](QMenu&) { ChooseStayOnTop(); });
    EXPECT_EQ(Seen.StayOnTopChecked, !Expected) << "the menu shows the mark as it was";
    EXPECT_EQ(Form1->Topset->Checked(), Expected);
    EXPECT_EQ(Form1->FormStyle(), Expected ? fsStayOnTop : fsNormal);
    EXPECT_EQ(TopMost(), Expected);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().pos(), Place);
    EXPECT_EQ(QApplication::activeWindow(), &Main());
    // This second opening is closed with Escape, so it reads the new mark without switching it
    // again.
    EXPECT_EQ(MenuFrom([] { RightClick(QPoint(144, 114)); }).StayOnTopChecked, Expected)
        << "the next opening shows the new mark";
  }
}

TEST_F(Program, EscOrAClickOutsideClosesTheMenuWithoutACommand) {
  EXPECT_TRUE(MenuFrom([] { RightClick(QPoint(144, 114)); }).Opened);
  // The point is in the menu's own coordinates. With the main window at the screen's corner and
  // the menu at (144, 114), the click falls at (124, 94), outside the menu but over the main
  // window.
  EXPECT_TRUE(
      MenuFrom([] { RightClick(QPoint(144, 114)); },
               [](QMenu& Menu) { QTest::mouseClick(&Menu, Qt::LeftButton, {}, QPoint(-20, -20)); })
          .Opened);
  // Stay on Top would have flipped and a dialog would show, had closing the menu run one of those
  // commands.
  EXPECT_TRUE(Form1->Topset->Checked());
  EXPECT_TRUE(TopMost());
  EXPECT_FALSE(Aboutbox->Visible());
  EXPECT_FALSE(Instructform->Visible());
}

// Each key of the grammar is the system's key it names: the same table runs against the Win32
// backend (tests/wintoolkit).
struct TKeyRow {
  // Used in both directions: it is given to SetShortCut and must come back unchanged from ShortCut
  // when the key is pressed.
  const char* Text;
  Qt::Key Key;
  // KeypadModifier is what tells "Alt+Num 5" from Alt with the 5 of the main block.
  Qt::KeyboardModifiers Modifiers;
};

TEST_F(Program, EachShortCutIsTheKeyItNames) {
  const TKeyRow Rows[] = {
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
      {"F9", Qt::Key_F9, Qt::NoModifier},
      {"Shift+F24", Qt::Key_F24, Qt::ShiftModifier},
      {"Pause", Qt::Key_Pause, Qt::NoModifier},
      {"Scroll Lock", Qt::Key_ScrollLock, Qt::NoModifier},
      {"Alt+Num 5", Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier},
      {"Num +", Qt::Key_Plus, Qt::KeypadModifier},
      {"Num Enter", Qt::Key_Enter, Qt::KeypadModifier},
  };
  // A separate menu that is never opened, so the keys have to work through the form's listening
  // alone.
  TPopupMenu& Keys = *Form1->Own<TPopupMenu>();
  std::vector<std::string> Chosen;
  for (const TKeyRow& Row : Rows) {
    TMenuItem& Item = *Form1->Own<TMenuItem>();
    Item.SetShortCut(Row.Text);
    // Item is a reference, so the capture refers to the menu item itself and not to a variable of
    // this loop round.
    Item.SetOnClick([&Chosen, &Item](TObject*) { Chosen.push_back(Item.ShortCut()); });
    Keys.Add(Item);
  }
  Keys.ListenForShortCuts(*Form1);
  for (const TKeyRow& Row : Rows) {
    // Cleared for each row, so the comparison fails when the key runs nothing, the wrong item, or
    // two items at once.
    Chosen.clear();
    QTest::keyClick(Main().windowHandle(), Row.Key, Row.Modifiers);
    EXPECT_EQ(Chosen, std::vector<std::string>{Row.Text}) << Row.Text;
  }
  Chosen.clear();
  // The same two keys as in the table with one modifier missing: 5 without the keypad flag, and
  // Home without Ctrl.
  QTest::keyClick(Main().windowHandle(), Qt::Key_5, Qt::AltModifier);
  QTest::keyClick(Main().windowHandle(), Qt::Key_Home);
  EXPECT_TRUE(Chosen.empty()) << "5 on the main block and Home without Ctrl are other keys";
}

// The menu shows each item as it is when the menu opens; a disabled entry shows greyed, and
// neither its access key nor its shortcut key runs its command.
TEST_F(Program, EntriesChangedAtRunTimeShowSoAndADisabledOneIsNeverChosen) {
  int AboutClicks = 0;
  int CopyClicks = 0;
  // The counters replace the real commands. Otherwise a wrongly chosen About entry would open a
  // modal dialog and hold the case.
  Form1->About1->SetOnClick([&AboutClicks](TObject*) { ++AboutClicks; });
  Form1->CopyResults1->SetOnClick([&CopyClicks](TObject*) { ++CopyClicks; });
  // The new caption has no ampersand and starts with the letter that Stay on Top uses, which puts
  // the assignment of access keys to the test.
  Form1->About1->SetCaption("Second Beeps (no sound)");
  Form1->About1->SetEnabled(false);
  Form1->About1->SetChecked(true);
  Form1->CopyResults1->SetEnabled(false);
  QStringList Disabled;
  QStringList Checked;
  const TMenuSeen Seen = MenuFrom([] { RightClick(QPoint(144, 114)); },
                                  [&](QMenu& Menu) {
                                    // Enabled and checked states are gathered here, while the menu
                                    // is open, because Record keeps just the texts and one mark.
                                    for (QAction* Action : Menu.actions()) {
                                      // Separators are left out, since whether they count as
                                      // enabled says nothing about the entries.
                                      if (!Action->isEnabled() && !Action->isSeparator())
                                        Disabled << Action->text();
                                      if (Action->isChecked())
                                        Checked << Action->text();
                                    }
                                    QTest::keyClick(&Menu, Qt::Key_S);
                                    QTest::keyClick(&Menu, Qt::Key_C);
                                    // A press on a disabled entry may or may not leave the menu
                                    // open. Escape goes to a menu that is still there, as the
                                    // trigger could not return otherwise.
                                    if (OpenMenu())
                                      QTest::keyClick(OpenMenu(), Qt::Key_Escape);
                                  });
  ASSERT_TRUE(Seen.Opened);
  // The first entry gets S as its access key although its caption named none. Stay on Top then
  // finds S taken and moves on to T.
  EXPECT_EQ(Seen.Texts.mid(0, 3),
            QStringList({"&Second Beeps (no sound)", "&Instructions", "S&tay on Top"}));
  EXPECT_EQ(Disabled, QStringList({"&Second Beeps (no sound)", "&Copy Results\tCtrl+C"}));
  EXPECT_EQ(Checked, QStringList({"&Second Beeps (no sound)", "S&tay on Top"}));
  EXPECT_EQ(AboutClicks, 0) << "the access key of a disabled entry";
  EXPECT_EQ(CopyClicks, 0) << "the access key of a disabled entry";
  // The menu is closed by now, so this reaches the command by the shortcut route, which must
  // respect the disabled state as well.
  QTest::keyClick(Main().windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(CopyClicks, 0) << "the shortcut key of a disabled entry";

  Form1->About1->SetEnabled(true);
  Form1->About1->SetChecked(false);
  Form1->CopyResults1->SetEnabled(true);
  QTest::keyClick(Main().windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(CopyClicks, 1) << "the shortcut key once enabled";
  // S now belongs to the first entry. Pressing it chooses that entry and closes the menu, so no
  // Escape is needed.
  EXPECT_TRUE(MenuFrom([] { RightClick(QPoint(144, 114)); },
                       [](QMenu& Menu) { QTest::keyClick(&Menu, Qt::Key_S); })
                  .Opened);
  EXPECT_EQ(AboutClicks, 1) << "its access key once enabled";
  // Had S still reached Stay on Top, this mark would have been switched off.
  EXPECT_TRUE(Form1->Topset->Checked());
}

// ----- the hint ------------------------------------------------------------------------------

// The hint is timed on a test's steady clock, which moves only when the case moves it and runs
// the hint's timer when it comes due: nothing depends on how fast the machine runs, and no case
// waits. The clock comes first and goes last, so no timer outlives it.
struct TClockFirst {
  TFakeSteadyClock Clock;
};

// Base classes are built in the order listed and destroyed in reverse, so TClockFirst must stay
// ahead of Program. A clock held as a member of this class would be built after the application.
// The cases written with TEST_F have no parameter and must not call GetParam.
class HintOver : private TClockFirst,
                 public Program,
                 public testing::WithParamInterface<TMenuPlace> {
protected:
  void SetUp() override {
    Program::SetUp();
    Form1->SetLeft(100);
    Form1->SetTop(100);
  }

  // The pointer moved as the window system moves it: entering and leaving windows included.
  static void MoveTo(const QPoint& At) {
    // The events that follow from the move are processed before MoveTo returns, so a caller can
    // check the hint straight away.
    QTest::mouseMove(&Main(), At);
    QCoreApplication::processEvents();
  }
  // Not the opposite of HintGone: while the mark's own hint shows, both are false, because this
  // one also compares the text.
  static bool HintShown() { return QToolTip::isVisible() && QToolTip::text() == Hint; }
  static bool HintGone() { return !QToolTip::isVisible(); }
  // With a window of 288 by 319 this is the point (388, 419), clear of the window on both axes.
  static void LeaveWindow() { MoveTo(QPoint(Main().width() + 100, Main().height() + 100)); }
  void Pass(std::chrono::milliseconds Step) { Clock.Advance(Step); }
  // Lets a case tell a pause that is running from no pause at all, which look the same from
  // outside since no tip shows in either. The filter is found by name among the application's
  // children.
  static const THintTiming& Timing() {
    return qApp->findChild<THintFilter*>("HintFilter")->Timing();
  }
};

using namespace std::chrono_literals;

TEST_P(HintOver, TheWindowsHintShowsAfterAPause) {
  const QPoint At = GetParam().Control ? CentreOf(GetParam().Control) : QPoint(144, 114);
  MoveTo(At);
  // Stops 1 ms short, at 499 of the 500 ms, so the next single millisecond pins the exact moment
  // the hint appears.
  Pass(THintTiming::PauseMs - 1ms);
  EXPECT_FALSE(QToolTip::isVisible()) << "not before the pause";
  Pass(1ms);
  EXPECT_TRUE(HintShown()) << "500 ms after the pointer came";
}

INSTANTIATE_TEST_SUITE_P(
    EveryPart, HintOver,
    // The Start button comes first in OnceShownItMovesOnAtOnceUntilThePointerLeavesTheWindow.
    testing::Values(TMenuPlace{"StopButton", "SpeedButton2"}, TMenuPlace{"ClockPanel", "Panel1"},
                    TMenuPlace{"DateCaption", "Label3"}, TMenuPlace{"TimeCaption", "Label4"},
                    TMenuPlace{"ResultFrame", "Bevel1"}, TMenuPlace{"Background", nullptr}),
    [](const testing::TestParamInfo<TMenuPlace>& Info) { return Info.param.Row; });

TEST_F(HintOver, OnceShownItMovesOnAtOnceUntilThePointerLeavesTheWindow) {
  MoveTo(CentreOf("SpeedButton1"));
  Pass(THintTiming::PauseMs);
  ASSERT_TRUE(HintShown());

  // Counted from the moment the hint appeared: 2499 ms must leave it up, and one more takes it
  // away.
  Pass(THintTiming::ShownMs - 1ms);
  EXPECT_TRUE(HintShown()) << "a hint stays 2500 ms";
  Pass(1ms);
  EXPECT_TRUE(HintGone()) << "and no longer";

  // The clock does not move between here and the check, so the hint can come from the move alone.
  // Timing out has not ended the state in which hints follow at once; leaving the window does, as
  // the steps below show.
  MoveTo(CentreOf("SpeedButton2"));
  EXPECT_TRUE(HintShown()) << "at once onto another control, after the last one timed out";
  MoveTo(CentreOf("Label3"));
  EXPECT_TRUE(HintShown()) << "at once onto the next";

  LeaveWindow();
  EXPECT_TRUE(HintGone()) << "gone when the pointer leaves";
  MoveTo(CentreOf("SpeedButton1"));
  EXPECT_FALSE(QToolTip::isVisible()) << "after leaving, the pause applies again";
  Pass(THintTiming::PauseMs - 1ms);
  EXPECT_FALSE(QToolTip::isVisible()) << "after leaving, the pause applies again";
  Pass(1ms);
  EXPECT_TRUE(HintShown());
}

// Gone for good: the box's going brings the window an Enter under the pointer that has not moved,
// and that must not bring the hint back.
TEST_F(HintOver, AKeyOrAClickTakesItAway) {
  // Checks that the hint is gone now and stays so. Twice the pause is 1000 ms: a hint wrongly
  // started again would appear at 500 ms and, lasting 2500 ms, would still show at the check.
  // Pausing must be false too, so that no later one is on its way.
  const auto StaysGone = [this] {
    if (!HintGone())
      return false;
    Pass(2 * THintTiming::PauseMs);
    return !QToolTip::isVisible() && !Timing().Pausing();
  };
  MoveTo(CentreOf("Panel1"));
  Pass(THintTiming::PauseMs);
  ASSERT_TRUE(HintShown());
  QTest::keyClick(Main().windowHandle(), Qt::Key_X);
  QCoreApplication::processEvents();
  EXPECT_TRUE(StaysGone()) << "a key";

  // A real move to another point, which is what may bring the hint back after the key took it
  // away.
  MoveTo(QPoint(144, 114));
  Pass(THintTiming::PauseMs);
  ASSERT_TRUE(HintShown()) << "the next move brings it";
  // Clicked where the pointer already is, so the click and not a move has to take the hint away.
  QTest::mouseClick(&Main(), Qt::LeftButton, {}, QPoint(144, 114));
  QCoreApplication::processEvents();
  EXPECT_TRUE(StaysGone()) << "a click";
}

TEST_F(HintOver, NoHintWhileThePointerMovesAndOneOncePauseAfterItStops) {
  const QPoint At = CentreOf("Panel1");
  MoveTo(At);
  // The 40 steps last 1200 ms, more than twice the pause, so a pause counted from the first move
  // would have shown the hint by then.
  for (int Step = 1; Step <= 40; ++Step) { // 1.2 s of a pointer moved every 30 ms
    Pass(30ms);
    // Step % 5 changes at each step, so two successive points always differ and each call is a
    // true move. The offsets stay within 4 by 2 pixels of the centre.
    MoveTo(At + QPoint(Step % 5, Step % 3));
    // Without this, a missing hint could simply mean that no pause was running.
    ASSERT_TRUE(Timing().Pausing()) << "the pause goes on while the pointer moves, step " << Step;
    EXPECT_FALSE(QToolTip::isVisible()) << "step " << Step;
  }
  Pass(THintTiming::PauseMs - 1ms);
  ASSERT_TRUE(Timing().Pausing());
  EXPECT_FALSE(QToolTip::isVisible()) << "1 ms short of the pause";
  Pass(1ms);
  EXPECT_TRUE(HintShown()) << "the pause after the last move";
  EXPECT_FALSE(Timing().Pausing()) << "no pause runs once the hint shows";
}

// The mark's own hint says the clock's state in words; the window's hint shows over every other
// part, at once on either side once hints are active.
TEST_F(HintOver, TheMarkSaysTheClocksStateAndTheWindowsHintShowsEverywhereElse) {
  TFakeKernelClock Kernel(SynchronisedClock()); // its steady clock times the hint meanwhile
  Kernel.Pass(1s);
  // The handler is called directly so that the mark takes up the kernel's state now, without
  // waiting for a tick.
  Form1->Timer1Timer(Form1->Timer1);
  MoveTo(CentreOf("Mark1"));
  // Time passes on Kernel here and not through Pass, since its steady clock is the one timing the
  // hint while it exists.
  Kernel.Pass(THintTiming::PauseMs);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), "Clock synchronised, within 12 ms");
  MoveTo(CentreOf("SpeedButton1"));
  EXPECT_TRUE(HintShown()) << "the window's hint beside the mark";
  MoveTo(CentreOf("Mark1"));
  EXPECT_EQ(QToolTip::text().toStdString(), "Clock synchronised, within 12 ms");
  Kernel.Change(UnsynchronisedClock());
  Kernel.Pass(1s);
  Form1->Timer1Timer(Form1->Timer1);
  // Leaving the mark and coming back makes its hint be shown afresh. Hints are already active, so
  // no pause has to pass in between.
  MoveTo(CentreOf("Panel1"));
  MoveTo(CentreOf("Mark1"));
  EXPECT_EQ(QToolTip::text().toStdString(),
            "Clock not synchronised: readings may be off by seconds")
      << "the state as it is now";
  LeaveWindow(); // no timer waits on the kernel's steady clock when it goes
}

TEST_F(HintOver, TheDialogsShowNone) {
  for (TForm* Dialog : std::initializer_list<TForm*>{Aboutbox, Instructform}) {
    SCOPED_TRACE(Dialog->Name());
    bool HintSeen = false;
    const bool Ran = OpenFromMenu(Dialog == Aboutbox ? Qt::Key_A : Qt::Key_I, *Dialog, [&] {
      for (QWidget* Control :
           Window(*Dialog).findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QTest::mouseMove(&Window(*Dialog), ::CentreOf(Window(*Dialog), *Control));
        QCoreApplication::processEvents();
        // That is 700 ms on each control, so a hint would have appeared if the dialog gave one.
        Pass(THintTiming::PauseMs + 200ms); // longer than the pause before a hint
        // Accumulated over the controls, because moving to the next one could hide a hint that had
        // shown.
        HintSeen = HintSeen || QToolTip::isVisible();
      }
      Dialog->Close();
    });
    // Checked together with HintSeen: if the dialog had never opened, no hint would have been seen
    // either and the case would prove nothing.
    EXPECT_TRUE(Ran);
    EXPECT_FALSE(HintSeen);
  }
}

// ----- the dialogs ---------------------------------------------------------------------------

TEST_F(Program, AboutIsModalTheClockTicksAndATimingGoesOn) {
  // This sets the time of day alone. The window's timer runs in real time here, as this fixture
  // has no fake steady clock.
  TFakeClock Clock({2024, 1, 5, 10, 0, 0, 0});
  ClickButton(*Form1, "SpeedButton1");
  ASSERT_EQ(Form1->Label5->Caption(), "Start time = 10:00:00.000");
  // Starts at the value that fails, so the later check cannot pass unless the step ran and changed
  // it.
  bool WasTopMost = true;
  const bool Ran = OpenFromMenu(Qt::Key_A, *Aboutbox, [&] {
    EXPECT_TRUE(ModalNow(*Aboutbox));
    WasTopMost = TopMost();
    EXPECT_EQ(QApplication::activeWindow(), &Window(*Aboutbox));
    EXPECT_EQ(QApplication::focusWidget(), Window(*Aboutbox).findChild<QWidget*>("BitBtn1"));
    // Sent through the main window as a real click would be, so the modal dialog has to block it.
    // The stop line is still empty because SetUp cleared the stop time.
    ClickButton(*Form1, "SpeedButton2");
    EXPECT_EQ(Form1->Label6->Caption(), "") << "the main window takes no click";
    Clock.Set({2024, 1, 5, 10, 0, 5, 0});
    // Waits up to five real seconds for the next tick to pick up the new time. Comparing just the
    // beginning leaves room for a designator after the time.
    EXPECT_TRUE(
        QTest::qWaitFor([] { return Form1->Label1->Caption().starts_with("10:00:05"); }, 5000))
        << "the clock ticks on: " << Form1->Label1->Caption();
    QTest::keyClick(Window(*Aboutbox).windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(Aboutbox->Visible()) << "Esc does nothing";
    // OK has the focus, as checked above, so Space presses it and lets the modal call return.
    QTest::keyClick(Window(*Aboutbox).windowHandle(), Qt::Key_Space);
  });
  ASSERT_TRUE(Ran);
  EXPECT_FALSE(WasTopMost) << "not on top while the dialog shows";
  EXPECT_TRUE(TopMost()) << "on top again after";
  EXPECT_EQ(QApplication::activeWindow(), &Main());
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);

  // Started at 10:00:00 before the dialog opened and stopped at 10:00:07 after it closed, so the 7
  // seconds span the dialog's whole showing.
  Clock.Set({2024, 1, 5, 10, 0, 7, 0});
  ClickButton(*Form1, "SpeedButton2");
  EXPECT_EQ(Form1->Label7->Caption(), "Elapsed time = 00:00:07.000");
  EXPECT_FALSE(QFile::exists(SettingsPath())) << "a dialog closing never closes the main window";
}

// Every close request closes the dialog the same way and ShowModal tells Cancel.
struct TCloseWay {
  const char* Row;
  std::function<void(TForm&)> Close;
};

class ClosedBy : public Program, public testing::WithParamInterface<TCloseWay> {};

TEST_P(ClosedBy, TheDialogHidesAndShowModalReturnsCancel) {
  for (TForm* Dialog : std::initializer_list<TForm*>{Aboutbox, Instructform}) {
    SCOPED_TRACE(Dialog->Name());
    TScript Script;
    // Starts as mrNone, so a ShowModal that returned without setting a result would be noticed.
    TModalResult Result = mrNone;
    // The closing action is copied into the step, while Dialog is a pointer to a form that
    // outlives the script.
    Script.When([Dialog] { return Dialog->Visible(); },
                [Dialog, Close = GetParam().Close] { Close(*Dialog); });
    ASSERT_TRUE(Script.Run([&] { Result = Dialog->ShowModal(); }));
    EXPECT_EQ(Result, mrCancel);
    EXPECT_FALSE(Dialog->Visible());
    EXPECT_NE(Form1, nullptr);
    EXPECT_TRUE(Main().isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWay, ClosedBy,
    testing::Values(
        TCloseWay{"OkClicked", [](TForm& Dialog) { ClickButton(Dialog, "BitBtn1"); }},
        TCloseWay{"SpaceOnOk",
                  [](TForm& Dialog) {
                    // Sent to the button itself, so this row tests the button's own handling of
                    // the key, whatever has the focus.
                    QTest::keyClick(Window(Dialog).findChild<QWidget*>("BitBtn1"), Qt::Key_Space);
                  }},
        TCloseWay{"EnterOnOk",
                  [](TForm& Dialog) {
                    QTest::keyClick(Window(Dialog).findChild<QWidget*>("BitBtn1"), Qt::Key_Return);
                  }},
        // The close button, Alt+F4 and the window menu all come as the window system's close.
        TCloseWay{"WindowSystemClose",
                  [](TForm& Dialog) { Window(Dialog).windowHandle()->close(); }}),
    [](const testing::TestParamInfo<TCloseWay>& Info) { return Info.param.Row; });

struct TPlacement {
  const char* Row;
  // Where the main window is put before the dialog's first showing, in screen coordinates.
  QPoint Main;
  bool About;
  QPoint Expected; // outer frames; offscreen windows have no frame
};

class FirstShowing : public Program, public testing::WithParamInterface<TPlacement> {};

TEST_P(FirstShowing, CentresOverTheMainWindowAndLaterShowingsStayPut) {
  // The two forms have different types, so one branch is cast to the common base to give the
  // conditional a single type.
  TForm& Dialog = GetParam().About ? static_cast<TForm&>(*Aboutbox) : *Instructform;
  Form1->SetLeft(GetParam().Main.x());
  Form1->SetTop(GetParam().Main.y());
  QPoint Shown;
  // Opens the dialog, notes where it appeared, runs Also and closes it. Shown is read before Also,
  // so a move made there counts for the next opening. Also is copied into the step.
  const auto Open = [&](std::function<void()> Also) {
    return OpenFromMenu(GetParam().About ? Qt::Key_A : Qt::Key_I, Dialog, [&, Also] {
      Shown = Window(Dialog).pos();
      Also();
      Dialog.Close();
    });
  };
  ASSERT_TRUE(Open([] {}));
  // For About with the main window at (100, 80): 100 + (288 - 201) / 2 is 143 and 80 + (319 - 143)
  // / 2 is 168. Instructions near the left edge gives 20 - 52 = -32, which becomes 0, and 10 + 36
  // = 46.
  EXPECT_EQ(Shown, GetParam().Expected);

  // Shifted far enough that centring anew would give another position in each row of the table,
  // the clamped ones included.
  Form1->SetLeft(GetParam().Main.x() + 37);
  Form1->SetTop(GetParam().Main.y() + 21);
  ASSERT_TRUE(Open([&] { Window(Dialog).move(Shown + QPoint(5, 6)); }));
  EXPECT_EQ(Shown, GetParam().Expected) << "not centred again after the main window moved";
  ASSERT_TRUE(Open([] {}));
  EXPECT_EQ(Shown, GetParam().Expected + QPoint(5, 6)) << "where the user left it";
}

// The main window is 288 by 319, the About box 201 by 143, the Instructions dialog 393 by 247.
INSTANTIATE_TEST_SUITE_P(
    Places, FirstShowing,
    testing::Values(TPlacement{"AboutCentred", {100, 80}, true, {143, 168}},
                    // (288 - 393) / 2 is -52.5: truncated toward zero, -52.
                    TPlacement{
                        "InstructionsWiderHalfTruncatedTowardZero", {100, 80}, false, {48, 116}},
                    TPlacement{"InstructionsNearTheLeftEdgeClampedAt0", {20, 10}, false, {0, 46}},
                    TPlacement{"AboutMainPastTheTopLeftClampedAt0", {-150, -100}, true, {0, 0}}),
    [](const testing::TestParamInfo<TPlacement>& Info) { return Info.param.Row; });

TEST_F(Program, InstructionsHoldTheStoredTextWithTheInsertionPointAtTheEnd) {
  const std::vector<std::string> Lines = Instructform->Memo1->Lines();
  // Fatal, because the lines are indexed up to 15 below.
  ASSERT_EQ(Lines.size(), 16u);
  EXPECT_EQ(Lines[0],
            "This simple timer is effectively an accurate stopwatch, limited only by the ");
  // The double space after a full stop, the trailing spaces and the empty line belong to the
  // stored text, and these checks notice if loading trims or joins them.
  EXPECT_NE(Lines[1].find("clock.  It is"), std::string::npos);
  EXPECT_EQ(Lines[4], "");
  EXPECT_EQ(Lines[8].back(), ' ');
  EXPECT_NE(Lines[9].find("time.  But"), std::string::npos);
  EXPECT_EQ(Lines[12].back(), ' ');
  EXPECT_EQ(Lines[14].substr(0, 3), " - ");
  EXPECT_EQ(Lines[15], " ");
  auto* Edit = Window(*Instructform).findChild<QPlainTextEdit*>("Memo1");
  ASSERT_NE(Edit, nullptr);
  // The box ends in a line break, yet Lines gives 16 entries: the empty block after the last break
  // is not counted as a line.
  EXPECT_TRUE(Edit->toPlainText().endsWith(" \n")) << "each line ends in a line break";
  EXPECT_TRUE(Edit->textCursor().atEnd());
  EXPECT_FALSE(Edit->isReadOnly());
  EXPECT_TRUE(Edit->tabChangesFocus());
}

TEST_F(Program, InstructionsKeepTypedTextFocusAndEnterMakesALine) {
  auto* Edit = Window(*Instructform).findChild<QPlainTextEdit*>("Memo1");
  QWidget* Ok = Window(*Instructform).findChild<QWidget*>("BitBtn1");
  ASSERT_TRUE(OpenFromMenu(Qt::Key_I, *Instructform, [&] {
    EXPECT_EQ(QApplication::focusWidget(), Ok) << "OK first in tab order";
    QTest::keyClick(Ok, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit);
    // The insertion point stands in the empty block after the last line break. The first typed
    // text fills that block and Return adds one more, hence one block more at the end.
    const int Before = Edit->blockCount();
    QTest::keyClicks(Edit, "Seen at 21:04");
    QTest::keyClick(Edit, Qt::Key_Return);
    QTest::keyClicks(Edit, "next");
    QTest::keyClick(Edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Ok) << "Tab moves on, no tab character";
    QTest::keyClick(Ok, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Edit);
    QTest::keyClick(Edit, Qt::Key_Escape);
    EXPECT_TRUE(Instructform->Visible()) << "Enter and Esc in the box close nothing";
    EXPECT_EQ(Edit->blockCount(), Before + 1) << "one line break more";
    Instructform->Close();
  }));
  ASSERT_TRUE(OpenFromMenu(Qt::Key_I, *Instructform, [&] {
    EXPECT_EQ(QApplication::focusWidget(), Edit) << "the box had the focus when it was hidden";
    Instructform->Close();
  }));
  // Read after two showings, so the typed text must have survived hiding and reopening the dialog.
  const std::vector<std::string> Lines = Instructform->Memo1->Lines();
  ASSERT_GE(Lines.size(), 2u);
  EXPECT_EQ(Lines[Lines.size() - 2], "Seen at 21:04");
  EXPECT_EQ(Lines.back(), "next");
  EXPECT_EQ(Edit->toPlainText().count('\t'), 0);
}

// The first opening shows the first line, with the insertion point still at the end; the view
// follows the insertion point once it moves, and the next opening shows what was in view when
// the dialog was hidden.
TEST_F(Program, InstructionsOpenAtTheFirstLineThenKeepTheView) {
  auto* Edit = Window(*Instructform).findChild<QPlainTextEdit*>("Memo1");
  const auto FirstLineInView = [Edit] {
    // Asks both which line lies just inside the top left corner and whether the scroll bar is at
    // its start.
    return Edit->cursorForPosition(QPoint(4, 4)).blockNumber() == 0 &&
           Edit->verticalScrollBar()->value() == 0;
  };
  ASSERT_TRUE(OpenFromMenu(Qt::Key_I, *Instructform, [&] {
    EXPECT_TRUE(FirstLineInView()) << "the first opening";
    EXPECT_TRUE(Edit->textCursor().atEnd()) << "the insertion point follows the loaded text";
    // Tab takes the focus from OK to the box without moving the insertion point, so the typing
    // that follows lands at the end of the text.
    QTest::keyClick(Window(*Instructform).findChild<QWidget*>("BitBtn1"), Qt::Key_Tab);
    QTest::keyClicks(Edit, "seen");
    EXPECT_FALSE(FirstLineInView()) << "typing brings the insertion point into view";
    Instructform->Close();
  }));
  // Taken after the dialog was hidden, so the next opening is compared with the view the user
  // left.
  const int Shown = Edit->verticalScrollBar()->value();
  ASSERT_TRUE(OpenFromMenu(Qt::Key_I, *Instructform, [&] {
    EXPECT_EQ(Edit->verticalScrollBar()->value(), Shown) << "the view of the last opening";
    Instructform->Close();
  }));
}

TEST_F(Program, LoadingTheHelpTextIsNoEditSoUndoCannotEraseIt) {
  auto* Edit = Window(*Instructform).findChild<QPlainTextEdit*>("Memo1");
  const QString Loaded = Edit->toPlainText();
  EXPECT_FALSE(Edit->document()->isUndoAvailable()) << "a fresh box has nothing to undo";
  ASSERT_TRUE(OpenFromMenu(Qt::Key_I, *Instructform, [&] {
    QTest::keyClick(Window(*Instructform).findChild<QWidget*>("BitBtn1"), Qt::Key_Tab);
    // Forty presses exceed the 16 lines loaded, so even a load recorded as one undo step per line
    // would be wiped out and noticed.
    for (int Press = 0; Press < 40; ++Press)
      QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->toPlainText(), Loaded) << "Ctrl+Z in an untouched box";
    QTest::keyClicks(Edit, "seen");
    EXPECT_EQ(Edit->toPlainText(), Loaded + "seen");
    for (int Press = 0; Press < 40; ++Press)
      QTest::keyClick(Edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Edit->toPlainText(), Loaded) << "the user's own typing is undone, no more";
    Instructform->Close();
  }));
}

// The expected tops are fixed numbers, while the left edges are derived from each label's width,
// which depends on the font.
TEST_F(Program, EveryLineOfTheAboutBoxIsCentredWhateverTheFontAndKeepsItsTop) {
  EXPECT_EQ(Aboutbox->Label2->Caption(), "by the Varnetto team");
  struct TLine {
    TLabel* Label;
    int Top;
  };
  for (const TLine& Line : {TLine{Aboutbox->Label1, 8}, TLine{Aboutbox->Label2, 40},
                            TLine{Aboutbox->Label3, 72}, TLine{Aboutbox->Label4, 88}}) {
    SCOPED_TRACE(Line.Label->Name());
    const int LeftMargin = Line.Label->Left();
    const int RightMargin = Aboutbox->ClientWidth() - Line.Label->Left() - Line.Label->Width();
    // One pixel is allowed because an odd remainder cannot be halved: 101 spare pixels, for
    // instance, split into 50 and 51.
    EXPECT_LE(std::abs(LeftMargin - RightMargin), 1)
        << "left " << LeftMargin << ", right " << RightMargin;
    EXPECT_EQ(Line.Label->Top(), Line.Top);
    // A line wider than the box could still have equal margins, both negative, and pass the check
    // above.
    EXPECT_GE(LeftMargin, 0) << "the whole line shows";
  }
}

TEST_F(Program, AScreenReaderFindsTheDialogsAsDialogsByTheirCaptionsAndTheBoxByItsName) {
  for (TForm* Dialog : std::initializer_list<TForm*>{Aboutbox, Instructform}) {
    SCOPED_TRACE(Dialog->Name());
    QAccessibleInterface* Accessible = QAccessible::queryAccessibleInterface(&Window(*Dialog));
    ASSERT_NE(Accessible, nullptr);
    EXPECT_EQ(Accessible->role(), QAccessible::Dialog);
    EXPECT_EQ(Accessible->text(QAccessible::Name), QString::fromStdString(Dialog->Caption()));
  }
  QAccessibleInterface* Box = QAccessible::queryAccessibleInterface(
      Window(*Instructform).findChild<QPlainTextEdit*>("Memo1"));
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->text(QAccessible::Name), "Instructions");
  // The counterpart to the loop above: the dialog role must be confined to the dialogs and not be
  // given to the main window.
  EXPECT_NE(QAccessible::queryAccessibleInterface(&Main())->role(), QAccessible::Dialog);
}

TEST_F(Program, ADialogIsTransientForTheMainWindowWhileItShows) {
  for (TForm* Dialog : std::initializer_list<TForm*>{Aboutbox, Instructform}) {
    SCOPED_TRACE(Dialog->Name());
    QWindow* TransientParent = nullptr;
    ASSERT_TRUE(OpenFromMenu(Dialog == Aboutbox ? Qt::Key_A : Qt::Key_I, *Dialog, [&] {
      // Read while the dialog shows, since the tie to the main window is claimed for that time.
      // The comparison waits until the script has returned.
      TransientParent = Window(*Dialog).windowHandle()->transientParent();
      Dialog->Close();
    }));
    EXPECT_EQ(TransientParent, Main().windowHandle());
  }
}

TEST_F(Program, TheErrorBoxIsTransientForTheMainWindowWhenThatShowsAndForNoneBefore) {
  for (const bool MainShown : {true, false}) {
    SCOPED_TRACE(MainShown ? "main window shown" : "main window not shown yet");
    Form1->SetVisible(MainShown);
    // Starts at the opposite of what each round expects: null when the main window shows, its
    // handle when it does not. If the probe's callback never ran, the comparison would fail.
    QWindow* TransientParent = Main().windowHandle(); // what the box must not keep
    if (MainShown)
      TransientParent = nullptr;
    // Set up before the exception is shown, because the box is modal and its parent must be read
    // while it is up.
    TErrorBoxProbe Probe([&TransientParent] {
      TransientParent = QApplication::activeModalWidget()->windowHandle()->transientParent();
    });
    App.ShowException(Exception("Something failed"));
    ASSERT_EQ(Probe.Boxes().size(), 1u);
    EXPECT_EQ(TransientParent, MainShown ? Main().windowHandle() : nullptr);
  }
}

TEST_F(Program, TheSessionsEndClosesAnOpenDialogWithoutClosingTheMainWindow) {
  // Under the program's own loop, as in the running program.
  TScript Script;
  // Ending the session has to close the dialog's inner loop first and then the program's own, or
  // Run below would not return.
  Script.When([] { return Instructform->Visible(); }, [this] { App.EndSession(); });
  TModalResult Result = mrNone;
  // Queued with a zero delay so that the dialog opens from inside the loop that App.Run starts,
  // and not before it.
  QTimer::singleShot(0, [&Result] { Result = Instructform->ShowModal(); });
  ASSERT_TRUE(Script.Run([this] { App.Run(); }));
  // Ending the session counts as an ordinary close request for the dialog, so its caller sees
  // Cancel.
  EXPECT_EQ(Result, mrCancel);
  EXPECT_FALSE(Instructform->Visible());
  EXPECT_TRUE(App.Terminated());
  EXPECT_FALSE(QFile::exists(SettingsPath())) << "FormClose did not run";
}

} // namespace
