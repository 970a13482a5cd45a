#include "forms/Unit2.h"

#include "toolkit/FormDescription.h"

TAboutbox* Aboutbox = nullptr;

TAboutbox::TAboutbox() {
  LoadDescription(*this, Description());
}

// A close request: the box closes once this handler has returned.
void TAboutbox::BitBtn1Click(TObject*) {
  Aboutbox->Close();
}
