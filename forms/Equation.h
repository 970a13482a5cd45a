#pragma once
// The personal equation window: a value and a spread the observer gives, in seconds, for the
// readings selected in the Event Log window when it opened ("Personal Equation..." in that
// window's menu), kept with their labels in place of the trainer's series. Modeless, as the Event
// Log window it comes from: Start and Stop go on while it is open.
#include "record/Observation.h"
#include "toolkit/Buttons.h"
#include "toolkit/Forms.h"
#include "toolkit/ShortCut.h"
#include "toolkit/StdCtrls.h"

#include <string>
#include <vector>

template <class TF> struct TFormDescription;

class TEquationform : public TForm {
public:
  TEquationform();

  TLabel* Label1 = nullptr;   // the readings it is for
  TLabel* Label2 = nullptr;   // "Personal equation (s):"
  TEdit* Edit1 = nullptr;     // the personal equation
  TLabel* Label3 = nullptr;   // "Spread (s):"
  TEdit* Edit2 = nullptr;     // its spread
  TLabel* Label4 = nullptr;   // what the spread is
  TBitBtn* BitBtn1 = nullptr; // OK
  TBitBtn* BitBtn2 = nullptr; // Cancel

  void FormKeyDown(TObject* Sender, const TShortCut& Key);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);

  // Shows the window for Readings, each a timed event by its label, and brings it up; the texts
  // typed last stay in the boxes.
  void Ask(std::vector<TLoggedReading> Readings, const std::string& Codes);

  static const TFormDescription<TEquationform>& Description();

private:
  std::vector<TLoggedReading> FReadings;
};

extern TEquationform* Equationform;
