// The toolkit layer on its own: the application object, forms and their descriptions, the
// controls, the timer, platform's timers on the event loop, the error box and the end of the
// session.
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/RunUntilTerminated.h"
#include "tests/gui/support/Widgets.h"
#include "tests/support/EventLoopTimers.h"
#include "toolkit/FormDescription.h"
#include "toolkit/Resources.h"
#include "toolkit/qt/ProgramTitle.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// A small window with one of each control, and counters for its handlers.
class TProbeForm : public TForm {
public:
  TProbeForm();

  // LoadDescription fills these five pointers through the .Field entries of the description; each
  // is null until its child has been created. A child's .Parent names one of these fields, so the
  // parent's pointer must be set by then.
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr;
  TBevel* Bevel1 = nullptr;
  TTimer* Timer1 = nullptr;

  // The handlers are bound as member pointers in Description(), so their signatures must keep
  // matching the events they serve.
  void FormCreate(TObject*);
  void SpeedButton1Click(TObject*) { ++Clicks; }
  void Timer1Timer(TObject*);
  void FormClose(TObject*, TCloseAction& Action);

  // The counters belong to one form object, so SecondForm's closes never show up in ProbeForm's
  // count.
  int Clicks = 0;
  int Ticks = 0;
  int Closes = 0;
  bool ReferenceSetAtCreate = false;
  // Both hooks are optional and run after their counter has gone up, so a hook that tests for the
  // value 1 acts on the first event only.
  std::function<void()> OnTick;
  std::function<void(TCloseAction&)> OnClosing;

  static const TFormDescription<TProbeForm>& Description();
};

// CreateForm takes these pointers by reference and sets them. All three forms share one class and
// one description, and so the widget name "ProbeForm" too, until a test renames the later ones.
TProbeForm* ProbeForm = nullptr;
TProbeForm* SecondForm = nullptr;
TProbeForm* ThirdForm = nullptr;

const TFormDescription<TProbeForm>& TProbeForm::Description() {
  // Built once, on the first call, and shared by the forms of this class. Panel1 stands before
  // Label1 because Label1 names it as parent. Timer1 starts disabled, so there are no ticks until
  // a test enables it. The speed button covers x 10 to 90 and y 10 to 70 of the client area, which
  // the mouse tests rely on.
  static const TFormDescription<TProbeForm> D{
      .Name = "ProbeForm",
      .Caption = "Probe",
      .Left = 40,
      .Top = 30,
      .ClientWidth = 200,
      .ClientHeight = 150,
      .BorderStyle = bsSingle,
      .BorderIcons = biSystemMenu | biMinimize,
      .Font = {.Name = "System", .Height = -13},
      .Visible = true,
      .OnCreate = &TProbeForm::FormCreate,
      .OnClose = &TProbeForm::FormClose,
      .Children = {
          TPanelDescription<TProbeForm>{
              .Field = &TProbeForm::Panel1, .Name = "Panel1", .Bounds = {0, 100, 200, 50}},
          TLabelDescription<TProbeForm>{.Field = &TProbeForm::Label1,
                                        .Name = "Label1",
                                        .Parent = &TProbeForm::Panel1,
                                        .Bounds = {10, 10, 50, 20},
                                        .Caption = "Label1"},
          TSpeedButtonDescription<TProbeForm>{
              .Field = &TProbeForm::SpeedButton1,
              .Name = "SpeedButton1",
              .Bounds = {10, 10, 80, 60},
              .Caption = "Go",
              .Font = TFont{.Name = "Times New Roman", .Height = -32, .Style = fsBold},
              .OnClick = &TProbeForm::SpeedButton1Click},
          TBevelDescription<TProbeForm>{.Field = &TProbeForm::Bevel1,
                                        .Name = "Bevel1",
                                        .Bounds = {100, 10, 90, 60},
                                        .Style = bsRaised},
          TTimerDescription<TProbeForm>{.Field = &TProbeForm::Timer1,
                                        .Name = "Timer1",
                                        .Enabled = false,
                                        .Interval = 20,
                                        .OnTimer = &TProbeForm::Timer1Timer},
      }};
  return D;
}

TProbeForm::TProbeForm() {
  // The members' default initialisers have run before this body starts, so they cannot wipe the
  // pointers that loading the description sets.
  LoadDescription(*this, Description());
}

void TProbeForm::FormCreate(TObject*) {
  // Compares with this rather than with null: for a second form of the class ProbeForm is already
  // set, but to another object, and the flag stays false.
  ReferenceSetAtCreate = ProbeForm == this;
}

void TProbeForm::Timer1Timer(TObject*) {
  ++Ticks;
  if (OnTick)
    OnTick();
}

void TProbeForm::FormClose(TObject*, TCloseAction& Action) {
  ++Closes;
  if (OnClosing)
    OnClosing(Action);
}

// gtest makes a new fixture object for each test, so each one starts with its own application
// object and a freshly created ProbeForm as the main form.
class Toolkit : public testing::Test {
protected:
  void SetUp() override {
    App.Initialize();
    App.CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    // Mouse and key events go to the platform window, which has to be on screen first. A failed
    // assertion in SetUp makes gtest skip the test body, so the tests need not check ProbeForm
    // themselves.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
  }

  // The widget is looked up by name at each call. TopLevel returns the first match, so a test that
  // needs another form's widget must give that form a name of its own first.
  static QWidget& FormWidget(const QString& Name = "ProbeForm") { return TopLevel(Name); }
  static QWindow* Window() { return FormWidget().windowHandle(); }
  // findChild searches the whole tree below the form, so Label1 is found although it sits inside
  // Panel1. The result is null when no child has both the name and the type T.
  template <class T> static T* Child(const char* Name) {
    return FormWidget().findChild<T*>(QString::fromLatin1(Name));
  }
  // The leading :: is needed: inside the class the member's name hides the free function of two
  // arguments, and the call would not compile without it.
  static QPoint CentreOf(QWidget* Widget) { return ::CentreOf(FormWidget(), *Widget); }

  TApplication App{"varnetto"};
};

// The rows fix the rule: take the part after the last slash, cut it at the first full stop, keep
// the first character and make the rest lower case, so MY.TOOL.EXE gives MY and then My. The
// accented capital is two bytes in UTF-8 and has to stay whole. Its literal is split because a hex
// escape swallows the hex digits that follow, here the C.
TEST(ProgramTitle, FromTheProgramFileName) {
  struct TRow {
    const char* Row;
    const char* Path;
    const char* Title;
  } Rows[] = {
      {"cut at the first full stop, rest lower case", "/opt/tools/MY.TOOL.EXE", "My"},
      {"first character keeps its lower case", "/usr/bin/varnetto", "varnetto"},
      {"upper case name", "VARNETTO", "Varnetto"},
      {"no folder, mixed case", "StopWatch.bin", "Stopwatch"},
      {"non-ASCII first character",
       "/tmp/\xc3\x89"
       "CLAT.exe",
       "\xc3\x89"
       "clat"},
      {"name beginning with a full stop", "/home/u/.hidden", ""},
  };
  for (const TRow& R : Rows)
    EXPECT_EQ(ProgramTitle(R.Path), R.Title) << R.Row;
}

// A square of one colour.
TIconImage Square(int Size, std::uint32_t Pixel) {
  // The cast comes before the multiplication, so the product is formed in size_t. The parentheses
  // choose the constructor taking a count and a value; braces would make a list of two pixels.
  return {Size, std::vector<std::uint32_t>(static_cast<std::size_t>(Size) * Size, Pixel)};
}

// An image needs exactly Size times Size pixels and a positive Size: size 2 needs four pixels and
// is given three, size 1 needs one and is given two.
TEST(IconResource, RefusesImagesThatDoNotFillTheirSize) {
  struct TRow {
    const char* Row;
    TIconResource Icon;
  } Rows[] = {
      {"no image", {}},
      {"size 0", {TIconImage{0, {}}}},
      {"too few pixels", {TIconImage{2, {0xff000000, 0xff000000, 0xff000000}}}},
      {"too many pixels", {TIconImage{1, {0xff000000, 0xff000000}}}},
      {"one good image, one bad", {Square(16, 0xff000000), TIconImage{-1, {}}}},
  };
  for (const TRow& R : Rows) {
    EXPECT_THROW(RegisterIconResource("REFUSED", R.Icon), std::invalid_argument) << R.Row;
    // Refusal covers the whole resource. In the last row the good 16 by 16 image must not stay
    // registered when the bad one beside it is turned down.
    EXPECT_EQ(FindIconResource("REFUSED"), nullptr) << R.Row;
  }
}

TEST(IconResource, IsFoundByItsExactNameAndReplacedByALaterOne) {
  RegisterIconResource("PROBEICON", {Square(16, 0xff000000)});
  RegisterIconResource("PROBEICON", {Square(16, 0xffffffff), Square(32, 0xffffffff)});
  const TIconResource* Found = FindIconResource("PROBEICON");
  ASSERT_NE(Found, nullptr);
  // Two images, not three: the second registration takes the place of the first instead of adding
  // to it.
  ASSERT_EQ(Found->size(), 2u);
  EXPECT_EQ(Found->front().Pixels.front(), 0xffffffffu);
  // The lookup tells upper from lower case and does not accept the beginning of a name.
  EXPECT_EQ(FindIconResource("probeicon"), nullptr);
  EXPECT_EQ(FindIconResource("PROBE"), nullptr);
}

// The application object gives the windows the program's MAINICON, at every size handed over.
TEST(IconResource, TheApplicationTakesMainIconForItsWindows) {
  // The icon has to be registered before the application object is made, since the window icon is
  // read straight after its construction. The two sizes have different colours, opaque red and
  // opaque blue, so one image scaled to serve both sizes would be noticed.
  RegisterIconResource(std::string(MainIconName), {Square(16, 0xffff0000), Square(32, 0xff0000ff)});
  TApplication App{"varnetto"};
  const QIcon Icon = QApplication::windowIcon();
  EXPECT_EQ(Icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
  EXPECT_EQ(Icon.pixmap(16, 16).toImage().pixel(8, 8), 0xffff0000u);
  EXPECT_EQ(Icon.pixmap(32, 32).toImage().pixel(8, 8), 0xff0000ffu);
}

TEST_F(Toolkit, TitleComesFromThisProgramFileAndIsNotTheWindowCaption) {
  // The title follows the name of the running test binary. Neither the "varnetto" given to the
  // constructor nor the form's caption has a part in it.
  EXPECT_EQ(App.Title(), "varnetto_gui_toolkit_tests");
  EXPECT_EQ(FormWidget().windowTitle(), "Probe");
  EXPECT_EQ(Window()->title(), "Probe");
}

TEST_F(Toolkit, CreateFormSetsTheReferenceFirstAndMakesTheFirstFormMain) {
  EXPECT_TRUE(ProbeForm->ReferenceSetAtCreate);
  EXPECT_EQ(App.MainForm(), ProbeForm);
  App.CreateForm(SecondForm);
  ASSERT_NE(SecondForm, nullptr);
  // Creating a further form leaves the main form as it was; only the first one created takes that
  // place.
  EXPECT_EQ(App.MainForm(), ProbeForm);
}

// A description whose child names a parent that comes after it.
class TBrokenForm : public TForm {
public:
  // The error leaves through this constructor, so the object never comes into being and CreateForm
  // has to deal with the reference it was given.
  TBrokenForm() { LoadDescription(*this, Description()); }
  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr;
  static const TFormDescription<TBrokenForm>& Description() {
    // The order of the children is the point here: Label1 asks for Panel1 while that field is
    // still null.
    static const TFormDescription<TBrokenForm> D{
        .Name = "BrokenForm",
        .Children = {
            TLabelDescription<TBrokenForm>{
                .Field = &TBrokenForm::Label1, .Name = "Label1", .Parent = &TBrokenForm::Panel1},
            TPanelDescription<TBrokenForm>{.Field = &TBrokenForm::Panel1, .Name = "Panel1"},
        }};
    return D;
  }
};

TBrokenForm* BrokenForm = nullptr;

TEST_F(Toolkit, FailedConstructionResetsTheReferenceAndPassesTheErrorOn) {
  // Written with try and catch because the message is checked as well as the type; it names the
  // form and the child at fault. An exception of another type would pass this handler and fail the
  // test.
  try {
    App.CreateForm(BrokenForm);
    FAIL() << "construction did not fail";
  } catch (const EDescriptionError& Error) {
    EXPECT_STREQ(Error.what(), "BrokenForm: the parent of Label1 is not created yet");
  }
  EXPECT_EQ(BrokenForm, nullptr);
  EXPECT_EQ(App.MainForm(), ProbeForm);
}

TEST_F(Toolkit, ErrorBoxIsModalWithTheTitleAStopIconAndOneOkButton) {
  // A full stop is added when the last character sorts after it. The full stop is 0x2E, so the
  // slash (0x2F), the digit 5 (0x35) and the question mark (0x3F) get one, while the exclamation
  // mark (0x21), the comma (0x2C) and the full stop itself do not. An empty message has no last
  // character and stays empty.
  struct TRow {
    const char* Row;
    const char* Message;
    const char* Shown;
  } Rows[] = {
      {"letter gets a full stop", "Disk full", "Disk full."},
      {"digit sorts after the full stop", "Code 5", "Code 5."},
      {"slash sorts after the full stop", "Path /", "Path /."},
      {"question mark sorts after the full stop", "Why?", "Why?."},
      {"full stop is not doubled", "Done.", "Done."},
      {"exclamation mark sorts before it", "Really!", "Really!"},
      {"comma sorts before it", "Wait,", "Wait,"},
      {"empty message stays empty", "", ""},
  };
  for (const TRow& R : Rows) {
    // A new probe for each row keeps the count at one box. It must exist before Dispatch, which
    // does not return until the box is answered; the probe's timer runs in the box's own loop and
    // clicks OK.
    TErrorBoxProbe Probe;
    EXPECT_FALSE(App.Dispatch([&R] { throw std::runtime_error(R.Message); })) << R.Row;
    ASSERT_EQ(Probe.Boxes().size(), 1u) << R.Row;
    const TErrorBoxSeen& Box = Probe.Boxes().front();
    EXPECT_EQ(Box.Text.toStdString(), R.Shown) << R.Row;
    EXPECT_EQ(Box.Caption.toStdString(), App.Title()) << R.Row;
    EXPECT_EQ(Box.Icon, QMessageBox::Critical) << R.Row;
    EXPECT_EQ(Box.ButtonCount, 1) << R.Row;
    EXPECT_TRUE(Box.OkButton) << R.Row;
  }
}

TEST_F(Toolkit, DispatchShowsAnythingThrownAndReturnsWhetherTheHandlerCompleted) {
  TErrorBoxProbe Probe;
  EXPECT_TRUE(App.Dispatch([] {}));
  // An int carries no message, so the box falls back on a fixed text, which already ends in a full
  // stop.
  EXPECT_FALSE(App.Dispatch([] { throw 42; }));
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "Unknown error.");
}

TEST_F(Toolkit, AnErrorWhileTheBoxShowsOpensNoSecondBox) {
  // Starts as true, so the check below can pass only if the nested Dispatch really ran and
  // reported failure.
  bool NestedCompleted = true;
  TErrorBoxProbe Probe(
      [&] { NestedCompleted = App.Dispatch([] { throw std::runtime_error("second"); }); });
  App.Dispatch([] { throw std::runtime_error("first"); });
  EXPECT_FALSE(NestedCompleted);
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "first.");
  // The guard is lifted once the box is gone.
  App.Dispatch([] { throw std::runtime_error("third"); });
  // The probe's hook throws again while the third box is up, and again no box opens for it, so the
  // total is two.
  ASSERT_EQ(Probe.Boxes().size(), 2u);
  EXPECT_EQ(Probe.Boxes().back().Text, "third.");
}

TEST_F(Toolkit, FixedSingleFrameWithoutMaximize) {
  EXPECT_EQ(FormWidget().size(), QSize(200, 150));
  // Equal smallest and largest sizes are how Qt holds a window at a fixed size.
  EXPECT_EQ(FormWidget().minimumSize(), FormWidget().maximumSize());
  const Qt::WindowFlags Flags = Window()->flags();
  EXPECT_TRUE(Flags & Qt::WindowSystemMenuHint);
  EXPECT_TRUE(Flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(ProbeForm->Left(), 40);
  EXPECT_EQ(ProbeForm->Top(), 30);
}

// Only a sizeable window takes a smallest size; a fixed one keeps the size it is fixed to.
TEST_F(Toolkit, MinimumClientSizeHoldsForASizeableWindowOnly) {
  struct TRow {
    const char* Row;
    TFormBorderStyle BorderStyle;
    QSize Minimum;
  } Rows[] = {
      {"a sizeable window cannot be made smaller", bsSizeable, QSize(300, 250)},
      {"a fixed window keeps its size", bsSingle, QSize(200, 150)},
  };
  for (const TRow& R : Rows) {
    // The border style goes first, as it decides whether the minimum is taken at all. The client
    // size is then put back to 200 by 150, so the sizeable row has to grow to 300 by 250, and the
    // fixed row, run on the same form, must not keep the minimum left by the row before it.
    ProbeForm->SetBorderStyle(R.BorderStyle);
    ProbeForm->SetClientWidth(200);
    ProbeForm->SetClientHeight(150);
    ProbeForm->SetMinClientSize(300, 250);
    EXPECT_EQ(FormWidget().minimumSize(), R.Minimum) << R.Row;
    EXPECT_EQ(FormWidget().size(), R.BorderStyle == bsSizeable ? R.Minimum : QSize(200, 150))
        << R.Row;
  }
}

TEST_F(Toolkit, FormStyleSwitchesTheShownWindowInPlace) {
  // Changing flags through QWidget::setWindowFlags hides a shown window. The native id and the
  // visibility are compared to show that the switch is made on the same window without that. The
  // flags are read from both the widget and its QWindow, which must agree.
  const WId Before = FormWidget().winId();
  ProbeForm->SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(Window()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(FormWidget().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(FormWidget().isVisible());
  ProbeForm->SetFormStyle(fsNormal);
  EXPECT_FALSE(Window()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(FormWidget().isVisible());
  EXPECT_EQ(FormWidget().winId(), Before);
}

TEST_F(Toolkit, StayOnTopIsSuspendedWhileTheErrorBoxShows) {
  ProbeForm->SetFormStyle(fsStayOnTop);
  bool OnTopDuringBox = true;
  // The hook runs while the box is up, the only moment at which the suspended flag can be seen;
  // after Dispatch the flag must be back.
  TErrorBoxProbe Probe([&] { OnTopDuringBox = Window()->flags() & Qt::WindowStaysOnTopHint; });
  App.Dispatch([] { throw std::runtime_error("boom"); });
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_FALSE(OnTopDuringBox);
  EXPECT_TRUE(Window()->flags() & Qt::WindowStaysOnTopHint);
}

// A box or a second modal window over a modal window: once it has gone, the windows beneath the
// first one still stay below it until that closes too.
TEST_F(Toolkit, StayOnTopStaysSuspendedUntilTheLastWindowOverItHasGone) {
  struct TRow {
    const char* Row;
    std::function<void()> CoverAndUncover;
  } Rows[] = {
      {"an error box over the modal window",
       [this] { App.Dispatch([] { throw std::runtime_error("boom"); }); }},
      {"a second modal window over the modal window",
       [] {
         // The close is posted before ShowModal because that call holds the thread until the form
         // closes; the step then runs inside the modal loop.
         QTimer::singleShot(0, [] { ThirdForm->Close(); });
         ThirdForm->ShowModal();
       }},
  };
  ProbeForm->SetFormStyle(fsStayOnTop);
  App.CreateForm(SecondForm);
  ASSERT_NE(SecondForm, nullptr);
  // Without names of their own the later forms would also answer to "ProbeForm", and Window()
  // might read the flags of the wrong one.
  SecondForm->SetName("SecondForm");
  App.CreateForm(ThirdForm);
  ASSERT_NE(ThirdForm, nullptr);
  ThirdForm->SetName("ThirdForm");
  TErrorBoxProbe Probe;
  for (const TRow& R : Rows) {
    bool OnTopWhileModal = true;
    // Runs inside SecondForm's modal loop: one more window comes and goes, the flag is read while
    // SecondForm is still modal, and only then does SecondForm close. Restoring the flag as soon
    // as the upper window has gone would make this reading true.
    QTimer::singleShot(0, [&] {
      R.CoverAndUncover();
      OnTopWhileModal = Window()->flags() & Qt::WindowStaysOnTopHint;
      SecondForm->Close();
    });
    SecondForm->ShowModal();
    EXPECT_FALSE(OnTopWhileModal) << R.Row;
    EXPECT_TRUE(Window()->flags() & Qt::WindowStaysOnTopHint) << R.Row;
  }
  // Only the first row raises an error, so there is one box for both rows.
  EXPECT_EQ(Probe.Boxes().size(), 1u);
}

TEST_F(Toolkit, FontsResolveToFacesOfTheStatedPixelHeight) {
  QToolButton* Button = Child<QToolButton>("SpeedButton1");
  ASSERT_NE(Button, nullptr);
  // QFontInfo tells which face was really matched, where QFont would just repeat the request.
  // Negative heights are character heights in pixels, so -32 gives 32 and -13 gives 13.
  const QFontInfo Serif(Button->font());
  EXPECT_EQ(Serif.family(), "Liberation Serif");
  EXPECT_EQ(Serif.pixelSize(), 32);
  EXPECT_TRUE(Serif.bold());
  const QFontInfo Sans(Child<QLabel>("Label1")->font()); // the window's "System" font
  EXPECT_EQ(Sans.pixelSize(), 13);
  EXPECT_EQ(Sans.family(), "Liberation Sans");
}

// A positive height is the cell: the face's line (ascent plus descent) fills it, so the
// character itself is smaller than the same height given as a negative number.
TEST_F(Toolkit, PositiveFontHeightsAreTheCellHeight) {
  struct TRow {
    const char* Row;
    TFont Font;
  } Rows[] = {
      {"sans, small", {.Name = "MS Sans Serif", .Height = 13}},
      {"sans, large", {.Name = "System", .Height = 40}},
      {"bold serif", {.Name = "Times New Roman", .Height = 37, .Style = fsBold}},
  };
  QLabel* Label = Child<QLabel>("Label1");
  for (const TRow& R : Rows) {
    ProbeForm->Label1->SetFont(R.Font);
    // The line height may differ from the requested cell by up to one pixel. The pixel size must
    // be below the cell height, which would fail if a positive height were treated like a negative
    // one.
    EXPECT_NEAR(QFontMetricsF(Label->font()).height(), R.Font.Height, 1.0) << R.Row;
    EXPECT_LT(QFontInfo(Label->font()).pixelSize(), R.Font.Height) << R.Row;
  }
}

// System colours follow the desktop's palette; clInfoBk is the hint's background, the palette's
// tooltip colour. The palette here has colours of its own, so that no default can pass for them.
TEST_F(Toolkit, ColoursAreRgbOrTheDesktopsPaletteRoles) {
  struct TRow {
    const char* Row;
    TColor Color;
    QRgb Shown;
  } Rows[] = {
      {"clBtnFace is the button face", clBtnFace, 0x102030},
      {"clWindowText is the window's text", clWindowText, 0x405060},
      {"clInfoBk is the hint's background", clInfoBk, 0x708090},
      {"an RGB value stands as it is", RgbColor(1, 2, 3), 0x010203},
      {"clRed is pure red", clRed, 0xff0000},
  };
  // The palette belongs to the whole process and outlives this test, so it is saved here and put
  // back at the end.
  const QPalette Saved = QApplication::palette();
  QPalette Desktop = Saved;
  Desktop.setColor(QPalette::Button, QColor(0x102030));
  Desktop.setColor(QPalette::WindowText, QColor(0x405060));
  Desktop.setColor(QPalette::ToolTipBase, QColor(0x708090));
  QApplication::setPalette(Desktop);
  for (const TRow& R : Rows) {
    ProbeForm->SetColor(R.Color);
    // QColor ignores the alpha byte of a plain RGB number, so both sides are opaque and the table
    // can leave it out. RgbColor(1, 2, 3) must show as 0x010203, with red in the highest byte.
    EXPECT_EQ(FormWidget().palette().color(QPalette::Window), QColor(R.Shown)) << R.Row;
  }
  QApplication::setPalette(Saved);
}

// The control's own flag: inside a hidden window it says whether the control shows with it.
TEST_F(Toolkit, SetVisibleHidesAndShowsAControl) {
  QLabel* Label = Child<QLabel>("Label1");
  TLabel& Label1 = *ProbeForm->Label1;
  Label1.SetVisible(false);
  EXPECT_FALSE(Label1.Visible());
  EXPECT_FALSE(Label->isVisible());
  Label1.SetVisible(true);
  EXPECT_TRUE(Label1.Visible());
  EXPECT_TRUE(Label->isVisible());

  ProbeForm->Hide();
  Label1.SetVisible(false);
  EXPECT_FALSE(Label1.Visible());
  Label1.SetVisible(true);
  EXPECT_TRUE(Label1.Visible());
  // Qt calls a widget visible only when its ancestors are too. The label's own flag is therefore
  // already true here, while the widget follows once the window is shown.
  EXPECT_FALSE(Label->isVisible()) << "the window is hidden";
  ProbeForm->Show();
  EXPECT_TRUE(Label->isVisible());
}

TEST_F(Toolkit, LabelSizesToItsTextAndKeepsItsLeftEdge) {
  QLabel* Label = Child<QLabel>("Label1");
  const QFontMetrics Metrics(Label->font());
  // The size of 50 by 20 in the description gives way to that of the text, and the position of 10,
  // 10 inside Panel1 stays.
  EXPECT_EQ(Label->geometry(),
            QRect(10, 10, Metrics.horizontalAdvance("Label1"), Metrics.height()));
  ProbeForm->Label1->SetCaption("A much longer text");
  EXPECT_EQ(Label->x(), 10);
  EXPECT_EQ(Label->width(), Metrics.horizontalAdvance("A much longer text"));
  ProbeForm->Label1->SetCaption("");
  EXPECT_EQ(Label->x(), 10);
  // An empty caption keeps the width of one space and a full line of height instead of shrinking
  // to nothing.
  EXPECT_EQ(Label->width(), Metrics.horizontalAdvance(' '));
  EXPECT_EQ(Label->height(), Metrics.height());
}

// Counts the paints a widget gets.
class TPaintCounter : public QObject {
public:
  // Qt takes the filter off again when this object is destroyed, so a counter may go before its
  // widget.
  explicit TPaintCounter(QWidget* Widget) { Widget->installEventFilter(this); }
  int Paints = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint)
      ++Paints;
    // False lets the event go on to the widget; true would swallow the paint.
    return false;
  }
};

TEST_F(Toolkit, AssigningTheTextALabelShowsChangesNothing) {
  QLabel* Label = Child<QLabel>("Label1");
  ProbeForm->Label1->SetCaption("12:00:00");
  // Delivers the paint due from the first assignment, so that the counter starts from a label at
  // rest.
  QCoreApplication::processEvents();
  TPaintCounter Counter(Label);
  ProbeForm->Label1->SetCaption("12:00:00");
  QCoreApplication::processEvents();
  EXPECT_EQ(Counter.Paints, 0);
  // A text that does differ must bring a paint, which proves that the counter would have seen one
  // before.
  ProbeForm->Label1->SetCaption("12:00:01");
  EXPECT_TRUE(QTest::qWaitFor([&] { return Counter.Paints > 0; }, 1000));
}

TEST_F(Toolkit, SpeedButtonClicksOnLeftReleaseOverItself) {
  QToolButton* Button = Child<QToolButton>("SpeedButton1");
  const QPoint Centre = CentreOf(Button);

  QTest::mousePress(Window(), Qt::LeftButton, {}, Centre);
  EXPECT_TRUE(Button->isDown()) << "drawn pressed while held";
  EXPECT_EQ(ProbeForm->Clicks, 0) << "the press is no click";
  QTest::mouseRelease(Window(), Qt::LeftButton, {}, Centre);
  EXPECT_EQ(ProbeForm->Clicks, 1);
  EXPECT_FALSE(Button->isDown());

  QTest::mousePress(Window(), Qt::LeftButton, {}, Centre);
  // This point lies over Panel1, outside the button's area, with the left button still held.
  QTest::mouseMove(Window(), QPoint(150, 140));
  QTest::mouseRelease(Window(), Qt::LeftButton, {}, QPoint(150, 140));
  EXPECT_EQ(ProbeForm->Clicks, 1) << "released off the button";

  QTest::mouseClick(Window(), Qt::RightButton, {}, Centre);
  QTest::mouseClick(Window(), Qt::MiddleButton, {}, Centre);
  EXPECT_EQ(ProbeForm->Clicks, 1) << "other buttons never click";

  QTest::mouseDClick(Window(), Qt::LeftButton, {}, Centre);
  // The count goes from 1 to 3: the second press of a double click has to count as a click of its
  // own.
  EXPECT_EQ(ProbeForm->Clicks, 3) << "a double click is two clicks";

  EXPECT_EQ(Button->focusPolicy(), Qt::NoFocus);
  EXPECT_NE(QApplication::focusWidget(), Button);
}

TEST_F(Toolkit, ScreenReadersReadLabelsAndButtonCaptions) {
  auto NameOf = [](QWidget* Widget) {
    return QAccessible::queryAccessibleInterface(Widget)->text(QAccessible::Name);
  };
  EXPECT_EQ(NameOf(Child<QLabel>("Label1")), "Label1");
  EXPECT_EQ(NameOf(Child<QToolButton>("SpeedButton1")), "Go");
  // New captions have to reach the accessible names as well, not only the drawn text.
  ProbeForm->SpeedButton1->SetCaption("Again");
  ProbeForm->Label1->SetCaption("Now");
  EXPECT_EQ(NameOf(Child<QToolButton>("SpeedButton1")), "Again");
  EXPECT_EQ(NameOf(Child<QLabel>("Label1")), "Now");
}

// platform's timers run from the event loop: each once when due unless stopped first, and a
// timer's run may set it again.
TEST_F(Toolkit, ClockTimersRunFromTheEventLoop) {
  // The helper is handed the way to run the loop: events are processed until its condition holds,
  // for at most five seconds, and the result says whether it did.
  ExpectClockTimersRunFromTheLoop(
      [](const std::function<bool()>& Done) { return QTest::qWaitFor(Done, 5000); });
}

// The timer's own cases run on the system's clock, as only its system timer can show what the
// system does; three of their 20 ms intervals are long enough for a tick that should not come.
constexpr int SystemTimerQuietMs = 60;

TEST_F(Toolkit, TimerTicksAndEnablingItAgainAsksForNothing) {
  ProbeForm->Timer1->SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([] { return ProbeForm->Ticks >= 2; }, 2000));
  // From here a new timer request would be refused and raise an error, so the two calls below show
  // that setting an unchanged value makes no request.
  SetTimersRefused(true);
  EXPECT_NO_THROW(ProbeForm->Timer1->SetEnabled(true)) << "same value: no new request";
  EXPECT_NO_THROW(ProbeForm->Timer1->SetInterval(20)) << "same value: no new request";
  SetTimersRefused(false);
  ProbeForm->Timer1->SetEnabled(false);
  // The count is taken after disabling; the wait that follows is 60 ms, three intervals of 20 ms,
  // in which it must not move.
  const int Ticks = ProbeForm->Ticks;
  QTest::qWait(SystemTimerQuietMs);
  EXPECT_EQ(ProbeForm->Ticks, Ticks) << "a disabled timer does not tick";
}

TEST_F(Toolkit, RefusedTimerRaisesAndStillCountsAsEnabled) {
  SetTimersRefused(true);
  try {
    ProbeForm->Timer1->SetEnabled(true);
    ADD_FAILURE() << "no error";
  } catch (const EOutOfResources& Error) {
    EXPECT_STREQ(Error.what(), "Not enough timers available");
  }
  // The property keeps the new value although the request failed. Enabling again is then no
  // change, so it makes no request and raises nothing, and the timer stays silent even once timers
  // are granted again.
  EXPECT_TRUE(ProbeForm->Timer1->Enabled());
  EXPECT_NO_THROW(ProbeForm->Timer1->SetEnabled(true));
  SetTimersRefused(false);
  QTest::qWait(SystemTimerQuietMs);
  EXPECT_EQ(ProbeForm->Ticks, 0) << "the refused timer never ticks";
}

TEST_F(Toolkit, TicksDoNotPileUpWhileTheThreadIsBusy) {
  ProbeForm->OnTick = [] {
    // Only the first tick sleeps, for 80 ms, which is four intervals of 20 ms. If the missed ticks
    // were queued, the two rounds of events below would deliver several; at most one may follow,
    // hence the limit of 2.
    if (ProbeForm->Ticks == 1) // hold the thread for four intervals
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
  };
  ProbeForm->Timer1->SetEnabled(true);
  ASSERT_TRUE(QTest::qWaitFor([] { return ProbeForm->Ticks >= 1; }, 2000));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_LE(ProbeForm->Ticks, 2);
}

TEST_F(Toolkit, AnErrorInATickIsShownAndTheNextTickRuns) {
  TErrorBoxProbe Probe;
  ProbeForm->OnTick = [] {
    if (ProbeForm->Ticks == 1)
      throw std::runtime_error("tick failed");
  };
  ProbeForm->Timer1->SetEnabled(true);
  // The first tick fails, so reaching three shows that two more ran after the error. The hook
  // throws at the count of 1 only, which leaves one box.
  EXPECT_TRUE(QTest::qWaitFor([] { return ProbeForm->Ticks >= 3; }, 3000));
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "tick failed.");
}

TEST_F(Toolkit, ClosingTheMainFormRunsOnCloseAndEndsTheLoop) {
  EXPECT_TRUE(RunUntilTerminated(App, [] { FormWidget().close(); }));
  EXPECT_EQ(ProbeForm->Closes, 1);
  EXPECT_TRUE(App.Terminated());
  EXPECT_TRUE(FormWidget().isVisible()) << "the main window is not hidden before the loop ends";
}

TEST_F(Toolkit, CloseWithCaNoneKeepsTheWindow) {
  // The handler changes the action through the reference; with caNone even the main form stays
  // open and the loop is not ended.
  ProbeForm->OnClosing = [](TCloseAction& Action) { Action = caNone; };
  FormWidget().close();
  EXPECT_EQ(ProbeForm->Closes, 1);
  EXPECT_FALSE(App.Terminated());
  EXPECT_TRUE(FormWidget().isVisible());
}

TEST_F(Toolkit, ACloseWhoseHandlerFailsIsAbandonedAndTheNextCloseTriesAgain) {
  TErrorBoxProbe Probe;
  ProbeForm->OnClosing = [](TCloseAction&) { throw Exception("Cannot close"); };
  FormWidget().close();
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "Cannot close.");
  EXPECT_FALSE(App.Terminated());
  EXPECT_TRUE(FormWidget().isVisible());

  // With the hook empty again, OnClose leaves the action alone and the close goes through. Closes
  // reaches 2 because the failed attempt was counted before it threw.
  ProbeForm->OnClosing = {};
  EXPECT_TRUE(RunUntilTerminated(App, [] { FormWidget().close(); }));
  EXPECT_EQ(ProbeForm->Closes, 2);
}

// A modal window's close request runs OnClose like any other: a window it keeps goes on showing
// modally, and the next close ends the loop.
TEST_F(Toolkit, AModalWindowThatOnCloseKeepsShowsOnUntilTheNextClose) {
  App.CreateForm(SecondForm);
  ASSERT_NE(SecondForm, nullptr);
  SecondForm->SetName("SecondForm");
  QWidget& Second = FormWidget("SecondForm");
  SecondForm->Hide(); // a dialog shows modally from hidden
  bool ModalAfterTheKeptClose = false;
  SecondForm->OnClosing = [&](TCloseAction& Action) {
    // The second close leaves the action untouched, so it ends the modal loop.
    if (SecondForm->Closes > 1)
      return;
    Action = caNone;
    // Posted, so that it runs after the refused close has finished but still within the modal
    // loop. A result of mrNone means that the refused close has not decided what ShowModal
    // returns. With Second as context the step is dropped should that widget be gone.
    QTimer::singleShot(0, &Second, [&] {
      ModalAfterTheKeptClose = Second.isVisible() && QGuiApplication::modalWindow() &&
                               SecondForm->ModalResult() == mrNone;
      SecondForm->Close();
    });
  };
  QTimer::singleShot(0, &Second, [] { SecondForm->Close(); });
  EXPECT_EQ(SecondForm->ShowModal(), mrCancel);
  EXPECT_TRUE(ModalAfterTheKeptClose);
  EXPECT_EQ(SecondForm->Closes, 2);
  EXPECT_TRUE(Second.isHidden());
}

// A window that is not the main one: the action OnClose leaves decides what the close does, and
// the program goes on.
TEST_F(Toolkit, OnCloseDecidesWhatClosingAnotherFormDoes) {
  struct TRow {
    const char* Row;
    TCloseAction Action;
    bool Hidden;
    bool Minimized;
  } Rows[] = {
      {"caHide hides it", caHide, true, false},
      {"caMinimize minimizes it and keeps it shown", caMinimize, false, true},
      {"caNone keeps it as it was", caNone, false, false},
  };
  App.CreateForm(SecondForm);
  ASSERT_NE(SecondForm, nullptr);
  SecondForm->SetName("SecondForm");
  QWidget& Second = FormWidget("SecondForm");
  for (const TRow& R : Rows) {
    // Undoes what the row before did, hiding or minimizing, so each action starts from a normal
    // shown window.
    Second.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Second)) << R.Row;
    ASSERT_FALSE(Second.isMinimized()) << R.Row;
    SecondForm->OnClosing = [&R](TCloseAction& Action) { Action = R.Action; };
    SecondForm->Close();
    EXPECT_EQ(Second.isHidden(), R.Hidden) << R.Row;
    EXPECT_EQ(Second.isMinimized(), R.Minimized) << R.Row;
    EXPECT_FALSE(App.Terminated()) << R.Row;
  }
  // One close for each of the three rows, and none passed on to the main form.
  EXPECT_EQ(SecondForm->Closes, 3);
  EXPECT_EQ(ProbeForm->Closes, 0);
}

// Esc closes a window that asks for it, through the one close path, shown modelessly or modally;
// a window that does not ask (the main one here) takes Esc as any other key.
TEST_F(Toolkit, EscClosesOnlyAWindowThatAsksForIt) {
  App.CreateForm(SecondForm);
  ASSERT_NE(SecondForm, nullptr);
  SecondForm->SetName("SecondForm");
  SecondForm->SetCloseOnEscape(true);
  QWidget& Second = FormWidget("SecondForm");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Second));
  QTest::keyClick(Second.windowHandle(), Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(Second.isVisible()) << "Shift+Esc is another key";
  QTest::keyClick(Second.windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(Second.isHidden());
  EXPECT_EQ(SecondForm->Closes, 1);

  // The window was hidden by the first Esc, so this also shows it again, now modally. The key
  // press is posted beforehand because ShowModal does not return until the window closes.
  QTimer::singleShot(0, &Second,
                     [&Second] { QTest::keyClick(Second.windowHandle(), Qt::Key_Escape); });
  EXPECT_EQ(SecondForm->ShowModal(), mrCancel);
  EXPECT_EQ(SecondForm->Closes, 2);

  QTest::keyClick(Window(), Qt::Key_Escape);
  EXPECT_EQ(ProbeForm->Closes, 0);
  EXPECT_FALSE(App.Terminated());
  EXPECT_TRUE(FormWidget().isVisible());
}

// Stored positions reach the window as they are, up to the edge of X11's 16-bit coordinates: a
// larger one would wrap round to the far side, and left + width must not overflow on the way.
struct TEdgeCase {
  const char* Name;
  int Requested;
  // With FromTheTop set, the test subtracts the form's width for the left edge and its height for
  // the top. For a width of 200 the largest left is 32768 - 200 = 32568, which puts the last
  // column at 32767.
  int Expected; // with the window's outer width or height taken off the top of the range
  bool FromTheTop;
};

// The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
// 2147483360 lies 287 below the largest int, so adding a width of up to 287 does not overflow, yet
// the position is far outside the 16-bit range and must be clamped all the same.
const TEdgeCase EdgeCases[] = {
    {"OrdinaryPositionUnchanged", 321, 321, false},
    {"NegativePositionUnchanged", -50, -50, false},
    {"LowestCoordinateKept", -32768, -32768, false},
    {"BelowTheRangeClampedToItsLowEnd", -2147483647 - 1, -32768, false},
    {"LargestIntClampedSoTheWholeWindowFits", 2147483647, 32767 + 1, true},
    {"JustAboveTheLastOverflowFreeLeftClamped", 2147483360, 32767 + 1, true},
    {"JustBeyondSixteenBitsClamped", 32768, 32767 + 1, true},
};

// gtest finds this through the argument's namespace and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TEdgeCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class WindowEdges : public Toolkit, public testing::WithParamInterface<TEdgeCase> {};

TEST_P(WindowEdges, AreKeptWithinTheWindowSystemsCoordinates) {
  const TEdgeCase& Case = GetParam();
  // The same number is asked of both edges, so each row tests the horizontal and the vertical
  // limit together.
  ProbeForm->SetLeft(Case.Requested);
  ProbeForm->SetTop(Case.Requested);
  const int Width = ProbeForm->Width();
  const int Height = ProbeForm->Height();
  EXPECT_EQ(ProbeForm->Left(), Case.FromTheTop ? Case.Expected - Width : Case.Expected);
  EXPECT_EQ(ProbeForm->Top(), Case.FromTheTop ? Case.Expected - Height : Case.Expected);
  EXPECT_EQ(ProbeForm->Width(), Width);
  EXPECT_EQ(ProbeForm->Height(), Height);
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowEdges, testing::ValuesIn(EdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& Info) {
                           // gtest allows only letters, digits and underscores in these names and
                           // wants them unique, which is why the table's names are single words.
                           return std::string(Info.param.Name);
                         });

class SessionEnd : public Toolkit, public testing::WithParamInterface<int> {};

TEST_P(SessionEnd, EndsTheLoopWithoutClosingAnyForm) {
  const int Signal = GetParam();
  // The signal is raised from inside the running loop. By default either signal would end the
  // whole process, so reaching the next line already shows that it was caught; the result shows
  // that the loop ended by itself and not through the time limit.
  EXPECT_TRUE(RunUntilTerminated(App, [Signal] { std::raise(Signal); }));
  EXPECT_TRUE(App.Terminated());
  EXPECT_EQ(ProbeForm->Closes, 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, testing::Values(SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& Info) {
                           // Two signals are listed above, so whatever is not SIGTERM is SIGHUP; a
                           // third one would need a name of its own, as names must not repeat.
                           return std::string(Info.param == SIGTERM ? "Sigterm" : "Sighup");
                         });

} // namespace
