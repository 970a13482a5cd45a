#include "forms/Eventlog.h"

#include "base/Exception.h"
#include "forms/Reaction.h"
#include "platform/FileReplace.h"
#include "platform/RegularFile.h"
#include "record/EventLogArchive.h"
#include "record/EventRecord.h"
#include "record/ProgramLog.h"
#include "settings/EventLogSettings.h"
#include "time/TimeValue.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/FormDescription.h"

#include <algorithm>

TEventlogform* Eventlogform = nullptr;

TEventlogform::TEventlogform() {
  LoadDescription(*this, Description());
}

// The switch takes effect here, before the first Start can be clicked; the stored place, when
// there is one, replaces the first place beside the main window.
void TEventlogform::FormCreate(TObject*) {
  const TSaveEventLogOption Save = ReadSaveEventLog();
  CheckBox1->SetChecked(Save.Value);
  ProgramEventLog().SetEnabled(Save.Value);
  FSaveOptionToWrite = Save.Stored;
  FLogColumns = ListView1->Columns();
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

std::string_view WithoutLineEnd(std::string_view Line) {
  if (Line.ends_with(EventLogLineEnd))
    Line.remove_suffix(std::string_view(EventLogLineEnd).size());
  return Line;
}

} // namespace

// Each opening reads the file anew, so the lines of other copies of the program show too. The
// lines this copy has handed over and the writer has not yet finished follow, unless the file
// already has them; nothing waits for the writer, so a Start or Stop is never held up. They are
// in the current columns whatever the file's header, as the writer begins a fresh log for them
// when the header is another. A file that cannot be read is said so; the window still opens.
void TEventlogform::FormShow(TObject*) {
  FShown = true;
  ReactionResultsChanged();
  ListView1->SetItems({});
  const std::vector<std::string> Unwritten = ProgramEventLog().Unwritten();
  std::string Why;
  std::optional<TFileText> File = ReadRegularFile(ProgramEventLog().Path(), NoSizeLimit, &Why);
  if (!File)
    throw Exception("Unable to read the event log " + ProgramEventLog().Path() + ": " + Why);
  std::vector<TLogRow> Rows = ReadEventLogText(File->Bytes);
  const TEventLogLines Current;
  for (std::size_t Line = LinesEndingText(File->Bytes, Unwritten); Line < Unwritten.size(); ++Line)
    if (std::optional<TLogRow> Row = Current.Row(WithoutLineEnd(Unwritten[Line])))
      Rows.push_back(std::move(*Row));
  ShowLines(std::move(Rows));
}

void TEventlogform::ShowLines(std::vector<TLogRow> Rows) {
  FRows = std::move(Rows);
  ShowCorrected();
}

void TEventlogform::LineLogged(const std::string& Line) {
  if (!Visible())
    return;
  std::optional<TLogRow> Row = TEventLogLines().Row(Line);
  if (!Row)
    return;
  ListView1->AddItem(ShownRow(*Row));
  FRows.push_back(std::move(*Row));
  ListView1->MakeVisible(int(ListView1->Items().size()) - 1);
}

std::vector<TCsvRow> TEventlogform::SelectedOrAllRows() const {
  const std::vector<int> Selected = ListView1->SelectedIndexes();
  if (Selected.empty())
    return ListView1->Items();
  std::vector<TCsvRow> Rows;
  for (const int Index : Selected)
    Rows.push_back(ListView1->Items()[std::size_t(Index)]);
  return Rows;
}

// With the column names first, so that a spreadsheet gets its headings too. Copy in the context
// menu and Ctrl+C run this as well.
void TEventlogform::BitBtn1Click(TObject*) {
  Clipboard()->SetAsText(TabSeparatedText(ShownHeader(), SelectedOrAllRows()));
}

// Every line listed, whatever is selected, in the log's own format: without the corrected column.
void TEventlogform::BitBtn2Click(TObject*) {
  if (!SaveDialog1->Execute(*Eventlogform))
    return;
  if (!ReplaceFileWhole(SaveDialog1->FileName(), CsvText(EventLogColumns(), FRows)))
    throw Exception("Unable to write to " + SaveDialog1->FileName());
}

// The old log is kept under the date and time of the clearing; every copy of the program writes
// its next line into a fresh log.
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
  ShowLines({});
}

void TEventlogform::CheckBox1Click(TObject*) {
  ProgramEventLog().SetEnabled(CheckBox1->Checked());
  FSaveOptionToWrite = true;
}

// One correction at a time: checking one box clears the other.
void TEventlogform::CheckBox2Click(TObject*) {
  if (CheckBox2->Checked())
    CheckBox3->SetChecked(false);
  ShowCorrected();
}

void TEventlogform::CheckBox3Click(TObject*) {
  if (CheckBox3->Checked())
    CheckBox2->SetChecked(false);
  ShowCorrected();
}

namespace {

// The trainer's last result of Kind; none before the trainer exists.
std::optional<TReactionResult> TrainerResult(TReactionKind Kind) {
  return Reactionform ? Reactionform->Result(Kind) : std::nullopt;
}

} // namespace

// A kind not measured has no box; with neither, the line says where to measure them.
void TEventlogform::ReactionResultsChanged() {
  const auto Show = [](TCheckBox* Box, const char* Kind,
                       const std::optional<TReactionResult>& Result) {
    Box->SetVisible(Result.has_value());
    if (!Result) {
      Box->SetChecked(false);
      return;
    }
    Box->SetCaption(std::string("corrected by ") + Kind + ", " + ReactionText(Result->MeanMs));
  };
  const std::optional<TReactionResult> Unexpected = TrainerResult(TReactionKind::Unexpected);
  const std::optional<TReactionResult> Expected = TrainerResult(TReactionKind::Expected);
  Show(CheckBox2, "unexpected events", Unexpected);
  Show(CheckBox3, "expected events", Expected);
  Label1->SetCaption(Unexpected || Expected
                         ? "Personal equation:"
                         : "Personal equation: not measured yet (Reaction Time... in the main "
                           "window's menu)");
  ShowCorrected();
}

std::optional<double> TEventlogform::CorrectionMs() const {
  const auto Mean = [](TReactionKind Kind) -> std::optional<double> {
    const std::optional<TReactionResult> Result = TrainerResult(Kind);
    return Result ? std::optional<double>(Result->MeanMs) : std::nullopt;
  };
  if (CheckBox2->Checked())
    return Mean(TReactionKind::Unexpected);
  if (CheckBox3->Checked())
    return Mean(TReactionKind::Expected);
  return std::nullopt;
}

namespace {

// The corrected column stands right after the UTC date and time it corrects.
std::size_t CorrectedColumnIndex() {
  const std::vector<std::string>& Columns = EventLogColumns();
  return std::size_t(std::find(Columns.begin(), Columns.end(), "UTC time") - Columns.begin()) + 1;
}

constexpr const char* CorrectedColumnName = "corrected UTC";
constexpr int CorrectedColumnWidth = 170;

} // namespace

// A line that is no record of the log is listed as it stands in the first column, where its
// beginning shows, and marked in the second.
TCsvRow TEventlogform::ShownRow(const TLogRow& Row) const {
  if (Row.Broken)
    return {Row.Fields.front(), BrokenLineMark};
  const std::optional<double> Correction = CorrectionMs();
  if (!Correction)
    return Row.Fields;
  TCsvRow Shown = Row.Fields;
  const std::size_t Index = CorrectedColumnIndex();
  Shown.insert(Shown.begin() + std::ptrdiff_t(Index),
               CorrectedDateTimeText(Shown[Index - 2], Shown[Index - 1], *Correction));
  return Shown;
}

TCsvRow TEventlogform::ShownHeader() const {
  TCsvRow Header = EventLogColumns();
  if (CorrectionMs())
    Header.insert(Header.begin() + std::ptrdiff_t(CorrectedColumnIndex()), CorrectedColumnName);
  return Header;
}

// The columns and every row anew, from the log's records as listed.
void TEventlogform::ShowCorrected() {
  std::vector<TListColumn> Columns = FLogColumns;
  if (CorrectionMs())
    Columns.insert(Columns.begin() + std::ptrdiff_t(CorrectedColumnIndex()),
                   {CorrectedColumnName, CorrectedColumnWidth});
  if (Columns.size() != ListView1->Columns().size())
    ListView1->SetColumns(std::move(Columns));
  std::vector<TCsvRow> Shown;
  for (const TLogRow& Row : FRows)
    Shown.push_back(ShownRow(Row));
  ListView1->SetItems(std::move(Shown));
  ListView1->MakeVisible(int(ListView1->Items().size()) - 1);
}

void TEventlogform::AddSettings(TIniChanges& Changes) const {
  if (FShown)
    AddEventLogBounds(Changes, {Left(), Top(), ClientWidth(), ClientHeight()});
  if (FSaveOptionToWrite)
    AddSaveEventLog(Changes, CheckBox1->Checked());
}
