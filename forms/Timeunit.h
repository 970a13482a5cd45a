#pragma once
// The main window: the live clock, Start and Stop, and the three result lines.
#include "time/TimeValue.h"
#include "toolkit/Buttons.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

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
  TMenuItem* Topset = nullptr; // "Stay on Top"
  TMenuItem* EventLog1 = nullptr; // "Event Log..."

  void FormCreate(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void SpeedButton1Click(TObject* Sender);
  void SpeedButton2Click(TObject* Sender);
  void About1Click(TObject* Sender);
  void Instructions1Click(TObject* Sender);
  void TopsetClick(TObject* Sender);
  void EventLog1Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // The form description (Timeunit.dfm.cpp).
  static const TFormDescription<TForm1>& Description();
};

extern TForm1* Form1;

// The last Start's and the last Stop's readings; both are 0 when the program starts.
extern TimeValue StartTime;
extern TimeValue StopTime;
