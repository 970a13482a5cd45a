#include "forms/Timeunit.h"

#include "forms/Eventlog.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "settings/FormSettings.h"
#include "toolkit/FormDescription.h"

TForm1* Form1 = nullptr;
TimeValue StartTime = 0;
TimeValue StopTime = 0;

TForm1::TForm1() {
  LoadDescription(*this, Description());
}

// The style goes through Form1 as through any other window's reference.
void TForm1::FormCreate(TObject*) {
  Form1->SetFormStyle(fsStayOnTop);
  Topset->SetChecked(true);
  Label2->SetCaption(ShortDateText(CurrentDateTime()));
  Timer1->SetEnabled(true);
  Label5->SetCaption("");
  Label6->SetCaption("");
  Label7->SetCaption("");
  const TFormPlacement Placement = ReadFormPlacement();
  Form1->SetLeft(Placement.Left);
  Form1->SetTop(Placement.Top);
  Topset->SetChecked(Placement.AlwaysOnTop);
  Form1->SetFormStyle(Topset->Checked() ? fsStayOnTop : fsNormal);
}

// Time first, then the date, each from a reading of its own: across midnight the old day's last
// second may stand beside the new date for one tick, never a new time beside the old date.
void TForm1::Timer1Timer(TObject*) {
  Label1->SetCaption(LongTimeText(CurrentDateTime()));
  Label2->SetCaption(ShortDateText(CurrentDateTime()));
}

// Enabling the running clock changes nothing; the reading follows it at once, and the lines are
// drawn after the reading.
void TForm1::SpeedButton1Click(TObject*) {
  Timer1->SetEnabled(true);
  StartTime = CurrentTimeOfDay();
  Label5->SetCaption(FormatTimeValue("\"Start time = \"hh:nn:ss.zzz", StartTime));
  Label6->SetCaption("");
  Label7->SetCaption("");
}

// The reading comes first, so the release is what we time. A stop before the start passed
// midnight once: it gets a day added.
void TForm1::SpeedButton2Click(TObject*) {
  StopTime = CurrentTimeOfDay();
  Label6->SetCaption(FormatTimeValue("\"Stop time = \"hh:nn:ss.zzz", StopTime));
  if (StopTime < StartTime)
    StopTime += 1;
  Label7->SetCaption(FormatTimeValue("\"Elapsed time = \"hh:nn:ss.zzz", StopTime - StartTime));
}

// The dialogs run their own loops in here; what they return tells nothing.
void TForm1::About1Click(TObject*) {
  Aboutbox->ShowModal();
}

void TForm1::Instructions1Click(TObject*) {
  Instructform->ShowModal();
}

// The check mark first, then the style, so the two agree again when the style takes effect.
void TForm1::TopsetClick(TObject*) {
  if (Topset->Checked()) {
    Topset->SetChecked(false);
    Form1->SetFormStyle(fsNormal);
  } else {
    Topset->SetChecked(true);
    Form1->SetFormStyle(fsStayOnTop);
  }
}

// Modeless: the window opens, or comes to the front, and this returns at once.
void TForm1::EventLog1Click(TObject*) {
  Eventlogform->Show();
}

// Left and Top are the frame's place on the desktop; a minimized window keeps the place it had.
// The other windows' keys go into the same one change of the file.
void TForm1::FormClose(TObject*, TCloseAction&) {
  TIniChanges More;
  if (Eventlogform)
    Eventlogform->AddSettings(More);
  WriteFormPlacement({.Left = Left(), .Top = Top(), .AlwaysOnTop = Topset->Checked()}, More);
}
