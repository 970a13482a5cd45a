#pragma once
// The main window: the live clock, Start and Stop, and the three result lines.
#include "platform/Tone.h"
#include "time/Reading.h"
#include "time/TimeValue.h"
#include "toolkit/Buttons.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/GlobalKey.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

template <class TF> struct TFormDescription;
class TReactionform;

// The sound items' captions; without a sound service, or a speech service for the spoken results,
// they say so after them.
inline constexpr const char* ReadingTonesCaption = "Reading Tones";
inline constexpr const char* SecondBeepsCaption = "Second Beeps";
inline constexpr const char* SpokenResultsCaption = "Spoken Results";
inline constexpr const char* NoSoundSuffix = " (no sound)";
inline constexpr const char* NoSpeechSuffix = " (no speech)";

class TForm1 : public TForm {
public:
  TForm1();

  TPanel* Panel1 = nullptr;
  TLabel* Label1 = nullptr; // time of day
  TLabel* Label2 = nullptr; // date
  TTimer* Timer1 = nullptr;
  TSpeedButton* SpeedButton1 = nullptr; // Start
  TSpeedButton* SpeedButton2 = nullptr; // Stop
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr; // start line
  TLabel* Label6 = nullptr; // stop line
  TLabel* Label7 = nullptr; // elapsed line
  TBevel* Bevel1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* About1 = nullptr;
  TMenuItem* Instructions1 = nullptr;
  TMenuItem* Topset = nullptr;         // "Stay on Top"
  TMenuItem* N1 = nullptr;             // the separator before the observer's entries
  TMenuItem* UniversalTime1 = nullptr; // "Universal Time (UTC)"
  TMenuItem* CopyResults1 = nullptr;   // "Copy Results"
  TMenuItem* EventLog1 = nullptr;      // "Event Log..."
  TMenuItem* ClockStatus1 = nullptr;   // "Clock Status..."
  TMenuItem* ReactionTime1 = nullptr;  // "Reaction Time..."
  TMark* Mark1 = nullptr;              // the clock's synchronisation at a glance
  TMark* Mark2 = nullptr;              // shown while the event log cannot be written
  TMark* Mark3 = nullptr;              // the current measurement was stepped, above Mark1
  TMenuItem* NightColours1 = nullptr;  // "Night Colours"
  TMenuItem* ReadingKeys1 = nullptr;   // "Reading Keys..."
  TMark* Mark4 = nullptr;              // reading keys armed, in the clock's panel
  TMenuItem* ReadingTones1 = nullptr;  // "Reading Tones"
  TMenuItem* SecondBeeps1 = nullptr;   // "Second Beeps"
  TMenuItem* SpokenResults1 = nullptr; // "Spoken Results"
  TMenuItem* Observer1 = nullptr;      // "Observer..."

  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void About1Click(TObject* Sender);
  void Instructions1Click(TObject* Sender);
  void TopsetClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void UniversalTime1Click(TObject* Sender);
  void CopyResults1Click(TObject* Sender);
  void EventLog1Click(TObject* Sender);
  void ClockStatus1Click(TObject* Sender);
  void ReactionTime1Click(TObject* Sender);
  void NightColours1Click(TObject* Sender);
  void ReadingKeys1Click(TObject* Sender);
  void ReadingKeyPress(TObject* Sender);

  // The keys that take readings while another program has the focus; none: off.
  const std::optional<TShortCut>& StartKey() const { return FStartKey; }
  const std::optional<TShortCut>& StopKey() const { return FStopKey; }
  // Arms the keys (one for both when they are equal) in place of those armed now. A key the
  // system refuses raises its reason, and then no key is armed.
  void SetReadingKeys(std::optional<TShortCut> Start, std::optional<TShortCut> Stop);
  // The keys armed now: none, one (for both, or for one of Start and Stop) or two.
  std::vector<TShortCut> ArmedReadingKeys() const;
  void ReadingTones1Click(TObject* Sender);
  void SecondBeeps1Click(TObject* Sender);
  void SpokenResults1Click(TObject* Sender);
  void Observer1Click(TObject* Sender);

  // The form description (Timeunit.dfm.cpp).
  static const TFormDescription<TForm1>& Description();

private:
  // A Start or Stop read now, at the instant of the input event being handled, taken by Device
  // (record/InputDevice.h).
  void Start(const std::string& Device);
  void Stop(const std::string& Device);
  void LendReadingKeys(TReactionform* Trainer);
  TimeValue Shown(const TTimeReading& Reading) const;
  void ShowScale();
  void ShowResultReadings();
  void ShowLogState();
  void ShowClockState();
  void ArmClock();
  void ShowColorScheme();
  void ShowSoundState();
  void PlayReadingTone(const TTone& Tone);
  void SpeakResult(TimeValue Elapsed);

  void ArmReadingKeys(const std::optional<TShortCut>& Start, const std::optional<TShortCut>& Stop);
  void ShowReadingKeys();

  bool FOptionsChanged = false; // by the user, in this run
  std::optional<TShortCut> FStartKey;
  std::optional<TShortCut> FStopKey;
  std::unique_ptr<TGlobalKey> FStartGrab;
  std::unique_ptr<TGlobalKey> FStopGrab; // none when one key takes both
  bool FReadingKeysChanged = false;      // by the user, in this run
  bool FLastReadingWasStart = false;     // the run's last reading, by key or mouse
  bool FSoundChanged = false;            // the same for the sound options
  bool FSpeechAsked = false;             // the speech service was opened in this run
};

extern TForm1* Form1;

// The current measurement, instants that either scale can show: the last Start's reading (none
// before the first Start of the run), and the last Stop's since that Start. StartCount counts the
// run's Starts, which number the measurements in the event log.
extern std::optional<TTimeReading> StartTime;
extern std::optional<TTimeReading> StopTime;
extern int StartCount;
