#include "forms/Equation.h"

#include "forms/Eventlog.h"
#include "toolkit/Dialogs.h"
#include "toolkit/FormDescription.h"

#include <variant>

TEquationform* Equationform = nullptr;

TEquationform::TEquationform() {
  LoadDescription(*this, Description());
}

void TEquationform::Ask(std::vector<TLoggedReading> Readings, const std::string& Codes) {
  FReadings = std::move(Readings);
  Label1->SetCaption("For the " +
                     (FReadings.size() == 1 ? std::string("reading")
                                            : std::to_string(FReadings.size()) + " readings") +
                     " selected: " + Codes);
  Show();
}

// Enter in either box is OK, as in a dialog.
void TEquationform::FormKeyDown(TObject*, const TShortCut& Key) {
  if (Key == TShortCut{TKey::Enter} || Key == TShortCut{TKey::NumEnter})
    BitBtn1Click(this);
}

// A text that is no equation is said, and the window stays with what was typed; an equation goes
// to the readings' labels and the window closes.
void TEquationform::BitBtn1Click(TObject*) {
  const std::variant<TEquationEntry, std::string> Entry =
      ReadEquationEntry(Edit1->Text(), Edit2->Text());
  if (const std::string* Message = std::get_if<std::string>(&Entry)) {
    MessageDlg(*Equationform, *Message, mtWarning, mbOK, mbOK);
    return;
  }
  Eventlogform->EnterEquation(FReadings, std::get<TEquationEntry>(Entry));
  FReadings.clear();
  Close();
}

void TEquationform::BitBtn2Click(TObject*) {
  FReadings.clear();
  Close();
}
