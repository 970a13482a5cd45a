#pragma once
// The Event Log window: the log's lines as a table, newest last, following the readings as they
// are taken; Copy, Save As..., Clear, and the switch for writing the log to disk. Modeless: Start
// and Stop go on while it is open, and it stays above the main window.
#include "record/EventLogTable.h"
#include "toolkit/Buttons.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

#include <optional>
#include <string>

// What the list shows beside the text of a line that is no record of the log (broken quoting, a
// line cut short, a note typed into the file): the line stands in the first column, this in the
// second.
inline constexpr const char* BrokenLineMark = "not a record";

template <class TF> struct TFormDescription;
class TIniChanges;

class TEventlogform : public TForm {
public:
  TEventlogform();

  TListView* ListView1 = nullptr;     // the log's lines
  TBitBtn* BitBtn1 = nullptr;         // Copy
  TBitBtn* BitBtn2 = nullptr;         // Save As...
  TBitBtn* BitBtn3 = nullptr;         // Clear
  TCheckBox* CheckBox1 = nullptr;     // Write the log to disk
  TLabel* Label1 = nullptr;           // "Personal equation:"
  TCheckBox* CheckBox2 = nullptr;     // corrected by the unexpected-event mean
  TCheckBox* CheckBox3 = nullptr;     // corrected by the expected-event mean
  TSaveDialog* SaveDialog1 = nullptr; // where Save As writes
  TPopupMenu* PopupMenu1 = nullptr;   // the window's context menu
  TMenuItem* Copy1 = nullptr;         // "Copy", Ctrl+C: the Copy button's command

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void CheckBox3Click(TObject* Sender);

  // A line the main window has just handed to the log (without its line ending): listed at once
  // while the window shows. A hidden window reads the file anew when it next shows.
  void LineLogged(const std::string& Line);

  // The trainer's last results (forms/Reaction.h) shown anew, and the corrected column with them.
  void ReactionResultsChanged();

  // Adds the window's keys to the close's one write of the settings file: its place and size once
  // it has been shown in this run, the switch once the user has changed it or it was stored.
  void AddSettings(TIniChanges& Changes) const;

  // The form description (Eventlog.dfm.cpp).
  static const TFormDescription<TEventlogform>& Description();

private:
  void ShowLines(std::vector<TLogRow> Rows);
  std::vector<TCsvRow> SelectedOrAllRows() const;
  void ShowCorrected();
  std::optional<double> CorrectionMs() const;
  TCsvRow ShownRow(const TLogRow& Row) const;
  TCsvRow ShownHeader() const;

  std::vector<TLogRow> FRows;           // the log's lines as listed, without the corrected column
  std::vector<TListColumn> FLogColumns; // the log's own columns

  bool FShown = false;             // shown in this run: its place and size are kept
  bool FSaveOptionToWrite = false; // the switch is stored, or the user has changed it
};

extern TEventlogform* Eventlogform;
