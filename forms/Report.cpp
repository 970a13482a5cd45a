#include "forms/Report.h"

#include "base/Exception.h"
#include "platform/FileReplace.h"
#include "settings/ObserverSettings.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/FormDescription.h"

TReportform* Reportform = nullptr;

TReportform::TReportform() {
  LoadDescription(*this, Description());
}

void TReportform::FormCreate(TObject*) {
  FProfile = ReadObserverProfile();
}

void TReportform::ShowReport(const TObservation& Observation) {
  const std::string Text = ObservationReportText(FProfile, {}, Observation, "\n");
  std::vector<std::string> Lines;
  std::size_t Start = 0;
  for (std::size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
    Lines.push_back(Text.substr(Start, End - Start));
  Memo1->SetLines(Lines);
  Reportform->Show();
}

std::string TReportform::ReportText() const {
  std::string Text;
  for (const std::string& Line : Memo1->Lines())
    Text += Line + TextLineEnd;
  return Text;
}

// The fields are read back from the text as the observer left it: a report copied or saved is
// the one the observer meant to send.
void TReportform::KeepProfile() {
  FProfile = ProfileFromReportText(ReportText(), FProfile);
  FProfileToWrite = true;
}

void TReportform::BitBtn1Click(TObject*) {
  Clipboard()->SetAsText(ReportText());
  KeepProfile();
}

void TReportform::BitBtn2Click(TObject*) {
  if (!SaveDialog1->Execute(*Reportform))
    return;
  if (!ReplaceFileWhole(SaveDialog1->FileName(), ReportText()))
    throw Exception("Unable to write to " + SaveDialog1->FileName());
  KeepProfile();
}

void TReportform::BitBtn3Click(TObject*) {
  Reportform->Close();
}

void TReportform::AddSettings(TIniChanges& Changes) const {
  if (FProfileToWrite)
    AddObserverProfile(Changes, FProfile);
}
