#pragma once
// The report window: the timing coordinators' report of one observation as text, which the
// observer completes and edits, then copies or saves. Modeless, as the Event Log window it comes
// from. What the observer types into the observer's, station's and telescope's fields is kept for
// the next report, in the settings file.
#include "record/ObservationReport.h"
#include "toolkit/Buttons.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <string>

template <class TF> struct TFormDescription;
class TIniChanges;

class TReportform : public TForm {
public:
  TReportform();

  TLabel* Label1 = nullptr;           // what to do with the text
  TMemo* Memo1 = nullptr;             // the report
  TBitBtn* BitBtn1 = nullptr;         // Copy
  TBitBtn* BitBtn2 = nullptr;         // Save As...
  TBitBtn* BitBtn3 = nullptr;         // Close
  TSaveDialog* SaveDialog1 = nullptr; // where Save As writes

  void FormCreate(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);

  // Shows the report of Observation, with the observer's profile as last kept, and brings the
  // window up.
  void ShowReport(const TObservation& Observation);

  // The text as it stands, each line ended as the system's text files are.
  std::string ReportText() const;

  // Adds the observer's profile to the close's one write of the settings file, once a report of
  // this run was copied or saved.
  void AddSettings(TIniChanges& Changes) const;

  static const TFormDescription<TReportform>& Description();

private:
  void KeepProfile();

  TObserverProfile FProfile;
  bool FProfileToWrite = false;
};

extern TReportform* Reportform;
