// Reading tones, offscreen, with a sound output that keeps what it is given: the menu item and
// its setting in the file, one tone per reading at the pitch of its kind once the item is on, and
// the item greyed with its caption saying so when there is no sound service.
#include "forms/Timeunit.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/FakeSound.h"
#include "tests/gui/support/SettingsFile.h"
#include "toolkit/qt/TestDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 2024-01-05 09:00:00 UTC.
constexpr std::int64_t Morning = 1'704'445'200;

std::string SettingsText() {
  QFile File(SettingsPath());
  return File.open(QIODevice::ReadOnly) ? File.readAll().toStdString() : "no file";
}

class ReadingTones : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    StartTime.reset();
    StopTime.reset();
    StartCount = 0;
    App.Initialize();
  }
  void TearDown() override { SetProgramSound(std::make_unique<TFakeSound>()); }

  // The program's sound in State; the file holds Settings before the window is made (nullptr:
  // no file).
  TFakeSound& Create(TSoundState State, const char* Settings = nullptr) {
    auto Owned = std::make_unique<TFakeSound>(State);
    TFakeSound& Sound = *Owned;
    SetProgramSound(std::move(Owned));
    if (Settings) {
      QDir().mkpath(QFileInfo(SettingsPath()).path());
      QFile File(SettingsPath());
      EXPECT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
      File.write(Settings);
    }
    App.CreateForm(Form1);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Form1)));
    return Sound;
  }
  static void Close() {
    TCloseAction Action = caHide;
    Form1->FormClose(Form1, Action);
  }
  static std::vector<double> PlayedPitches(const TFakeSound& Sound) {
    std::vector<double> Pitches;
    for (const TTone& Tone : Sound.Played)
      Pitches.push_back(Tone.Frequency);
    return Pitches;
  }

  TApplication App{"varnetto"};
  TFakeInstants Clock{{Morning, 0}};
};

struct TFileRow {
  const char* Name;
  const char* Before; // the file before the run; nullptr: none
  bool On;            // the item as the run starts
};

class ReadingTonesFromTheFile : public ReadingTones,
                                public testing::WithParamInterface<TFileRow> {};

// Read as the keys of [Options] are: a number other than 0 is on, anything else falls back on off.
TEST_P(ReadingTonesFromTheFile, SetsTheItem) {
  Create(TSoundState::Ready, GetParam().Before);
  EXPECT_EQ(Form1->ReadingTones1->Checked(), GetParam().On);
  EXPECT_TRUE(Form1->ReadingTones1->Enabled());
  EXPECT_EQ(Form1->ReadingTones1->Caption(), "Reading Tones");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadingTonesFromTheFile,
    testing::Values(TFileRow{"NoFile", nullptr, false},
                    TFileRow{"NoSection", "[Options]\nNight Colours=1\n", false},
                    TFileRow{"On", "[Sound]\nReading Tones=1\n", true},
                    TFileRow{"Off", "[Sound]\nReading Tones=0\n", false},
                    TFileRow{"NotANumber", "[Sound]\nReading Tones=yes\n", false},
                    TFileRow{"OtherNumber", "[Sound]\nReading Tones=2\n", true},
                    TFileRow{"OtherSection", "[Options]\nReading Tones=1\n", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TWrittenRow {
  const char* Name;
  int Switches;       // how often the observer chooses "Reading Tones"
  const char* Before; // the file before the run; nullptr: none
  const char* After;
};

class ReadingTonesWritten : public ReadingTones, public testing::WithParamInterface<TWrittenRow> {};

// In the close's one change of the file, and only once the observer changed the item.
TEST_P(ReadingTonesWritten, OnlyOnceTheObserverChangedIt) {
  const TWrittenRow& Row = GetParam();
  Create(TSoundState::Ready, Row.Before);
  Form1->SetLeft(10);
  Form1->SetTop(20);
  for (int I = 0; I < Row.Switches; ++I)
    Form1->ReadingTones1->Click();
  Close();
  EXPECT_EQ(SettingsText(), Row.After);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadingTonesWritten,
    testing::Values(
        TWrittenRow{"NeverChanged", 0, nullptr, "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TWrittenRow{"SwitchedOn", 1, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n[Sound]\nReading Tones=1\n"},
        TWrittenRow{"SwitchedOnAndOff", 2, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n[Sound]\nReading Tones=0\n"},
        TWrittenRow{"SwitchedOffFromTheFile", 1, "[Sound]\nReading Tones=1\n",
                    "[Sound]\nReading Tones=0\n\n[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TWrittenRow{"UnchangedKeepsTheFile", 0, "[Sound]\nReading Tones=yes\n",
                    "[Sound]\nReading Tones=yes\n\n[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// One tone per reading, after it: Start's pitch above Stop's; none while the item is off.
TEST_F(ReadingTones, OneToneForEachReadingAtItsKindsPitchOnceSwitchedOn) {
  TFakeSound& Sound = Create(TSoundState::Ready);
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_TRUE(Sound.Played.empty()) << "off until the observer switches it on";
  Form1->ReadingTones1->Click();
  Form1->SpeedButton1->Click();
  EXPECT_EQ(StartCount, 2) << "the reading is taken as before";
  Form1->SpeedButton2->Click();
  Form1->SpeedButton2->Click();
  ASSERT_EQ(Sound.Played.size(), 3u);
  const std::vector<double> Pitches = PlayedPitches(Sound);
  EXPECT_GT(Pitches[0], Pitches[1]);
  EXPECT_EQ(Pitches[1], Pitches[2]);
  for (const TTone& Tone : Sound.Played) {
    EXPECT_GE(Tone.Length.count(), 30) << "long enough to hear";
    EXPECT_LE(Tone.Length.count(), 200) << "short enough not to run into the next reading";
  }
  Form1->ReadingTones1->Click();
  Form1->SpeedButton1->Click();
  EXPECT_EQ(Sound.Played.size(), 3u) << "switched off again";
}

// Without a service the item is greyed and says so; it keeps the observer's choice, which the
// file keeps, and the readings go on as before, silent.
TEST_F(ReadingTones, WithoutASoundServiceTheItemIsGreyedAndNothingElseChanges) {
  TFakeSound& Sound = Create(TSoundState::Unavailable, "[Sound]\nReading Tones=1\n");
  EXPECT_FALSE(Form1->ReadingTones1->Enabled());
  EXPECT_EQ(Form1->ReadingTones1->Caption(), "Reading Tones (no sound)");
  EXPECT_TRUE(Form1->ReadingTones1->Checked());
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_EQ(StartCount, 1);
  EXPECT_FALSE(Form1->Label7->Caption().empty());
  EXPECT_TRUE(Sound.Played.empty());
  Close();
  EXPECT_EQ(SettingsText(),
            "[Sound]\nReading Tones=1\n\n[Form]\nLeft=" + std::to_string(Form1->Left()) +
                "\nTop=" + std::to_string(Form1->Top()) + "\nAlways on Top=1\n");
}

// A service still connecting counts as there: the item is not greyed for the first moment of a
// start that then finds the service.
TEST_F(ReadingTones, AServiceStillConnectingLeavesTheItemAsItIs) {
  TFakeSound& Sound = Create(TSoundState::Connecting, "[Sound]\nReading Tones=1\n");
  EXPECT_TRUE(Form1->ReadingTones1->Enabled());
  EXPECT_EQ(Form1->ReadingTones1->Caption(), "Reading Tones");
  Form1->SpeedButton1->Click();
  EXPECT_EQ(Sound.Played.size(), 1u) << "queued for when it answers";
}

} // namespace
