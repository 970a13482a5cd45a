#pragma once
// The About box: the program's name, who made it, and OK.
#include "toolkit/Buttons.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

template <class TF> struct TFormDescription;

class TAboutbox : public TForm {
public:
  TAboutbox();

  TLabel* Label1 = nullptr;   // the program's name
  TLabel* Label2 = nullptr;   // who made it
  TBitBtn* BitBtn1 = nullptr; // OK
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;

  void FormCreate(TObject* Sender);
  void BitBtn1Click(TObject* Sender);

  // The form description (Unit2.dfm.cpp).
  static const TFormDescription<TAboutbox>& Description();
};

extern TAboutbox* Aboutbox;
