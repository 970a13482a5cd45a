#pragma once
// The Reading Keys window: the observer presses the key for Start, then the key for Stop (the
// same key twice: one key that takes Start and Stop in turn), or Backspace for none. Each key
// pressed shows here and takes no reading, so a foot switch can be tried. Modal; Esc closes it
// and the keys shown are armed as it closes.
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <optional>

template <class TF> struct TFormDescription;

class TReadingkeysform : public TForm {
public:
  TReadingkeysform();

  TLabel* Label1 = nullptr; // what to press
  TLabel* Label2 = nullptr; // "Start key:"
  TLabel* Label3 = nullptr; // the Start key
  TLabel* Label4 = nullptr; // "Stop key:"
  TLabel* Label5 = nullptr; // the Stop key
  TLabel* Label6 = nullptr; // the key pressed last
  TLabel* Label7 = nullptr; // Backspace and Esc

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, const TShortCut& Key);
  void FormClose(TObject* Sender, TCloseAction& Action);

  static const TFormDescription<TReadingkeysform>& Description();

private:
  void ShowKeys();

  std::optional<TShortCut> FStart;
  std::optional<TShortCut> FStop;
  bool FStopNext = false; // the next key chosen is the Stop key
};

extern TReadingkeysform* Readingkeysform;
