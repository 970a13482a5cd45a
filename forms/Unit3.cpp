#include "forms/Unit3.h"

#include "toolkit/FormDescription.h"

TInstructform* Instructform = nullptr;

TInstructform::TInstructform() {
  LoadDescription(*this, Description());
}

// A close request: the dialog closes once this handler has returned. What the user typed stays.
void TInstructform::BitBtn1Click(TObject*) {
  Instructform->Close();
}
