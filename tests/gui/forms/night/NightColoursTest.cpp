// Night colours as the program draws them, offscreen: the mapping of every kind of colour, each
// window's pixels read back (text edges, frames, selections and focus included), the first frame
// of each window when the option is on at start, the way back to the desktop's colours, and the
// option in the settings file.
#include "forms/Clockstatus.h"
#include "forms/Eventlog.h"
#include "forms/ProgramForms.h"
#include "forms/Reaction.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "record/ProgramLog.h"
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/SettingsFile.h"
#include "toolkit/Graphics.h"
#include "toolkit/qt/TestDriver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// 2024-01-05 09:00:00 UTC.
constexpr std::int64_t Morning = 1'704'445'200;

std::string Hex(QRgb Pixel) {
  return QString::asprintf("#%02x%02x%02x", qRed(Pixel), qGreen(Pixel), qBlue(Pixel)).toStdString();
}

// The first pixel that breaks the night rule (no red above the ink's, no green or blue above the
// tint), as "#rrggbb at x,y", or "" when there is none.
std::string FirstBrightPixel(const QImage& Image) {
  const QImage Pixels = Image.convertToFormat(QImage::Format_RGB32);
  for (int Y = 0; Y < Pixels.height(); ++Y)
    for (int X = 0; X < Pixels.width(); ++X) {
      const QRgb Pixel = Pixels.pixel(X, Y);
      if (qRed(Pixel) > RedOf(NightInk) || qGreen(Pixel) > NightTint || qBlue(Pixel) > NightTint)
        return Hex(Pixel) + " at " + std::to_string(X) + "," + std::to_string(Y);
    }
  return "";
}

// A colour as the histogram counts it: no alpha.
constexpr QRgb Rgb(int Red, int Green, int Blue) {
  return qRgb(Red, Green, Blue) & 0xFFFFFF;
}

// How many pixels of each colour, to tell drawn text and lines from the background.
std::map<QRgb, int> Histogram(const QImage& Image) {
  const QImage Pixels = Image.convertToFormat(QImage::Format_RGB32);
  std::map<QRgb, int> Counts;
  for (int Y = 0; Y < Pixels.height(); ++Y)
    for (int X = 0; X < Pixels.width(); ++X)
      ++Counts[Pixels.pixel(X, Y) & 0xFFFFFF];
  return Counts;
}

struct TMappingRow {
  const char* Name;
  TColor Color;
  TColor Night;
};

class Mapping : public testing::TestWithParam<TMappingRow> {};

TEST_P(Mapping, GivesTheNightColour) {
  EXPECT_EQ(static_cast<std::uint32_t>(NightColor(GetParam().Color)),
            static_cast<std::uint32_t>(GetParam().Night));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, Mapping,
    testing::Values(TMappingRow{"BlackInkIsFullRed", clBlack, NightInk},
                    TMappingRow{"WhitePaperIsBlack", clWhite, RgbColor(0, 0, 0)},
                    TMappingRow{"LightGreyPaperIsBlack", RgbColor(0xEF, 0xEF, 0xEF),
                                RgbColor(0, 0, 0)},
                    TMappingRow{"NearBlackIsFullRed", RgbColor(0x10, 0x10, 0x10), NightInk},
                    TMappingRow{"GreenCaption", clGreen, RgbColor(0x91, 0, 0)},
                    TMappingRow{"RedCaption", clRed, RgbColor(0x90, 0, 0)},
                    TMappingRow{"BlueCaption", clBlue, RgbColor(0xBB, 0, 0)},
                    TMappingRow{"WindowBackground", clBtnFace, RgbColor(0, 0, 0)},
                    TMappingRow{"TextBoxBackground", clWindow, RgbColor(0, 0, 0)},
                    TMappingRow{"HintBackground", clInfoBk, RgbColor(0, 0, 0)},
                    TMappingRow{"WindowText", clWindowText, NightInk},
                    TMappingRow{"HintText", clInfoText, NightInk},
                    TMappingRow{"SelectionIsDarkRed", clHighlight, RgbColor(0x50, 0, 0)},
                    TMappingRow{"SelectedTextIsFullRed", clHighlightText, NightInk},
                    TMappingRow{"RaisedEdgeLight", clBtnHighlight, RgbColor(0x80, 0, 0)},
                    TMappingRow{"RaisedEdgeDark", clBtnShadow, RgbColor(0x40, 0, 0)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A selection a system control drew in the desktop's colours, blue paper and white ink, drawn
// again in the night's: its two colours and the blends between them, and nothing else.
struct TRecolorRow {
  const char* Name;
  TColor Pixel;
  TColor Night;
};

class SelectionRecolor : public testing::TestWithParam<TRecolorRow> {};

TEST_P(SelectionRecolor, TakesTheSelectionsColoursAndTheirBlends) {
  constexpr TColor Paper = RgbColor(0x30, 0x96, 0xFA);
  constexpr TColor Ink = RgbColor(0xFF, 0xFF, 0xFF);
  EXPECT_EQ(static_cast<std::uint32_t>(RecolorSelectionPixel(GetParam().Pixel, Paper, Ink,
                                                             RgbColor(0x50, 0, 0), NightInk)),
            static_cast<std::uint32_t>(GetParam().Night));
}

INSTANTIATE_TEST_SUITE_P(
    Pixels, SelectionRecolor,
    testing::Values(
        TRecolorRow{"PaperBecomesTheDarkRedBlock", RgbColor(0x30, 0x96, 0xFA),
                    RgbColor(0x50, 0, 0)},
        TRecolorRow{"InkBecomesFullRed", RgbColor(0xFF, 0xFF, 0xFF), NightInk},
        TRecolorRow{"HalfwayBlendStaysHalfway", RgbColor(0x98, 0xCB, 0xFC), RgbColor(0x88, 0, 0)},
        TRecolorRow{"NearThePaperWithinTheTolerance", RgbColor(0x33, 0x99, 0xF8),
                    RgbColor(0x52, 0, 0)},
        TRecolorRow{"NightTextOutsideTheSelectionStays", NightInk, NightInk},
        TRecolorRow{"BlackPaperOutsideTheSelectionStays", RgbColor(0, 0, 0), RgbColor(0, 0, 0)},
        TRecolorRow{"AColourOffTheBlendStays", RgbColor(0x30, 0x20, 0xFA),
                    RgbColor(0x30, 0x20, 0xFA)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Over a grid of the whole RGB cube: red only, never above the ink, and darker colours never
// lighter at night.
TEST(MappingOfEveryColour, IsRedOnlyWithinTheInkAndKeepsTheOrderOfDarkness) {
  for (int Red = 0; Red < 256; Red += 15)
    for (int Green = 0; Green < 256; Green += 15)
      for (int Blue = 0; Blue < 256; Blue += 15) {
        const TColor Color = RgbColor(std::uint8_t(Red), std::uint8_t(Green), std::uint8_t(Blue));
        const TColor Night = NightColor(Color);
        ASSERT_EQ(GreenOf(Night), 0);
        ASSERT_EQ(BlueOf(Night), 0);
        ASSERT_LE(RedOf(Night), RedOf(NightInk));
        const TColor Darker = RgbColor(std::uint8_t(Red * 3 / 4), std::uint8_t(Green * 3 / 4),
                                       std::uint8_t(Blue * 3 / 4));
        ASSERT_GE(RedOf(NightColor(Darker)), RedOf(Night)) << Hex(QRgb(Color));
      }
}

// A scene drawn light on dark keeps its dark parts dark: the night sky stays black and the star
// turns red, where a window's light paper would turn black and its ink red.
class SceneMapping : public testing::TestWithParam<TMappingRow> {};

TEST_P(SceneMapping, GivesTheNightColourByBrightness) {
  EXPECT_EQ(static_cast<std::uint32_t>(NightSceneColor(GetParam().Color)),
            static_cast<std::uint32_t>(GetParam().Night));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, SceneMapping,
    testing::Values(TMappingRow{"BlackSkyStaysBlack", clBlack, RgbColor(0, 0, 0)},
                    TMappingRow{"WhiteStarIsFullRed", clWhite, NightInk},
                    TMappingRow{"GreyLineIsDimmerRed", RgbColor(160, 160, 160),
                                RgbColor(0x78, 0, 0)},
                    TMappingRow{"SystemColoursByTheirRole", clBtnFace, RgbColor(0, 0, 0)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

void WriteSettings(const char* Text) {
  QDir().mkpath(QFileInfo(SettingsPath()).path());
  QFile File(SettingsPath());
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Text);
}

QByteArray SettingsText() {
  QFile File(SettingsPath());
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("no file");
}

constexpr const char* NightAtStart =
    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n[Options]\nNight Colours=1\n";

// The program's four windows, made as the program makes them.
class NightColours : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    App.Initialize();
  }
  void TearDown() override { SetColorScheme(TColorScheme::Normal); }

  void Create() {
    CreateProgramForms();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  }
  static QWidget& Main() { return WidgetOf(*Form1); }
  static QImage Shot(QWidget& Widget) { return Widget.grab().toImage(); }

  // Shows a window (the dialogs modeless here, as their pixels are the same), reads it back and
  // hides it again.
  static QImage ShotOf(TForm& Form) {
    QWidget& Widget = WidgetOf(Form);
    const bool Shown = Widget.isVisible();
    Widget.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Widget));
    const QImage Image = Shot(Widget);
    if (!Shown)
      Widget.hide();
    return Image;
  }

  TFakeInstants Clock{{Morning, 0}};
  TApplication App{"varnetto"};
};

TEST_F(NightColours, EveryWindowIsDeepRedOnBlack) {
  WriteSettings(NightAtStart);
  Create();
  ASSERT_EQ(ColorScheme(), TColorScheme::Night);
  EXPECT_TRUE(Form1->NightColours1->Checked());
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click(); // result lines and the log's rows to draw
  const std::vector<std::pair<const char*, TForm*>> Windows = {{"main window", Form1},
                                                               {"About", Aboutbox},
                                                               {"Instructions", Instructform},
                                                               {"Event Log", Eventlogform},
                                                               {"Clock Status", Clockstatusform},
                                                               {"Reaction Time", Reactionform}};
  for (const auto& [Name, Form] : Windows) {
    const QImage Image = ShotOf(*Form);
    EXPECT_EQ(FirstBrightPixel(Image), "") << Name;
    EXPECT_EQ(Image.pixel(Image.width() - 3, 1) & 0xFFFFFF, 0u) << Name << ": black background";
    const std::map<QRgb, int> Colours = Histogram(Image);
    EXPECT_GT(Colours.size(), 4u) << Name << ": text and edges drawn, in shades of red";
  }
}

// The trainer's field is a night sky: black, with the star between the series in red.
TEST_F(NightColours, TheTrainersSkyStaysDarkAndItsStarRed) {
  WriteSettings(NightAtStart);
  Create();
  const QImage Window = ShotOf(*Reactionform);
  QWidget& Field = WidgetOf(*Reactionform->PaintBox1);
  const QPoint Corner = Field.mapTo(Field.window(), QPoint(2, 2));
  const QPoint Middle = Field.mapTo(Field.window(), Field.rect().center());
  EXPECT_EQ(Hex(Window.pixel(Corner)), Hex(qRgb(0, 0, 0))) << "the sky";
  EXPECT_EQ(Hex(Window.pixel(Middle)), Hex(qRgb(RedOf(NightInk), 0, 0))) << "the star";
}

// The Instructions box with its text selected and the cursor in it: the selection, the
// anti-aliased text on it and the cursor (which Qt draws as the inverse of what lies beneath).
TEST_F(NightColours, SelectionAndTextCursorStayRed) {
  WriteSettings(NightAtStart);
  Create();
  QWidget& Dialog = WidgetOf(*Instructform);
  Dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
  auto& Box = static_cast<QPlainTextEdit&>(WidgetOf(*Instructform->Memo1));
  Dialog.activateWindow();
  Box.setFocus();
  QTRY_VERIFY(Box.hasFocus());
  Box.selectAll();
  QImage Image = Shot(Dialog);
  EXPECT_EQ(FirstBrightPixel(Image), "") << "selected";
  EXPECT_TRUE(Histogram(Image).count(Rgb(0x50, 0, 0)) == 1) << "the selection shows";
  Box.moveCursor(QTextCursor::Start);
  Image = Shot(Dialog);
  EXPECT_EQ(FirstBrightPixel(Image), "") << "cursor at the start";
  const QRect Cursor = Box.cursorRect().translated(Box.viewport()->mapTo(&Dialog, QPoint()));
  EXPECT_EQ(Image.pixel(Cursor.left(), Cursor.center().y()) & 0xFFFFFF, Rgb(RedOf(NightInk), 0, 0))
      << "the cursor is drawn in the text's colour";
}

// Selected text reads as the text around it: full red on a dark red block, in the Instructions
// box and in the Event Log's selected row alike. Within the first selected row, the block's red
// fills most of it and the text on it is brighter than the block (black text would be darker).
TEST_F(NightColours, SelectedTextIsFullRedOnDarkRed) {
  WriteSettings(NightAtStart);
  Create();
  Form1->SpeedButton1->Click(); // a row in the log's list
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(std::chrono::seconds(5)));
  auto& Box = static_cast<QPlainTextEdit&>(WidgetOf(*Instructform->Memo1));
  auto* Table = qobject_cast<QTableView*>(&WidgetOf(*Eventlogform->ListView1));
  ASSERT_NE(Table, nullptr);
  struct TSelection {
    const char* Name;
    TForm* Form;
    QAbstractScrollArea* Area;        // what draws the selection, in its viewport
    std::function<QRect()> SelectRow; // selects and gives the first selected row there
  };
  const TSelection Selections[] = {
      {"the Instructions box", Instructform, &Box,
       [&Box] {
         Box.selectAll();
         // The first line's text is wider than 200 pixels.
         const QRect Start = Box.cursorRect(QTextCursor(Box.document()));
         return QRect(Start.left() + 1, Start.top(), 200, Start.height());
       }},
      {"the Event Log's row", Eventlogform, Table, [Table] {
         EXPECT_TRUE(QTest::qWaitFor([Table] { return Table->model()->rowCount() > 0; }));
         Table->selectRow(0);
         const QModelIndex First = Table->model()->index(0, 0);
         const QModelIndex Last = Table->model()->index(0, Table->model()->columnCount() - 1);
         return Table->visualRect(First).united(Table->visualRect(Last));
       }}};
  for (const TSelection& Selection : Selections) {
    SCOPED_TRACE(Selection.Name);
    QWidget& Window = WidgetOf(*Selection.Form);
    Selection.Form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Window.activateWindow();
    Selection.Area->setFocus();
    QTRY_VERIFY(Selection.Area->hasFocus());
    const QRect Row = Selection.SelectRow().intersected(Selection.Area->viewport()->rect());
    const QImage Image = Shot(*Selection.Area->viewport()).copy(Row);
    ASSERT_FALSE(Row.isEmpty());
    const std::map<QRgb, int> Colours = Histogram(Image);
    const int Block = Colours.count(Rgb(0x50, 0, 0)) ? Colours.at(Rgb(0x50, 0, 0)) : 0;
    int Bright = 0; // the ink and its anti-aliased edges
    for (const auto& [Colour, Count] : Colours)
      Bright += qRed(Colour) >= 0xA0 ? Count : 0;
    EXPECT_GT(Block, Image.width() * Image.height() / 2) << "a dark red block";
    EXPECT_GT(Bright, 20) << "full red text on it";
    EXPECT_EQ(FirstBrightPixel(Image), "");
    Window.hide();
  }
}

TEST_F(NightColours, MenuHintAndErrorBoxToo) {
  WriteSettings(NightAtStart);
  Create();
  QMenu* Menu = nullptr;
  QImage MenuImage;
  QTimer Reader;
  QObject::connect(&Reader, &QTimer::timeout, [&] {
    if ((Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) && Menu->isVisible()) {
      Reader.stop();
      MenuImage = Menu->grab().toImage();
      Menu->close();
    }
  });
  Reader.start(5);
  Form1->PopupMenu1->Popup(Main().x(), Main().y());
  ASSERT_FALSE(MenuImage.isNull());
  EXPECT_EQ(FirstBrightPixel(MenuImage), "") << "menu";
  EXPECT_GT(Histogram(MenuImage).size(), 4u) << "menu entries drawn";

  QToolTip::showText(Main().mapToGlobal(QPoint(20, 20)), "Right Click for Menu", &Main());
  QWidget* Hint = nullptr;
  QTRY_VERIFY((Hint = [] {
    for (QWidget* Widget : QApplication::topLevelWidgets())
      if (Widget->inherits("QTipLabel") && Widget->isVisible())
        return Widget;
    return static_cast<QWidget*>(nullptr);
  }()));
  EXPECT_EQ(FirstBrightPixel(Shot(*Hint)), "") << "hint";
  QToolTip::hideText();

  QImage BoxImage;
  {
    const TErrorBoxProbe Probe(
        [&] { BoxImage = QApplication::activeModalWidget()->grab().toImage(); });
    Application->ShowException(std::runtime_error("Unable to write to Kelsbrook.INI"));
    ASSERT_EQ(Probe.Boxes().size(), 1u);
  }
  EXPECT_EQ(FirstBrightPixel(BoxImage), "") << "error box, its stop icon included";
  EXPECT_GT(Histogram(BoxImage).size(), 4u) << "text and icon drawn";
}

// With the option on at start, each window is in night colours when it first shows: the main
// window as it opens, the others when they are made (after the main window's creation), before
// anything of them could show.
TEST_F(NightColours, FirstFrameOfEveryWindow) {
  WriteSettings(NightAtStart);
  std::vector<std::string> Shown;
  class TFirstShow : public QObject {
  public:
    explicit TFirstShow(std::vector<std::string>& Shown) : FShown(Shown) {}
    bool eventFilter(QObject* Watched, QEvent* Event) override {
      auto* Widget = qobject_cast<QWidget*>(Watched);
      if (Event->type() == QEvent::Show && Widget && Widget->isWindow())
        FShown.push_back(Widget->objectName().toStdString() + " " +
                         FirstBrightPixel(Widget->grab().toImage()));
      return false;
    }

  private:
    std::vector<std::string>& FShown;
  } Watch(Shown);
  qApp->installEventFilter(&Watch);
  Create();
  Eventlogform->Show();
  qApp->removeEventFilter(&Watch);
  EXPECT_EQ(FirstBrightPixel(ShotOf(*Aboutbox)), "");
  EXPECT_EQ(Shown, (std::vector<std::string>{"Form1 ", "Eventlogform "}));
}

TEST_F(NightColours, SwitchingBackRestoresTheDesktopsColours) {
  Create();
  const QImage Before = Shot(Main());
  const QPalette PaletteBefore = QApplication::palette();
  Form1->NightColours1->Click();
  EXPECT_TRUE(Form1->NightColours1->Checked());
  EXPECT_EQ(FirstBrightPixel(Shot(Main())), "") << "switched on while shown";
  Form1->NightColours1->Click();
  EXPECT_FALSE(Form1->NightColours1->Checked());
  EXPECT_EQ(ColorScheme(), TColorScheme::Normal);
  EXPECT_EQ(QApplication::palette(), PaletteBefore);
  const QImage After = Shot(Main());
  EXPECT_EQ(After, Before) << "the same pixels as before the night";
  EXPECT_TRUE(Histogram(After).count(Rgb(0, 128, 0)) == 1) << "Start is green again";
}

struct TWrittenRow {
  const char* Name;
  const char* Before; // nullptr: no file
  int Switches;       // how often the user chooses "Night Colours"
  const char* After;
};

class NightColoursWritten : public NightColours, public testing::WithParamInterface<TWrittenRow> {};

TEST_P(NightColoursWritten, ThroughTheClosesOneWrite) {
  if (GetParam().Before)
    WriteSettings(GetParam().Before);
  Create();
  Form1->SetLeft(10);
  Form1->SetTop(20);
  for (int I = 0; I < GetParam().Switches; ++I)
    Form1->NightColours1->Click();
  Eventlogform->Hide();
  TCloseAction Action = caHide;
  Form1->FormClose(Form1, Action);
  const QByteArray Text = SettingsText();
  EXPECT_TRUE(Text.startsWith("[Form]\nLeft=10\nTop=20\nAlways on Top=1\n")) << Text.data();
  EXPECT_EQ(Text.mid(Text.indexOf("\n[Options]") + 1).toStdString(), GetParam().After);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, NightColoursWritten,
    testing::Values(
        TWrittenRow{"UntouchedFileStaysFourLines", nullptr, 0,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TWrittenRow{"SwitchedOn", nullptr, 1, "[Options]\nUniversal Time=0\nNight Colours=1\n"},
        TWrittenRow{"SwitchedOnAndOff", nullptr, 2,
                    "[Options]\nUniversal Time=0\nNight Colours=0\n"},
        TWrittenRow{"SwitchedOffFromTheFile", NightAtStart, 1,
                    "[Options]\nNight Colours=0\nUniversal Time=0\n"},
        TWrittenRow{"OnFromTheFileUntouched", NightAtStart, 0, "[Options]\nNight Colours=1\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
