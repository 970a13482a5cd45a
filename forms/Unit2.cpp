#include "forms/Unit2.h"

#include "toolkit/FormDescription.h"

TAboutbox* Aboutbox = nullptr;

TAboutbox::TAboutbox() {
  LoadDescription(*this, Description());
}

// Every line of the box is centred, whatever widths the platform's fonts give the texts: each
// label keeps its top and is put in the middle of the client area.
void TAboutbox::FormCreate(TObject*) {
  for (TLabel* Label : {Aboutbox->Label1, Aboutbox->Label2, Aboutbox->Label3, Aboutbox->Label4})
    Label->SetLeft((Aboutbox->ClientWidth() - Label->Width()) / 2);
}

// A close request: the box closes once this handler has returned.
void TAboutbox::BitBtn1Click(TObject*) {
  Aboutbox->Close();
}
