#pragma once
// The Instructions dialog: the short help text in an editable box, and OK.
#include "toolkit/Buttons.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

template <class TF> struct TFormDescription;

class TInstructform : public TForm {
public:
  TInstructform();

  TBitBtn* BitBtn1 = nullptr; // OK
  TMemo* Memo1 = nullptr;     // the help text

  void BitBtn1Click(TObject* Sender);

  // The form description (Unit3.dfm.cpp).
  static const TFormDescription<TInstructform>& Description();
};

extern TInstructform* Instructform;
