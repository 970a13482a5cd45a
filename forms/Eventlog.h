#pragma once
// The Event Log window: the log's lines as a table, newest last, following the readings as they
// are taken; Copy, Save As..., Clear, and the switch for writing the log to disk. Modeless: Start
// and Stop go on while it is open, and it stays above the main window. A log of any size opens at
// once: the newest lines first, the rest as a thread reads them (record/EventLogPages.h), and the
// list asks for the rows it shows alone.
#include "record/EventLabels.h"
#include "record/EventLogPages.h"
#include "record/EventLogTable.h"
#include "record/Observation.h"
#include "toolkit/Buttons.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"

#include <functional>
#include <map>
#include <memory>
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
  TCheckBox* CheckBox2 = nullptr;     // each reading's corrected time, in front of the log's
  TLabel* Label1 = nullptr;           // the personal equation a label given now takes
  TSaveDialog* SaveDialog1 = nullptr; // where Save As writes
  TPopupMenu* PopupMenu1 = nullptr;   // the window's context menu
  TMenuItem* Copy1 = nullptr;         // "Copy", Ctrl+C: the Copy button's command
  TBitBtn* BitBtn4 = nullptr;         // Report...
  // The context menu's labels for the selected readings: an event code each, then the kind.
  TMenuItem* N1 = nullptr; // the separator before the codes
  TMenuItem* N2 = nullptr; // and before the kinds
  TMenuItem* LabelS1 = nullptr;
  TMenuItem* LabelI1 = nullptr;
  TMenuItem* LabelD1 = nullptr;
  TMenuItem* LabelJ1 = nullptr;
  TMenuItem* LabelR1 = nullptr;
  TMenuItem* LabelB1 = nullptr;
  TMenuItem* LabelF1 = nullptr;
  TMenuItem* LabelE1 = nullptr;
  TMenuItem* LabelO1 = nullptr;
  TMenuItem* Unexpected1 = nullptr;
  TMenuItem* Expected1 = nullptr;
  TMenuItem* N3 = nullptr;        // the separator before the personal equation
  TMenuItem* Equation1 = nullptr; // "Personal Equation...": one of the observer's own
  TLabel* Label2 = nullptr;       // the sign that the earlier lines are still being read
  TTimer* Timer1 = nullptr;       // looks after the reading and the saving while they go on

  // Copy asks first for more rows than this, and refuses more than CopyMostRows (the clipboard
  // holds its text whole): Save As writes a log of any size.
  static constexpr long long CopyAskRows = 10'000;
  static constexpr long long CopyMostRows = 100'000;
  // Save As writes a log up to this size before it returns; a larger one is written by a thread
  // while the window goes on.
  static constexpr std::uint64_t SaveAtOnceBytes = 4 << 20;

  // How the log is read when the window opens; tests hold the thread back with it.
  TEventLogReadOptions ReadOptions;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer1Timer(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void BitBtn3Click(TObject* Sender);
  void CheckBox1Click(TObject* Sender);
  void CheckBox2Click(TObject* Sender);
  void BitBtn4Click(TObject* Sender);
  void LabelClick(TObject* Sender);    // a code's entry: the selected readings get its code
  void KindClick(TObject* Sender);     // a kind's entry: they are events of that kind
  void EquationClick(TObject* Sender); // asks for a personal equation for the timed ones

  // The personal equation the observer entered (forms/Equation.h) goes to the labels of Readings,
  // each of its label's kind and its own device, entered now.
  void EnterEquation(const std::vector<TLoggedReading>& Readings, const TEquationEntry& Entry);

  // Relabelling asks for fewer selected readings than this at once.
  static constexpr long long LabelMostRows = 1000;

  // A line the main window has just handed to the log (without its line ending): listed at once
  // while the window shows. A hidden window reads the file anew when it next shows.
  void LineLogged(const std::string& Line);

  // The trainer's last results (forms/Reaction.h) shown anew, and the readings' columns with
  // them: a reading not labelled yet takes its kind's new personal equation.
  void ReactionResultsChanged();

  // Adds the window's keys to the close's one write of the settings file: its place and size once
  // it has been shown in this run, each switch once the user has changed it or it was stored.
  void AddSettings(TIniChanges& Changes) const;

  // The form description (Eventlog.dfm.cpp).
  static const TFormDescription<TEventlogform>& Description();

  // The file as this opening reads it; none while the window is closed or after Clear.
  TEventLogPages* LogPages() const { return FPages.get(); }
  // The save under way, if any.
  TEventLogSave* Saving() const { return FSave.get(); }

private:
  void ForgetLines();
  std::uint64_t FileRows() const;
  TLogRow LogRow(std::uint64_t Index) const;
  void ShowCount();
  void ShowProgress();
  void FinishSave();
  std::string CopiedText(const TIndexRanges& Selected) const;
  void ShowColumns();
  void FitReadingColumns();
  TCsvRow ShownRow(const TLogRow& Row) const;
  TCsvRow ShownHeader() const;
  std::optional<std::vector<TLoggedReading>> SelectedReadings() const;
  void Relabel(const std::function<void(TEventLabel&)>& Change);
  void KeepLabel(const TReadingKey& Key, const TEventLabel& Label);
  TEventLabel LabelOf(const TLoggedReading& Reading) const;
  std::optional<TPersonalEquation> EquationNow(TReactionKind Kind, const std::string& Device) const;

  std::unique_ptr<TEventLogPages> FPages; // the file's rows as this opening reads them
  std::vector<TLogRow> FExtra;            // the lines after the file's: not yet written, or since
  std::unique_ptr<TEventLogSave> FSave;   // Save As under way
  std::vector<TListColumn> FLogColumns;   // the log's own columns
  std::map<TReadingKey, TEventLabel> FLabels; // the observer's labels, as this opening read them

  bool FShown = false;                 // shown in this run: its place and size are kept
  bool FSaveOptionToWrite = false;     // the switch is stored, or the user has changed it
  bool FCorrectedTimesToWrite = false; // the same for the corrected times' switch
};

extern TEventlogform* Eventlogform;
