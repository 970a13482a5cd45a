#pragma once
// The main window: the live clock, Start and Stop, and the three result lines.
#include "time/Reading.h"
#include "time/TimeValue.h"
#include "toolkit/Buttons.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

#include <optional>

template <class TF> struct TFormDescription;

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

  // The form description (Timeunit.dfm.cpp).
  static const TFormDescription<TForm1>& Description();

private:
  TimeValue Shown(const TTimeReading& Reading) const;
  void ShowScale();
  void ShowResultReadings();
  void ShowLogState();
  void ShowClockState();
  void ArmClock();
  void ShowColorScheme();

  bool FOptionsChanged = false; // by the user, in this run
};

extern TForm1* Form1;

// The current measurement, instants that either scale can show: the last Start's reading (none
// before the first Start of the run), and the last Stop's since that Start. StartCount counts the
// run's Starts, which number the measurements in the event log.
extern std::optional<TTimeReading> StartTime;
extern std::optional<TTimeReading> StopTime;
extern int StartCount;
