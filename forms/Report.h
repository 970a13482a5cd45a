#pragma once
// The report window: the timing coordinators' report of one observation as text, which the
// observer completes and edits, then copies or saves. Modeless, as the Event Log window it comes
// from. The boxes above the text take the report's own details (the date, the star and the
// object, the outcome, the conditions, the prediction, comments): each change of a box rewrites
// its line of the text and nothing else, so what the observer typed into the text stays. The
// observer's profile comes from the Observer window, which "Observer..." opens.
#include "record/ObservationReport.h"
#include "toolkit/Buttons.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

#include <string>

template <class TF> struct TFormDescription;

class TReportform : public TForm {
public:
  TReportform();

  TLabel* Label1 = nullptr;           // what the boxes do
  TLabel* Label2 = nullptr;           // "Date (UTC):"
  TEdit* Edit1 = nullptr;             // the date, YYYY/MM/DD
  TLabel* Label3 = nullptr;           // "Event:"
  TComboBox* ComboBox1 = nullptr;     // positive, negative, uncertain
  TLabel* Label4 = nullptr;           // "Object visible:"
  TComboBox* ComboBox2 = nullptr;     // (not said), yes, no
  TLabel* Label5 = nullptr;           // "Star:"
  TEdit* Edit2 = nullptr;             // the star
  TLabel* Label6 = nullptr;           // "Asteroid:"
  TEdit* Edit3 = nullptr;             // the object
  TLabel* Label7 = nullptr;           // "No:"
  TEdit* Edit4 = nullptr;             // its number
  TLabel* Label8 = nullptr;           // "Transparency:"
  TEdit* Edit5 = nullptr;             // the atmosphere's transparency
  TLabel* Label9 = nullptr;           // "Wind:"
  TEdit* Edit6 = nullptr;             // the wind
  TLabel* Label10 = nullptr;          // "Temperature:"
  TEdit* Edit7 = nullptr;             // the temperature
  TLabel* Label11 = nullptr;          // "Star image stability:"
  TEdit* Edit8 = nullptr;             // the star image's stability
  TLabel* Label12 = nullptr;          // "Predicted mid-event:"
  TEdit* Edit9 = nullptr;             // the predicted mid-event time
  TLabel* Label13 = nullptr;          // "duration:"
  TEdit* Edit10 = nullptr;            // the predicted duration
  TLabel* Label14 = nullptr;          // "error:"
  TEdit* Edit11 = nullptr;            // the prediction's error
  TLabel* Label15 = nullptr;          // "Comments:"
  TEdit* Edit12 = nullptr;            // the comments
  TMemo* Memo1 = nullptr;             // the report
  TBitBtn* BitBtn4 = nullptr;         // Observer...
  TBitBtn* BitBtn1 = nullptr;         // Copy
  TBitBtn* BitBtn2 = nullptr;         // Save As...
  TBitBtn* BitBtn3 = nullptr;         // Close
  TSaveDialog* SaveDialog1 = nullptr; // where Save As writes

  void DetailsChange(TObject* Sender); // every box's OnChange
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);

  // Shows a new report of Observation: the observer's profile as kept, the details at their
  // defaults, in the boxes and in the text; brings the window up.
  void ShowReport(const TObservation& Observation);
  // The profile's lines of the text anew, the rest as it stands.
  void ShowProfile(const TObserverProfile& Profile);

  // The text as it stands, each line ended as the system's text files are.
  std::string ReportText() const;

  static const TFormDescription<TReportform>& Description();

private:
  TReportDetails EnteredDetails() const;
  // The text with lines ended by "\n", and back.
  std::string MemoText() const;
  void SetMemoText(const std::string& Text);
  void ApplyFields(const std::vector<TReportFieldValue>& Values);

  // The details' values as their lines last took them.
  std::vector<TReportFieldValue> FApplied;
};

extern TReportform* Reportform;
