#include "forms/Eventlog.h"

#include "base/Exception.h"
#include "forms/Equation.h"
#include "forms/Reaction.h"
#include "forms/Report.h"
#include "forms/Timeunit.h"
#include "record/EventLogArchive.h"
#include "record/EventRecord.h"
#include "record/Observation.h"
#include "record/ProgramLog.h"
#include "record/ReadingColumns.h"
#include "settings/EventLogSettings.h"
#include "time/ClockStep.h"
#include "time/Reading.h"
#include "time/TimeValue.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/FormDescription.h"
#include "toolkit/ShortCut.h"

#include <algorithm>
#include <climits>

TEventlogform* Eventlogform = nullptr;

TEventlogform::TEventlogform() {
  LoadDescription(*this, Description());
}

// The switch takes effect here, before the first Start can be clicked; the stored place, when
// there is one, replaces the first place beside the main window.
void TEventlogform::FormCreate(TObject*) {
  const TStoredSwitch Save = ReadSaveEventLog();
  CheckBox1->SetChecked(Save.Value);
  ProgramEventLog().SetEnabled(Save.Value);
  FSaveOptionToWrite = Save.Stored;
  const TStoredSwitch Corrected = ReadCorrectedTimes();
  CheckBox2->SetChecked(Corrected.Value);
  FCorrectedTimesToWrite = Corrected.Stored;
  FLogColumns = ListView1->Columns();
  ListView1->SetOnData([this](int Index) { return ShownRow(LogRow(std::uint64_t(Index))); });
  if (const std::optional<TWindowBounds> Bounds = ReadEventLogBounds()) {
    Eventlogform->SetPosition(poDesigned);
    Eventlogform->SetLeft(Bounds->Left);
    Eventlogform->SetTop(Bounds->Top);
    Eventlogform->SetClientWidth(Bounds->Width);
    Eventlogform->SetClientHeight(Bounds->Height);
  }
}

namespace {

// How many of Lines, counted from the first, end Text: the writer appends them in order, so those
// it finished while the file was being read are the file's last lines. Every line carries its
// reading to the millisecond, so no line stands twice in a row in the log.
std::size_t LinesEndingText(const std::string& Text, const std::vector<std::string>& Lines) {
  for (std::size_t Count = Lines.size(); Count > 0; --Count) {
    std::string Tail;
    for (std::size_t Line = 0; Line < Count; ++Line)
      Tail += Lines[Line];
    if (Text.ends_with(Tail))
      return Count;
  }
  return 0;
}

} // namespace

// Each opening reads the file anew, so the lines of other copies of the program show too: the
// newest at once, the earlier ones as the thread reads them, while the list asks for the rows in
// sight alone. The lines this copy has handed over and the writer has not yet finished follow,
// unless the file already has them; nothing waits for the writer or the reading, so a Start or
// Stop is never held up. A file that cannot be read is said so; the window still opens.
void TEventlogform::FormShow(TObject*) {
  FShown = true;
  ForgetLines();
  FLabels = ProgramLabels();
  ReactionResultsChanged(); // the columns as the corrections and the labels have them
  FitReadingColumns();
  const std::vector<std::string> Unwritten = ProgramEventLog().Unwritten();
  std::size_t UnwrittenBytes = 0;
  for (const std::string& Line : Unwritten)
    UnwrittenBytes += Line.size();
  try {
    FPages =
        std::make_unique<TEventLogPages>(ProgramEventLog().Path(), ReadOptions, UnwrittenBytes + 1);
  } catch (const std::exception& Error) {
    ShowCount();
    throw Exception("Unable to read the event log " + ProgramEventLog().Path() + ": " +
                    Error.what());
  }
  for (std::size_t Line = LinesEndingText(FPages->TailText(), Unwritten); Line < Unwritten.size();
       ++Line)
    FExtra.push_back(LogLineRow(Unwritten[Line]));
  ShowCount();
}

// The reading stops and its memory goes with the window; a save under way goes on.
void TEventlogform::FormClose(TObject*, TCloseAction&) {
  ForgetLines();
}

void TEventlogform::ForgetLines() {
  FPages.reset();
  FExtra.clear();
  FExtra.shrink_to_fit();
  ListView1->SetItemCount(0);
  ShowProgress();
}

std::uint64_t TEventlogform::FileRows() const {
  return FPages ? FPages->Rows() : 0;
}

TLogRow TEventlogform::LogRow(std::uint64_t Index) const {
  if (Index < FileRows())
    return FPages->Row(Index);
  Index -= FileRows();
  return Index < FExtra.size() ? FExtra[std::size_t(Index)] : TLogRow{};
}

// Every row listed, the newest in view.
void TEventlogform::ShowCount() {
  const auto Count = std::min<std::uint64_t>(FileRows() + FExtra.size(), INT_MAX);
  ListView1->SetItemCount(int(Count));
  ListView1->MakeVisible(int(Count) - 1);
  ShowProgress();
}

// While the thread reads, how far it has come; after, how many of the oldest lines the list leaves
// to Save As.
void TEventlogform::ShowProgress() {
  const bool Loading = FPages && FPages->Loading();
  const std::uint64_t LeftOut = FPages ? FPages->RowsLeftOut() : 0;
  if (Loading)
    Label2->SetCaption("Reading... " + std::to_string(int(FPages->Fraction() * 100)) + "%");
  else if (LeftOut > 0)
    Label2->SetCaption("Last " + std::to_string(FPages->Rows()) + " of " +
                       std::to_string(FPages->Rows() + LeftOut));
  Label2->SetVisible(Loading || LeftOut > 0);
  Timer1->SetEnabled(Loading || FSave);
}

// The earlier rows come in above those listed, which stay where they are, selected or not.
void TEventlogform::Timer1Timer(TObject*) {
  if (FPages)
    if (const std::optional<std::uint64_t> Earlier = FPages->TakeEarlierRows()) {
      ListView1->InsertItems(
          0, int(std::min<std::uint64_t>(*Earlier, INT_MAX - ListView1->ItemCount())));
      if (!FPages->Failure().empty()) {
        ShowProgress();
        throw Exception("Unable to read the earlier lines of the event log " +
                        ProgramEventLog().Path() + ": " + FPages->Failure());
      }
    }
  ShowProgress();
  if (FSave && FSave->Result())
    FinishSave();
}

void TEventlogform::LineLogged(const std::string& Line) {
  if (!Visible())
    return;
  FExtra.push_back(LogLineRow(Line));
  ShowCount();
}

// The rows as shown, with the column names first. With the corrected times the names follow the
// lines that say what the copied rows' corrections applied.
std::string TEventlogform::CopiedText(const TIndexRanges& Selected) const {
  std::vector<TCsvRow> Rows;
  std::vector<TReportEvent> Events;
  for (const TIndexRange& Range : Selected.Ranges())
    for (int Index = Range.First; Index < Range.End(); ++Index) {
      const TLogRow Row = LogRow(std::uint64_t(Index));
      Rows.push_back(ShownRow(Row));
      if (!CheckBox2->Checked() || Row.Broken)
        continue;
      if (const std::optional<TLoggedReading> Reading = ReadingOfRow(EventLogColumns(), Row.Fields))
        Events.push_back(ReadingEvent(*Reading, LabelOf(*Reading), LeapSecondOf(Reading->Key)));
    }
  std::string Text;
  if (CheckBox2->Checked())
    for (const std::string& Line : AppliedLines(Events))
      Text += Line + "\n";
  return Text + TabSeparatedText(ShownHeader(), Rows);
}

// With the column names first, so that a spreadsheet gets its headings too. Copy in the context
// menu and Ctrl+C run this as well. The selected rows, or with none every row, once they are all
// read; the clipboard holds its text whole, so many rows are asked about and too many refused.
void TEventlogform::BitBtn1Click(TObject*) {
  TIndexRanges Rows = ListView1->SelectedRanges();
  if (Rows.Empty() && FPages && FPages->Loading()) {
    MessageDlg(*Eventlogform,
               "The earlier lines of the event log are still being read.\n\nSelect the lines to "
               "copy, or copy again once every line is read.",
               mtInformation, mbOK, mbOK);
    return;
  }
  if (Rows.Empty())
    Rows = TIndexRanges({{0, ListView1->ItemCount()}});
  const long long Count = Rows.Size();
  if (Count > CopyMostRows) {
    MessageDlg(*Eventlogform,
               std::to_string(Count) + " lines are more than Copy puts on the clipboard (" +
                   std::to_string(CopyMostRows) +
                   ").\n\nSelect fewer lines, or write the whole log to a file with Save As...",
               mtInformation, mbOK, mbOK);
    return;
  }
  if (Count > CopyAskRows &&
      MessageDlg(*Eventlogform, "Copy " + std::to_string(Count) + " lines to the clipboard?",
                 mtConfirmation, mbYes | mbNo, mbYes) != mrYes)
    return;
  Clipboard()->SetAsText(CopiedText(Rows));
}

// Every line listed, whatever is selected, in the log's own format: without the readings' columns.
// The file is read anew a piece at a time as it is written out, so a log of any size takes little
// memory; a short one is written before the button returns, a long one by a thread.
void TEventlogform::BitBtn2Click(TObject*) {
  if (FSave) {
    MessageDlg(*Eventlogform, "The event log is still being saved to " + FSave->Path() + ".",
               mtInformation, mbOK, mbOK);
    return;
  }
  if (!FPages || !SaveDialog1->Execute(*Eventlogform))
    return;
  FSave = std::make_unique<TEventLogSave>(FPages->File(), FExtra, SaveDialog1->FileName());
  if (FPages->File()->Size() <= SaveAtOnceBytes) {
    FSave->WaitUntilDone();
    return FinishSave();
  }
  ShowProgress();
}

void TEventlogform::FinishSave() {
  const std::string Path = FSave->Path();
  const bool Written = *FSave->Result();
  FSave.reset();
  ShowProgress();
  if (!Written)
    throw Exception("Unable to write to " + Path);
}

// The old log is kept under the date and time of the clearing, every line of it, read or not;
// every copy of the program writes its next line into a fresh log.
void TEventlogform::BitBtn3Click(TObject*) {
  if (MessageDlg(*Eventlogform,
                 "Clear the event log?\n\nThe lines so far are kept in a file of their own, "
                 "named after this moment, beside the new log.",
                 mtConfirmation, mbYes | mbNo, mbNo) != mrYes)
    return;
  const TArchiveResult Result = ArchiveFile(ProgramEventLog().Path(), ArchiveStampNow());
  if (!Result.Error.empty())
    throw Exception("Unable to clear the event log " + ProgramEventLog().Path() + ": " +
                    Result.Error);
  ForgetLines();
}

void TEventlogform::CheckBox1Click(TObject*) {
  ProgramEventLog().SetEnabled(CheckBox1->Checked());
  FSaveOptionToWrite = true;
}

// The readings' columns come in front of the log's, and the window widens to show them whole.
void TEventlogform::CheckBox2Click(TObject*) {
  FCorrectedTimesToWrite = true;
  ShowColumns();
  FitReadingColumns();
}

namespace {

// The trainer's last result of Kind timed with Device; none before the trainer exists.
std::optional<TReactionResult> TrainerResult(TReactionKind Kind,
                                             const std::string& Device = MouseDevice) {
  return Reactionform ? Reactionform->Result(Kind, Device) : std::nullopt;
}

// The trainer's last series of each kind with the mouse and with Device, as the personal
// equations a label given now to a reading that Device took chooses from.
std::vector<TPersonalEquation> TrainerSeries(const std::string& Device) {
  std::vector<std::string> Devices{MouseDevice};
  if (Device != MouseDevice)
    Devices.push_back(Device);
  std::vector<TPersonalEquation> Series;
  for (const std::string& Timed : Devices)
    for (const TReactionKind Kind : {TReactionKind::Unexpected, TReactionKind::Expected})
      if (const std::optional<TReactionResult> Result = TrainerResult(Kind, Timed))
        Series.push_back({double(Result->MeanMs), double(Result->DeviationMs), Result->Count,
                          Result->Measured, Kind, Timed});
  return Series;
}

std::size_t ColumnIndex(const std::string& Name) {
  const std::vector<std::string>& Columns = EventLogColumns();
  return std::size_t(std::find(Columns.begin(), Columns.end(), Name) - Columns.begin());
}

// The label's columns stand right after the kind of reading.
constexpr std::size_t LabelColumnIndex = 3;
constexpr int LabelColumnWidths[] = {40, 80};
// The readings' columns, each wide enough for its heading and its widest text
// ("2024-01-05 23:59:59.788", "uncertainty s") in the window's font.
constexpr int ReadingColumnWidths[] = {40, 76, 156, 56, 156, 92, 80};
// How far from the chosen reading the lines of its observation are looked for, either way.
constexpr int ReportSpanRows = 2000;

} // namespace

namespace {

// What took the readings labelled now: the mouse, and each reading key armed.
std::vector<std::string> ReadingDevices() {
  std::vector<std::string> Devices{MouseDevice};
  if (Form1)
    for (const TShortCut& Key : Form1->ArmedReadingKeys())
      Devices.push_back(ShortCutText(Key));
  return Devices;
}

// The device's series of each kind, as "unexpected 0.034 s, expected -0.505 s"; "" for none.
std::string DeviceEquationText(const std::string& Device) {
  std::string Text;
  for (const auto& [Kind, Name] : {std::pair{TReactionKind::Unexpected, "unexpected "},
                                   std::pair{TReactionKind::Expected, "expected "}})
    if (const std::optional<TReactionResult> Result = TrainerResult(Kind, Device))
      Text += (Text.empty() ? "" : ", ") + std::string(Name) + ReactionText(Result->MeanMs);
  return Text;
}

} // namespace

// The line says what a reading labelled now takes, for each device that takes readings (named
// once a key is armed); with no series, where to measure one.
void TEventlogform::ReactionResultsChanged() {
  const std::vector<std::string> Devices = ReadingDevices();
  const bool Named = Devices.size() > 1;
  std::string Equations;
  for (const std::string& Device : Devices)
    if (const std::string Text = DeviceEquationText(Device); !Text.empty())
      Equations += (Equations.empty() ? "" : "; ") + (Named ? Device + ": " : "") + Text;
  if (Equations.empty())
    Label1->SetCaption("Personal equation: not measured yet (Reaction Time... in the main "
                       "window's menu)");
  else // the short form leaves the devices' names room in the line
    Label1->SetCaption((Named ? "P.E. " : "Personal equation: ") + Equations);
  ShowColumns();
}

// A line that is no record of the log is listed as it stands in the first column, where its
// beginning shows, and marked in the second. Once the observer has labelled readings, a reading
// shows its label after its kind of reading: its event code, and for a timed event whether it
// was expected. A Stop whose clock was set since its Start says so in words where the log has the
// step's milliseconds; Save As writes the log's own number.
TCsvRow TEventlogform::ShownRow(const TLogRow& Row) const {
  if (Row.Broken) {
    TCsvRow Shown(CheckBox2->Checked() ? ReadingColumns().size() : 0);
    Shown.insert(Shown.end(), {Row.Fields.front(), BrokenLineMark});
    return Shown;
  }
  static const std::size_t Step = ColumnIndex("clock step ms");
  static const std::size_t Elapsed = ColumnIndex("elapsed");
  TCsvRow Shown = Row.Fields;
  if (Step < Shown.size() && !Shown[Step].empty())
    if (std::string Note = ClockStepNoteOfFields(Shown[Step], Shown[Elapsed]); !Note.empty())
      Shown[Step] = std::move(Note);
  const std::optional<TLoggedReading> Reading = ReadingOfRow(EventLogColumns(), Row.Fields);
  if (CheckBox2->Checked()) {
    TCsvRow Front = Reading ? ReadingColumnTexts(*Reading, LabelOf(*Reading))
                            : TCsvRow(ReadingColumns().size());
    Shown.insert(Shown.begin(), Front.begin(), Front.end());
    return Shown;
  }
  if (FLabels.empty())
    return Shown;
  const TCsvRow Label = Reading ? EventLabelTexts(LabelOf(*Reading)) : TCsvRow{"", ""};
  Shown.insert(Shown.begin() + std::ptrdiff_t(LabelColumnIndex), Label.begin(), Label.end());
  return Shown;
}

TCsvRow TEventlogform::ShownHeader() const {
  TCsvRow Header = EventLogColumns();
  if (CheckBox2->Checked()) {
    Header.insert(Header.begin(), ReadingColumns().begin(), ReadingColumns().end());
    return Header;
  }
  if (FLabels.empty())
    return Header;
  const std::vector<std::string>& Names = EventLabelColumns();
  Header.insert(Header.begin() + std::ptrdiff_t(LabelColumnIndex), Names.begin(), Names.end());
  return Header;
}

// The observer's label, else the default one with the personal equation it would take now.
TEventLabel TEventlogform::LabelOf(const TLoggedReading& Reading) const {
  return ReadingLabel(Reading, FLabels, TrainerSeries(Reading.Device));
}

// The series of Kind and Device, as applied to a reading labelled now: kept with the label, so
// that a later series changes no earlier report.
std::optional<TPersonalEquation> TEventlogform::EquationNow(TReactionKind Kind,
                                                            const std::string& Device) const {
  return ChooseEquation(TrainerSeries(Device), Kind, Device);
}

// The readings among the selected lines; none, once said so, when more are selected than are
// labelled at once.
std::optional<std::vector<TLoggedReading>> TEventlogform::SelectedReadings() const {
  const TIndexRanges Selected = ListView1->SelectedRanges();
  if (Selected.Size() > LabelMostRows) {
    MessageDlg(*Eventlogform,
               "Select at most " + std::to_string(LabelMostRows) + " lines to label at once.",
               mtInformation, mbOK, mbOK);
    return std::nullopt;
  }
  std::vector<TLoggedReading> Readings;
  for (const TIndexRange& Range : Selected.Ranges())
    for (int Index = Range.First; Index < Range.End(); ++Index) {
      const TLogRow Row = LogRow(std::uint64_t(Index));
      if (Row.Broken)
        continue;
      if (const std::optional<TLoggedReading> Reading = ReadingOfRow(EventLogColumns(), Row.Fields))
        Readings.push_back(*Reading);
    }
  return Readings;
}

// Appended to the labels file: the log itself is never rewritten.
void TEventlogform::KeepLabel(const TReadingKey& Key, const TEventLabel& Label) {
  FLabels.insert_or_assign(Key, Label);
  ProgramLabelsLog().Append(LabelLine(Key, Label));
}

// Each selected reading gets its label changed, with the personal equation of its kind as it
// stands now; one the observer entered stays while the kind does.
void TEventlogform::Relabel(const std::function<void(TEventLabel&)>& Change) {
  const std::optional<std::vector<TLoggedReading>> Readings = SelectedReadings();
  if (!Readings)
    return;
  for (const TLoggedReading& Reading : *Readings) {
    const TEventLabel Before = LabelOf(Reading);
    TEventLabel Label = Before;
    Change(Label);
    const bool KeepsEntered =
        Before.Equation && Before.Equation->Entered && Before.Kind == Label.Kind;
    Label.Equation = !IsTimedEvent(Label.Code) ? std::nullopt
                     : KeepsEntered            ? Before.Equation
                                               : EquationNow(Label.Kind, Reading.Device);
    KeepLabel(Reading.Key, Label);
  }
  ShowColumns();
}

void TEventlogform::LabelClick(TObject* Sender) {
  const std::pair<TMenuItem*, TEventCode> Entries[] = {
      {LabelS1, TEventCode::S}, {LabelI1, TEventCode::I}, {LabelD1, TEventCode::D},
      {LabelJ1, TEventCode::J}, {LabelR1, TEventCode::R}, {LabelB1, TEventCode::B},
      {LabelF1, TEventCode::F}, {LabelE1, TEventCode::E}, {LabelO1, TEventCode::O}};
  for (const auto& [Item, Code] : Entries)
    if (Sender == Item)
      Relabel([Code = Code](TEventLabel& Label) { Label.Code = Code; });
}

void TEventlogform::KindClick(TObject* Sender) {
  const TReactionKind Kind =
      Sender == Expected1 ? TReactionKind::Expected : TReactionKind::Unexpected;
  Relabel([Kind](TEventLabel& Label) { Label.Kind = Kind; });
}

// The timed events among the selected readings, by their labels: an S or an E takes no personal
// equation.
void TEventlogform::EquationClick(TObject*) {
  const std::optional<std::vector<TLoggedReading>> Selected = SelectedReadings();
  if (!Selected)
    return;
  std::vector<TLoggedReading> Timed;
  std::string Codes;
  for (const TLoggedReading& Reading : *Selected) {
    const TEventCode Code = LabelOf(Reading).Code;
    if (!IsTimedEvent(Code))
      continue;
    Timed.push_back(Reading);
    if (Codes.size() < 40)
      Codes += std::string(Codes.empty() ? "" : ", ") + EventCodeLetter(Code);
    else if (!Codes.ends_with("..."))
      Codes += ", ...";
  }
  if (Timed.empty()) {
    MessageDlg(*Eventlogform,
               Selected->empty() ? "Select the readings to give a personal equation of your own."
                                 : "A personal equation applies to timed events (D, R, B, F, I, "
                                   "J, O): the readings selected are S or E.",
               mtInformation, mbOK, mbOK);
    return;
  }
  Equationform->Ask(std::move(Timed), Codes);
}

// The moment of entering, in UTC as the trainer dates its series, goes with the equation.
void TEventlogform::EnterEquation(const std::vector<TLoggedReading>& Readings,
                                  const TEquationEntry& Entry) {
  const std::string Entered =
      FormatTimeValue("yyyy\"-\"mm\"-\"dd hh\":\"nn\" UTC\"", CurrentReading().Universal);
  for (const TLoggedReading& Reading : Readings) {
    TEventLabel Label = LabelOf(Reading);
    if (!IsTimedEvent(Label.Code))
      continue;
    Label.Equation = TPersonalEquation{Entry.MeanMs, Entry.SpreadMs, 0,   Entered,
                                       Label.Kind,   Reading.Device, true};
    KeepLabel(Reading.Key, Label);
  }
  ShowColumns();
}

// The observation of the first selected reading: the readings of its measurement, or from an S
// to an E, looked for among the lines around it. A reading of it not labelled yet is labelled
// now as it shows, with the personal equation of its kind and device, so that the report stays as
// it is.
void TEventlogform::BitBtn4Click(TObject*) {
  const TIndexRanges Selected = ListView1->SelectedRanges();
  const std::optional<TLoggedReading> Chosen =
      Selected.Empty()
          ? std::nullopt
          : ReadingOfRow(EventLogColumns(),
                         LogRow(std::uint64_t(Selected.Ranges().front().First)).Fields);
  if (!Chosen) {
    MessageDlg(*Eventlogform, "Select a reading of the observation to report.", mtInformation, mbOK,
               mbOK);
    return;
  }
  const int First = std::max(0, Selected.Ranges().front().First - ReportSpanRows);
  const int End = int(std::min<long long>(
      ListView1->ItemCount(), (long long)Selected.Ranges().front().First + ReportSpanRows + 1));
  std::vector<TLoggedReading> Readings;
  std::size_t ChosenAt = 0;
  for (int Index = First; Index < End; ++Index) {
    const TLogRow Row = LogRow(std::uint64_t(Index));
    if (Row.Broken)
      continue;
    if (const std::optional<TLoggedReading> Reading = ReadingOfRow(EventLogColumns(), Row.Fields)) {
      if (Index == Selected.Ranges().front().First)
        ChosenAt = Readings.size();
      Readings.push_back(*Reading);
    }
  }
  const std::vector<std::size_t> Members = ObservationReadings(Readings, ChosenAt, FLabels);
  for (const std::size_t Member : Members)
    if (!FLabels.count(Readings[Member].Key))
      KeepLabel(Readings[Member].Key, LabelOf(Readings[Member]));
  ShowColumns();
  Reportform->ShowReport(BuildObservation(Readings, Members, FLabels));
}

// The columns anew, and the rows in sight drawn anew with them.
void TEventlogform::ShowColumns() {
  std::vector<TListColumn> Columns = FLogColumns;
  if (CheckBox2->Checked()) {
    std::vector<TListColumn> Front;
    for (std::size_t Index = 0; Index < ReadingColumns().size(); ++Index)
      Front.push_back({ReadingColumns()[Index], ReadingColumnWidths[Index]});
    Columns.insert(Columns.begin(), Front.begin(), Front.end());
  } else if (!FLabels.empty())
    Columns.insert(Columns.begin() + std::ptrdiff_t(LabelColumnIndex),
                   {{EventLabelColumns()[0], LabelColumnWidths[0]},
                    {EventLabelColumns()[1], LabelColumnWidths[1]}});
  const auto Caption = [](const TListColumn& Column) { return Column.Caption; };
  if (!std::ranges::equal(Columns, ListView1->Columns(), {}, Caption, Caption)) {
    // New columns empty the selection: the first selected row stays selected, so that a reading
    // just labelled can be reported at once.
    const TIndexRanges Selected = ListView1->SelectedRanges();
    ListView1->SetColumns(std::move(Columns));
    if (!Selected.Empty())
      ListView1->SelectItem(Selected.Ranges().front().First);
  }
  ListView1->UpdateItems();
}

// The window is widened, when it must be, until the readings' columns stand in the list whole: the
// list's edges and a vertical scroll bar beside them.
void TEventlogform::FitReadingColumns() {
  if (!CheckBox2->Checked())
    return;
  constexpr int ListMargins = 16; // the list's distance from the window's edges, both sides
  constexpr int ListChrome = 24;  // its frame and a vertical scroll bar
  int Wanted = ListMargins + ListChrome;
  for (const int Width : ReadingColumnWidths)
    Wanted += Width;
  if (ClientWidth() < Wanted)
    SetClientWidth(Wanted);
}

void TEventlogform::AddSettings(TIniChanges& Changes) const {
  if (FShown)
    AddEventLogBounds(Changes, {Left(), Top(), ClientWidth(), ClientHeight()});
  if (FCorrectedTimesToWrite)
    AddCorrectedTimes(Changes, CheckBox2->Checked());
  if (FSaveOptionToWrite)
    AddSaveEventLog(Changes, CheckBox1->Checked());
}
