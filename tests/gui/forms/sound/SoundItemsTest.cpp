// The sound items, offscreen, with a sound output and a speech output that keep what they are
// given: the three menu items and their settings in the file, one tone per reading at the pitch of
// its kind, the second beeps switched on and off, the elapsed time spoken after a Stop, and the
// items greyed with their captions saying so when there is no sound or speech service.
#include "forms/Timeunit.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/FakeSound.h"
#include "tests/gui/support/FakeSpeech.h"
#include "tests/gui/support/SettingsFile.h"
#include "toolkit/qt/TestDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// 2024-01-05 09:00:00 UTC.
constexpr std::int64_t Morning = 1'704'445'200;

std::string SettingsText() {
  QFile File(SettingsPath());
  return File.open(QIODevice::ReadOnly) ? File.readAll().toStdString() : "no file";
}

class SoundItems : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    StartTime.reset();
    StopTime.reset();
    StartCount = 0;
    App.Initialize();
  }
  void TearDown() override {
    SetProgramSound(std::make_unique<TFakeSound>());
    SetProgramSpeech(std::make_unique<TFakeSpeech>());
  }

  // The program's sound in State and its speech in SpeechState; the file holds Settings before
  // the window is made (nullptr: no file).
  TFakeSound& Create(TSoundState State, const char* Settings = nullptr,
                     TSoundState SpeechState = TSoundState::Ready) {
    auto Owned = std::make_unique<TFakeSound>(State);
    TFakeSound& Sound = *Owned;
    SetProgramSound(std::move(Owned));
    auto OwnedSpeech = std::make_unique<TFakeSpeech>(SpeechState);
    Speech = OwnedSpeech.get();
    SetProgramSpeech(std::move(OwnedSpeech));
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
  TFakeSpeech* Speech = nullptr;
};

// The three items, each with its key in [Sound].
struct TItem {
  const char* Key;
  const char* RowName;
  TMenuItem* TForm1::*Field;
};
constexpr TItem ItemOf[] = {{"Reading Tones", "ReadingTones", &TForm1::ReadingTones1},
                            {"Second Beeps", "SecondBeeps", &TForm1::SecondBeeps1},
                            {"Spoken Results", "SpokenResults", &TForm1::SpokenResults1}};

struct TFileRow {
  const char* Name;
  const char* Value; // the item's own key holds this; nullptr: the file is Other
  const char* Other; // nullptr with Value nullptr: no file
  bool On;           // the item as the run starts
};

class SoundItemFromTheFile : public SoundItems,
                             public testing::WithParamInterface<std::tuple<std::size_t, TFileRow>> {
};

// Read as the keys of [Options] are: a number other than 0 is on, anything else falls back on
// off; each item by its own key.
TEST_P(SoundItemFromTheFile, SetsTheItem) {
  const TItem& Item = ItemOf[std::get<0>(GetParam())];
  const TFileRow& Row = std::get<1>(GetParam());
  const std::string File = Row.Value ? "[Sound]\n" + std::string(Item.Key) + "=" + Row.Value + "\n"
                                     : std::string(Row.Other ? Row.Other : "");
  const TFakeSound& Sound = Create(TSoundState::Ready, File.empty() ? nullptr : File.c_str());
  const TMenuItem& Shown = *(Form1->*Item.Field);
  EXPECT_EQ(Shown.Checked(), Row.On);
  EXPECT_TRUE(Shown.Enabled());
  EXPECT_EQ(Shown.Caption(), Item.Key);
  for (const TItem& Other : ItemOf) {
    if (&Other != &Item) {
      EXPECT_FALSE((Form1->*Other.Field)->Checked()) << Other.Key;
    }
  }
  EXPECT_EQ(Sound.Beeps, Item.Field == &TForm1::SecondBeeps1 && Row.On);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SoundItemFromTheFile,
    testing::Combine(
        testing::Values(std::size_t{0}, std::size_t{1}, std::size_t{2}),
        testing::Values(TFileRow{"NoFile", nullptr, nullptr, false},
                        TFileRow{"NoSection", nullptr, "[Options]\nNight Colours=1\n", false},
                        TFileRow{"On", "1", nullptr, true}, TFileRow{"Off", "0", nullptr, false},
                        TFileRow{"NotANumber", "yes", nullptr, false},
                        TFileRow{"OtherNumber", "2", nullptr, true},
                        TFileRow{"OtherSection", nullptr,
                                 "[Options]\nReading Tones=1\nSecond Beeps=1\nSpoken Results=1\n",
                                 false})),
    [](const auto& Info) {
      return std::string(ItemOf[std::get<0>(Info.param)].RowName) + std::get<1>(Info.param).Name;
    });

struct TWrittenRow {
  const char* Name;
  std::size_t Item;   // the one the observer chooses
  int Switches;       // how often
  const char* Before; // the file before the run; nullptr: none
  const char* After;
};

class SoundItemsWritten : public SoundItems, public testing::WithParamInterface<TWrittenRow> {};

// In the close's one change of the file, all three keys together, and only once the observer
// changed an item.
TEST_P(SoundItemsWritten, OnlyOnceTheObserverChangedOne) {
  const TWrittenRow& Row = GetParam();
  Create(TSoundState::Ready, Row.Before);
  Form1->SetLeft(10);
  Form1->SetTop(20);
  for (int I = 0; I < Row.Switches; ++I)
    (Form1->*ItemOf[Row.Item].Field)->Click();
  Close();
  EXPECT_EQ(SettingsText(), Row.After);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SoundItemsWritten,
    testing::Values(
        TWrittenRow{"NeverChanged", 0, 0, nullptr, "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TWrittenRow{"TonesSwitchedOn", 0, 1, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n"
                    "[Sound]\nReading Tones=1\nSecond Beeps=0\nSpoken Results=0\n"},
        TWrittenRow{"TonesSwitchedOnAndOff", 0, 2, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n"
                    "[Sound]\nReading Tones=0\nSecond Beeps=0\nSpoken Results=0\n"},
        TWrittenRow{"TonesSwitchedOffFromTheFile", 0, 1, "[Sound]\nReading Tones=1\n",
                    "[Sound]\nReading Tones=0\nSecond Beeps=0\nSpoken Results=0\n\n"
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TWrittenRow{"BeepsSwitchedOn", 1, 1, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n"
                    "[Sound]\nReading Tones=0\nSecond Beeps=1\nSpoken Results=0\n"},
        TWrittenRow{"SpeechSwitchedOnBesideTonesFromTheFile", 2, 1,
                    "[Sound]\nReading Tones=1\nSecond Beeps=0\n",
                    "[Sound]\nReading Tones=1\nSecond Beeps=0\nSpoken Results=1\n\n"
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TWrittenRow{"UnchangedKeepsTheFile", 0, 0, "[Sound]\nReading Tones=yes\nSecond Beeps=1\n",
                    "[Sound]\nReading Tones=yes\nSecond Beeps=1\n\n"
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// One tone per reading, after it: Start's pitch above Stop's; none while the item is off.
TEST_F(SoundItems, OneToneForEachReadingAtItsKindsPitchOnceSwitchedOn) {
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

// Without a service the items are greyed and say so; they keep the observer's choice, which the
// file keeps, and the readings go on as before, silent, with nothing spoken and no speech service
// asked.
TEST_F(SoundItems, WithoutASoundServiceTheItemsAreGreyedAndNothingElseChanges) {
  const char* File = "[Sound]\nReading Tones=1\nSecond Beeps=1\nSpoken Results=1\n";
  TFakeSound& Sound = Create(TSoundState::Unavailable, File);
  for (const TItem& Item : ItemOf) {
    const TMenuItem& Shown = *(Form1->*Item.Field);
    EXPECT_FALSE(Shown.Enabled()) << Item.Key;
    EXPECT_EQ(Shown.Caption(), std::string(Item.Key) + " (no sound)");
    EXPECT_TRUE(Shown.Checked()) << Item.Key;
  }
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_EQ(StartCount, 1);
  EXPECT_FALSE(Form1->Label7->Caption().empty());
  EXPECT_TRUE(Sound.Played.empty());
  EXPECT_TRUE(Speech->Said.empty());
  EXPECT_EQ(Speech->Asked, 0);
  Close();
  EXPECT_EQ(SettingsText(), std::string(File) + "\n[Form]\nLeft=" + std::to_string(Form1->Left()) +
                                "\nTop=" + std::to_string(Form1->Top()) + "\nAlways on Top=1\n");
}

// A service still connecting counts as there: the item is not greyed for the first moment of a
// start that then finds the service.
TEST_F(SoundItems, AServiceStillConnectingLeavesTheItemsAsTheyAre) {
  TFakeSound& Sound =
      Create(TSoundState::Connecting, "[Sound]\nReading Tones=1\n", TSoundState::Connecting);
  for (const TItem& Item : ItemOf) {
    EXPECT_TRUE((Form1->*Item.Field)->Enabled()) << Item.Key;
    EXPECT_EQ((Form1->*Item.Field)->Caption(), Item.Key);
  }
  Form1->SpeedButton1->Click();
  EXPECT_EQ(Sound.Played.size(), 1u) << "queued for when it answers";
}

// The output is told at once, both ways; the readings go on as before.
TEST_F(SoundItems, SecondBeepsFollowTheItem) {
  const TFakeSound& Sound = Create(TSoundState::Ready);
  EXPECT_FALSE(Sound.Beeps) << "off until the observer switches them on";
  Form1->SecondBeeps1->Click();
  EXPECT_TRUE(Form1->SecondBeeps1->Checked());
  EXPECT_TRUE(Sound.Beeps);
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_EQ(StartCount, 1);
  EXPECT_TRUE(Sound.Played.empty()) << "beeps are no reading tones";
  Form1->SecondBeeps1->Click();
  EXPECT_FALSE(Sound.Beeps);
}

struct TSpokenRow {
  const char* Name;
  std::int64_t Seconds; // from Start to Stop
  int Millisecond;
  const char* Said;
};

class SpokenResults : public SoundItems, public testing::WithParamInterface<TSpokenRow> {};

// The units from the largest that is not zero, each named, one or many.
TEST_P(SpokenResults, SayTheElapsedTimeAfterTheStop) {
  Create(TSoundState::Ready, "[Sound]\nSpoken Results=1\n");
  Form1->SpeedButton1->Click();
  EXPECT_TRUE(Speech->Said.empty()) << "a Start has no result";
  Clock.Set({Morning + GetParam().Seconds, GetParam().Millisecond});
  Form1->SpeedButton2->Click();
  ASSERT_EQ(Speech->Said, std::vector<std::string>{GetParam().Said});
  EXPECT_FALSE(Form1->Label7->Caption().empty()) << "shown before it is spoken";
}

INSTANTIATE_TEST_SUITE_P(
    Elapsed, SpokenResults,
    testing::Values(
        TSpokenRow{"Nothing", 0, 0, "Elapsed time 0.000 seconds"},
        TSpokenRow{"Seconds", 5, 250, "Elapsed time 5.250 seconds"},
        TSpokenRow{"OneSecond", 1, 0, "Elapsed time 1.000 seconds"},
        TSpokenRow{"OneMinute", 65, 7, "Elapsed time 1 minute 5.007 seconds"},
        TSpokenRow{"Minutes", 599, 999, "Elapsed time 9 minutes 59.999 seconds"},
        TSpokenRow{"OneHourNoMinutes", 3600, 0, "Elapsed time 1 hour 0 minutes 0.000 seconds"},
        TSpokenRow{"Hours", 2 * 3600 + 60 + 1, 500, "Elapsed time 2 hours 1 minute 1.500 seconds"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The speech service is asked only once the item is on: a program that never speaks starts none.
TEST_F(SoundItems, SpokenResultsSpeakOnlyOnceSwitchedOn) {
  Create(TSoundState::Ready);
  Form1->Timer1Timer(Form1->Timer1);
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_TRUE(Speech->Said.empty());
  EXPECT_EQ(Speech->Asked, 0);
  Form1->SpokenResults1->Click();
  EXPECT_GT(Speech->Asked, 0);
  Form1->SpeedButton2->Click();
  EXPECT_EQ(Speech->Said.size(), 1u);
  Form1->SpokenResults1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_EQ(Speech->Said.size(), 1u) << "switched off again";
}

// Sound without speech: only the spoken results are greyed, saying why; the tones still play.
TEST_F(SoundItems, WithoutASpeechServiceOnlySpokenResultsAreGreyed) {
  const TFakeSound& Sound = Create(
      TSoundState::Ready, "[Sound]\nReading Tones=1\nSpoken Results=1\n", TSoundState::Unavailable);
  EXPECT_FALSE(Form1->SpokenResults1->Enabled());
  EXPECT_EQ(Form1->SpokenResults1->Caption(), "Spoken Results (no speech)");
  EXPECT_TRUE(Form1->SpokenResults1->Checked());
  EXPECT_TRUE(Form1->ReadingTones1->Enabled());
  EXPECT_TRUE(Form1->SecondBeeps1->Enabled());
  Form1->SpeedButton1->Click();
  Form1->SpeedButton2->Click();
  EXPECT_EQ(Sound.Played.size(), 2u);
  EXPECT_TRUE(Speech->Said.empty());
}

} // namespace
