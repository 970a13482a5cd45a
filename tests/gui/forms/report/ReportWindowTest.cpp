// The report window and the Observer window as the program builds them, offscreen: the report's
// boxes typed into as a user types, each filling its own line of the text while what the user
// typed into the text stays; the Observer window's boxes checked on OK, with an error box that
// names the field and leaves the window open with what was typed; the profile shown in the
// report, kept across showings, discarded by Cancel and Esc, and written as UTF-8 at the close.
#include "forms/Observer.h"
#include "forms/ProgramForms.h"
#include "forms/Report.h"
#include "forms/Timeunit.h"
#include "record/UtcInstant.h"
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/SettingsFile.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/qt/TestDriver.h"

#include <QComboBox>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

QByteArray SettingsText() {
  QFile File(SettingsPath());
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("no file");
}

// A D and an R read at 21:40:44.871 and 21:40:50.436 UTC on 2026-03-14, no equation applied.
TObservation Observation() {
  TObservation Result;
  for (const auto& [Code, Time] :
       {std::pair{TEventCode::D, "21:40:44.871"}, std::pair{TEventCode::R, "21:40:50.436"}}) {
    TReportEvent Event;
    Event.Code = Code;
    Event.Reading = IsoInstantMs("2026-03-14", Time).value();
    Event.Uncertainty.ClockMs = 4;
    Result.Events.push_back(Event);
  }
  Result.TimeSource = "computer clock synchronised";
  return Result;
}

class ReportWindow : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    App.Initialize();
    CreateProgramForms();
  }

  static QWidget& Report() { return WidgetOf(*Reportform); }
  static QWidget& Observer() { return WidgetOf(*Observerform); }
  template <class T> static T& Child(QWidget& Window, const char* Name) {
    T* Found = Window.findChild<T*>(QString::fromLatin1(Name));
    if (!Found)
      throw std::logic_error(std::string("no control ") + Name);
    return *Found;
  }
  // Typed as a user types: the box's text selected and deleted, then the text key by key, or,
  // beyond ASCII, as an input method hands over what was composed.
  static void Type(QWidget& Window, const char* Name, const QString& Text) {
    QLineEdit& Edit = Child<QLineEdit>(Window, Name);
    Edit.setFocus();
    Edit.selectAll();
    QTest::keyClick(&Edit, Qt::Key_Delete);
    const bool Ascii =
        std::all_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() < 0x80; });
    if (Ascii) {
      QTest::keyClicks(&Edit, Text);
      return;
    }
    QInputMethodEvent Composed;
    Composed.setCommitString(Text);
    QCoreApplication::sendEvent(&Edit, &Composed);
  }
  // A choice as the user makes it in the open list.
  static void Choose(QWidget& Window, const char* Name, int Index) {
    QComboBox& Box = Child<QComboBox>(Window, Name);
    Box.setCurrentIndex(Index);
    emit Box.activated(Index);
  }
  static void Click(QWidget& Window, const char* Name) {
    QTest::mouseClick(&Child<QPushButton>(Window, Name), Qt::LeftButton);
  }
  static std::string Text() {
    std::string Result;
    for (const std::string& Line : Reportform->Memo1->Lines())
      Result += Line + "\n";
    return Result;
  }
  static bool Has(const std::string& Line) {
    return Text().find("\n" + Line + "\n") != std::string::npos;
  }
  void OpenReport() {
    Reportform->ShowReport(Observation());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Report()));
  }
  void OpenObserver() {
    Click(Report(), "BitBtn4");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Observer()));
  }

  TFakeClock Clock{{2026, 3, 14, 22, 0, 0, 0}};
  TApplication App{"varnetto"};
};

TEST_F(ReportWindow, EachBoxFillsItsLineAndWhatWasTypedIntoTheTextStays) {
  OpenReport();
  EXPECT_EQ(Child<QLineEdit>(Report(), "Edit1").text(), "2026/03/14")
      << "the date of the first corrected time";
  EXPECT_EQ(Child<QComboBox>(Report(), "ComboBox1").currentText(), "positive");
  EXPECT_TRUE(Has("1 DATE: 2026/03/14"));
  EXPECT_TRUE(Has("  STAR:")) << "an empty field stays in the text, empty";

  // A line the observer writes into the text, and one taken out of it.
  std::vector<std::string> Lines = Reportform->Memo1->Lines();
  const auto After = std::find(Lines.begin(), Lines.end(), "  Time insertion: none");
  ASSERT_NE(After, Lines.end());
  Lines.insert(After + 1, "  Clouds from the west after the event.");
  std::erase(Lines, std::string("  Wind:"));
  Reportform->Memo1->SetLines(Lines);

  Type(Report(), "Edit2", "TYC 5815-00341-1");
  Type(Report(), "Edit3", "(4179) Toutatis");
  Type(Report(), "Edit6", "calm");
  Type(Report(), "Edit7", "−3 °C");
  Type(Report(), "Edit12", "Timed at the eyepiece.");
  Choose(Report(), "ComboBox1", 2);
  Choose(Report(), "ComboBox2", 2);
  EXPECT_TRUE(Has("  STAR: TYC 5815-00341-1"));
  EXPECT_TRUE(Has("  ASTEROID: (4179) Toutatis"));
  EXPECT_TRUE(Has("  EVENT REPORTED: UNCERTAIN"));
  EXPECT_TRUE(Has("  Object visible: no"));
  EXPECT_TRUE(Has("  Temperature: −3 °C")) << "UTF-8 as typed";
  EXPECT_TRUE(Has("  Clouds from the west after the event.")) << Text();
  EXPECT_TRUE(Has("  Object visible: no\n  Wind: calm")) << "the line taken out comes back\n"
                                                         << Text();
  EXPECT_TRUE(Text().ends_with("ADDITIONAL COMMENTS\n  Timed at the eyepiece.\n")) << Text();

  // Emptied, the box leaves its line empty; the date emptied too.
  Type(Report(), "Edit2", "");
  Type(Report(), "Edit1", "");
  EXPECT_TRUE(Has("  STAR:"));
  EXPECT_TRUE(Has("1 DATE:"));
  EXPECT_TRUE(Has("  ASTEROID: (4179) Toutatis")) << "the other boxes' lines stay";

  // Copy takes the text as it stands.
  Click(Report(), "BitBtn1");
  EXPECT_EQ(Clipboard()->AsText(), Text());

  // A new report starts from the defaults again.
  OpenReport();
  EXPECT_EQ(Child<QLineEdit>(Report(), "Edit1").text(), "2026/03/14");
  EXPECT_EQ(Child<QLineEdit>(Report(), "Edit3").text(), "");
  EXPECT_TRUE(Has("  ASTEROID:"));
}

TEST_F(ReportWindow, TheObserverIsCheckedOnOkKeptShownInTheReportAndWrittenAtTheClose) {
  OpenReport();
  OpenObserver();
  EXPECT_TRUE(Child<QLineEdit>(Observer(), "Edit1").text().isEmpty());
  EXPECT_EQ(Child<QLineEdit>(Observer(), "Edit13").text(), "WGS84");
  Type(Observer(), "Edit1", "Zoë Ångström-Nakamura");
  Type(Observer(), "Edit2", "ZAN");
  Type(Observer(), "Edit3", "zoe@obs.invalid");
  Type(Observer(), "Edit5", "Évora");
  Choose(Observer(), "ComboBox1", 1);
  Type(Observer(), "Edit6", "7");
  Type(Observer(), "Edit7", "54");
  Type(Observer(), "Edit8", "31,2");
  Type(Observer(), "Edit9", "38");
  Type(Observer(), "Edit10", "61"); // out of range
  Type(Observer(), "Edit11", "8.9");
  Type(Observer(), "Edit12", "301");
  Choose(Observer(), "ComboBox3", 1);
  Type(Observer(), "Edit16", "20 cm");

  {
    TErrorBoxProbe Probe;
    Click(Observer(), "BitBtn1");
    QTRY_COMPARE(Probe.Boxes().size(), 1u);
    EXPECT_EQ(Probe.Boxes()[0].Text, "Latitude: the minutes are a whole number from 0 to 59.");
  }
  EXPECT_TRUE(Observer().isVisible()) << "the window stays open";
  EXPECT_EQ(Child<QLineEdit>(Observer(), "Edit1").text(), "Zoë Ångström-Nakamura")
      << "with what was typed";
  EXPECT_TRUE(Has("  Name:")) << "nothing kept yet";

  Type(Observer(), "Edit10", "34");
  Click(Observer(), "BitBtn1");
  EXPECT_FALSE(Observer().isVisible());
  EXPECT_EQ(Observerform->Profile().Longitude, "W 07 54 31.2");
  EXPECT_TRUE(Has("  Name: Zoë Ångström-Nakamura")) << Text();
  EXPECT_TRUE(Has("  Longitude: W 07 54 31.2 (WGS84)"));
  EXPECT_TRUE(Has("  Latitude: N 38 34 08.9 (WGS84)"));
  EXPECT_TRUE(Has("  Altitude: 301 m (MSL)"));
  EXPECT_TRUE(Has("  Station: double"));
  EXPECT_TRUE(Has("  Aperture: 20 cm"));

  // Cancel and Esc leave the profile as kept; the next showing shows it.
  OpenObserver();
  Type(Observer(), "Edit1", "Someone Else");
  Click(Observer(), "BitBtn2");
  OpenObserver();
  Type(Observer(), "Edit2", "XX");
  QTest::keyClick(&Observer(), Qt::Key_Escape);
  EXPECT_FALSE(Observer().isVisible());
  OpenObserver();
  EXPECT_EQ(Child<QLineEdit>(Observer(), "Edit1").text(), "Zoë Ångström-Nakamura");
  EXPECT_EQ(Child<QLineEdit>(Observer(), "Edit2").text(), "ZAN");
  EXPECT_EQ(Child<QComboBox>(Observer(), "ComboBox1").currentText(), "W");
  EXPECT_EQ(Child<QLineEdit>(Observer(), "Edit8").text(), "31.2");
  Click(Observer(), "BitBtn2");

  // A new report has the profile from the start.
  OpenReport();
  EXPECT_TRUE(Has("  Abbr: ZAN"));

  Form1->Close();
  const QByteArray Settings = SettingsText();
  EXPECT_NE(Settings.indexOf("[Observer]\nName=Zoë Ångström-Nakamura\nAbbreviation=ZAN\n"), -1)
      << Settings.toStdString();
  EXPECT_NE(Settings.indexOf("\nLongitude=W 07 54 31.2\nLatitude=N 38 34 08.9\nAltitude=301\n"), -1)
      << Settings.toStdString();
}

// Enter, on either keyboard, in a one-line box is OK: the profile is kept and the window closes;
// Esc still closes it and keeps nothing.
TEST_F(ReportWindow, EnterInABoxIsOkAndEscStillCloses) {
  struct TPress {
    const char* Box;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Typed;
    const char* Kept;
  };
  const std::vector<TPress> Presses{{"Edit1", Qt::Key_Return, Qt::NoModifier, "Ann", "Ann"},
                                    {"Edit2", Qt::Key_Enter, Qt::KeypadModifier, "AB", "AB"},
                                    {"Edit2", Qt::Key_Escape, Qt::NoModifier, "XX", "AB"}};
  OpenReport();
  for (const TPress& Press : Presses) {
    SCOPED_TRACE(Press.Typed);
    OpenObserver();
    Type(Observer(), Press.Box, Press.Typed);
    QTest::keyClick(&Child<QLineEdit>(Observer(), Press.Box), Press.Key, Press.Modifiers);
    EXPECT_FALSE(Observer().isVisible());
    EXPECT_EQ(std::string(Press.Box) == "Edit1" ? Observerform->Profile().Name
                                                : Observerform->Profile().Abbreviation,
              Press.Kept);
  }
}

TEST_F(ReportWindow, AnUntouchedProfileLeavesTheSettingsFileItsFourLines) {
  OpenReport();
  OpenObserver();
  Click(Observer(), "BitBtn2");
  OpenObserver();
  Click(Observer(), "BitBtn1"); // OK with nothing changed
  EXPECT_FALSE(Observer().isVisible());
  Form1->Close();
  EXPECT_EQ(SettingsText().indexOf("[Observer]"), -1) << SettingsText().toStdString();
}

} // namespace
