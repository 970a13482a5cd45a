/*
 * Keeps the report as plain text in the memo, with the detail boxes writing into it. ShowReport
 * sets the boxes to their defaults and writes the whole text; from then on DetailsChange compares
 * the boxes with FApplied and passes on just the values that differ. ShowProfile sends the
 * profile's values down the same path, through ApplyFields. Copy and Save As both take ReportText,
 * so hand edits go out with the rest.
 */
#include "forms/Report.h"

#include "base/Exception.h"
#include "forms/Observer.h"
#include "platform/FileReplace.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/FormDescription.h"

// ShowReport, Save As and Close reach the window through this pointer, so it must be set before
// they run.
TReportform* Reportform = nullptr;

TReportform::TReportform() {
  LoadDescription(*this, Description());
}

std::string TReportform::MemoText() const {
  std::string Text;
  for (const std::string& Line : Memo1->Lines())
    Text += Line + "\n";
  return Text;
}

// Takes only lines ended by "\n", as MemoText gives them: "a\n\nb\n" becomes "a", "" and "b",
// while anything after the last "\n" is dropped.
void TReportform::SetMemoText(const std::string& Text) {
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Text.substr(Start, End - Start));
  Memo1->SetLines(Lines);
}

// Each value goes into its own line; the text around it stays as the observer left it.
void TReportform::ApplyFields(const std::vector<TReportFieldValue>& Values) {
  std::string Text = MemoText();
  for (const TReportFieldValue& Entry : Values)
    Text = WithReportField(Text, Entry.Field, Entry.Value);
  SetMemoText(Text);
}

void TReportform::ShowReport(const TObservation& Observation) {
  const TReportDetails Details = DefaultReportDetails(Observation);
  Edit1->SetText(Details.Date);
  ComboBox1->SetItemIndex(int(Details.Outcome));
  ComboBox2->SetItemIndex(0);
  for (TEdit* Edit :
       {Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12})
    Edit->SetText("");
  // Taken once all the boxes are reset, so the next change is compared with this report's values
  // and not an earlier one's.
  FApplied = DetailFieldValues(EnteredDetails());
  SetMemoText(ObservationReportText(Observerform->Profile(), Details, Observation, "\n"));
  Reportform->Show();
}

// An empty memo holds no report to update; ShowReport reads the profile itself when it makes one.
void TReportform::ShowProfile(const TObserverProfile& Profile) {
  if (!Memo1->Lines().empty())
    ApplyFields(ProfileFieldValues(Profile));
}

TReportDetails TReportform::EnteredDetails() const {
  TReportDetails D;
  D.Date = Edit1->Text();
  // A list with nothing selected gives a negative index, which counts as the first outcome.
  D.Outcome = TEventOutcome(std::max(0, ComboBox1->ItemIndex()));
  D.ObjectVisible = ComboBox2->Text();
  D.Star = Edit2->Text();
  D.Asteroid = Edit3->Text();
  D.AsteroidNumber = Edit4->Text();
  D.Transparency = Edit5->Text();
  D.Wind = Edit6->Text();
  D.Temperature = Edit7->Text();
  D.StarImageStability = Edit8->Text();
  D.PredictedMidEvent = Edit9->Text();
  D.PredictedDuration = Edit10->Text();
  D.PredictedError = Edit11->Text();
  D.Comments = Edit12->Text();
  return D;
}

// The box the observer changed is the one field whose value differs from its line's.
void TReportform::DetailsChange(TObject*) {
  const std::vector<TReportFieldValue> Entered = DetailFieldValues(EnteredDetails());
  std::vector<TReportFieldValue> Changed;
  // Entries are paired by position, so DetailFieldValues must keep its order. While FApplied is
  // still empty, each entry counts as changed.
  for (std::size_t Index = 0; Index < Entered.size(); ++Index)
    if (Index >= FApplied.size() || Entered[Index].Value != FApplied[Index].Value)
      Changed.push_back(Entered[Index]);
  FApplied = Entered;
  ApplyFields(Changed);
}

std::string TReportform::ReportText() const {
  std::string Text;
  for (const std::string& Line : Memo1->Lines())
    Text += Line + TextLineEnd;
  return Text;
}

void TReportform::BitBtn1Click(TObject*) {
  Clipboard()->SetAsText(ReportText());
}

void TReportform::BitBtn2Click(TObject*) {
  if (!SaveDialog1->Execute(*Reportform))
    return;
  if (!ReplaceFileWhole(SaveDialog1->FileName(), ReportText()))
    throw Exception("Unable to write to " + SaveDialog1->FileName());
}

void TReportform::BitBtn3Click(TObject*) {
  Reportform->Close();
}

void TReportform::BitBtn4Click(TObject*) {
  Observerform->Show();
}
