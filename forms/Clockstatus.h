#pragma once
// The Clock Status window: whether the system clock is synchronised and how well, in plain words
// with the kernel's figures below, the time-synchronisation service and its own account of its
// source, the last step of the clock seen, the time zone and the computer's UTC, refreshed each
// second while it shows. Modeless: it belongs to the main window as the Event Log window does, and
// Start and Stop go on while it is open.
#include "time/ClockStep.h"
#include "time/ClockWatch.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

template <class TF> struct TFormDescription;

class TClockstatusform : public TForm {
public:
  TClockstatusform();

  TMark* Mark1 = nullptr;    // the state at a glance, as in the main window
  TLabel* Label1 = nullptr;  // the state in words
  TLabel* Label2 = nullptr;  // "Kernel state:"
  TLabel* Label3 = nullptr;  // "Status word:"
  TLabel* Label4 = nullptr;  // "Maximum error:"
  TLabel* Label5 = nullptr;  // "Estimated error:"
  TLabel* Label6 = nullptr;  // "Service:"
  TLabel* Label7 = nullptr;  // "Time zone:"
  TLabel* Label8 = nullptr;  // "UTC now:"
  TLabel* Label9 = nullptr;  // the kernel's answer
  TLabel* Label10 = nullptr; // the status word and its flags
  TLabel* Label11 = nullptr; // the maximum error
  TLabel* Label12 = nullptr; // the estimated error
  TLabel* Label13 = nullptr; // the services seen
  TLabel* Label14 = nullptr; // the zone and its offset
  TLabel* Label15 = nullptr; // the computer's UTC
  TLabel* Label16 = nullptr; // "Clock set:"
  TLabel* Label17 = nullptr; // the last step of the clock the main window's tick saw
  TLabel* Label18 = nullptr; // "Time source:"
  TLabel* Label19 = nullptr; // the service's selected source and its stratum
  TLabel* Label20 = nullptr; // "Source figures:"
  TLabel* Label21 = nullptr; // its offset, root delay and dispersion
  TLabel* Label22 = nullptr; // "Last update:"
  TLabel* Label23 = nullptr; // how long ago the service corrected the clock, and its leap status
  TTimer* Timer1 = nullptr;  // the refresh, while the window shows

  void FormShow(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);

  // The form description (Clockstatus.dfm.cpp).
  static const TFormDescription<TClockstatusform>& Description();

private:
  void ShowStatus();
};

extern TClockstatusform* Clockstatusform;

// The mark's colour while the state is not known: the colour of its design state.
inline constexpr TColor ClockUnknownColor = RgbColor(128, 128, 128);
// The middle state's colour, and that of the mark that says a measurement was stepped.
inline constexpr TColor AmberColor = RgbColor(204, 122, 0);
inline constexpr TColor ClockStepColor = AmberColor;
inline constexpr const char* ClockSteppedMarkName =
    "Measurement stepped: the clock was set between Start and Stop";

// The steps of the clock that the main window's tick has seen in this run.
TClockStepWatch& ClockStepsSeen();

// Gives Mark the symbol, colour and name of the clock's state: each state its own shape, so the
// mark is read without its colour.
void ShowClockQuality(TMark& Mark, const TKernelClockState& State);
