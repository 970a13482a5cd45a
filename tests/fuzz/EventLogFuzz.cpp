// The event log on arbitrary file contents, as the Event Log window reads it and the writer
// appends to it: no crash; every line is a row of the program's columns or one that stands as it
// was, hiding no line after it; the line-at-a-time reader agrees with the whole-text one; Save As
// of the rows reads back as the same rows; and an append keeps every byte the file held, in the
// log itself or in the log it moved aside, with the new line after them.
//
// Input: the log file's whole content.
#include "record/EventLog.h"
#include "record/EventLogTable.h"
#include "record/EventLogTail.h"
#include "record/EventRecord.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool Condition, const char* What) {
  if (!Condition) {
    std::fprintf(stderr, "check failed: %s\n", What);
    std::abort();
  }
}

// A folder of the run's own on a memory file system, emptied before each input.
const std::filesystem::path& Folder() {
  static const std::filesystem::path Made = [] {
    const std::filesystem::path Base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string Template = (Base / "varnetto-log-fuzz-XXXXXX").string();
    Check(mkdtemp(Template.data()) != nullptr, "a temporary folder");
    static const std::string Kept = Template;
    std::atexit([] {
      std::error_code Ignored;
      std::filesystem::remove_all(Kept, Ignored);
    });
    return std::filesystem::path(Template);
  }();
  return Made;
}

std::string Load(const std::filesystem::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

std::string_view WithoutLineEnd(std::string_view Line) {
  return Line.ends_with('\r') ? Line.substr(0, Line.size() - 1) : Line;
}

std::vector<std::string_view> PhysicalLines(std::string_view Text) {
  std::vector<std::string_view> Lines;
  for (std::size_t At = 0; At < Text.size();) {
    const std::size_t End = std::min(Text.find('\n', At), Text.size());
    Lines.push_back(Text.substr(At, End - At));
    At = End + 1;
  }
  return Lines;
}

void CheckReading(std::string_view Text) {
  const std::vector<TLogRow> Rows = ReadEventLogText(Text);
  std::string_view Body = Text;
  if (Body.starts_with(Utf8ByteOrderMark))
    Body.remove_prefix(Utf8ByteOrderMark.size());
  const std::vector<std::string_view> Lines = PhysicalLines(Body);
  std::size_t Blank = 0;
  for (std::string_view Line : Lines)
    Blank += Line.empty() || Line == "\r";
  Check(Rows.size() <= Lines.size() && Rows.size() + Blank + 1 >= Lines.size(),
        "every line but the header and the blank ones is a row");
  for (const TLogRow& Row : Rows) {
    Check(Row.Broken ? Row.Fields.size() == 1 : Row.Fields.size() == EventLogColumns().size(),
          "a row has the program's columns, or is a line as it stood");
    Check(!Row.Broken || Row.Fields.front().find('\n') == std::string::npos,
          "a line as it stood is one line");
  }

  // The same lines one at a time, the last first: a row does not depend on the lines before it.
  TEventLogLines One;
  const bool Headed = !Lines.empty() && One.TakeHeader(Lines.front());
  std::vector<TLogRow> Again;
  for (std::size_t Index = Lines.size(); Index > (Headed ? 1 : 0); --Index)
    if (std::optional<TLogRow> Row = One.Row(Lines[Index - 1]))
      Again.insert(Again.begin(), std::move(*Row));
  Check(Again == Rows, "a line at a time reads as the whole text");

  // Saved under today's header, the rows read back as they were, unless the file's header was
  // a later version's, against which a line of today's shape stood as no record.
  if (!Headed || SplitCsvRecord(WithoutLineEnd(Lines.front())) == EventLogColumns())
    Check(ReadEventLogText(CsvText(EventLogColumns(), Rows)) == Rows,
          "the rows saved read back as the same rows");
}

void CheckAppending(std::string_view Text) {
  std::error_code Ignored;
  for (const auto& Entry : std::filesystem::directory_iterator(Folder()))
    std::filesystem::remove_all(Entry.path(), Ignored);
  const std::filesystem::path Log = Folder() / "events.csv";
  std::ofstream(Log, std::ios::binary) << Text;
  const std::string Line = "fuzz,line\r\n";
  Check(AppendWholeLines(Log.string(), EventLogHeader(), Line, [] { return std::string("stamp"); })
            .empty(),
        "the append succeeds");
  const std::string After = Load(Log);
  const std::filesystem::path Aside = Folder() / "events-stamp.csv";
  if (std::filesystem::exists(Aside)) {
    Check(Load(Aside) == Text, "the log moved aside holds every byte it held");
    Check(After == EventLogHeader() + "\r\n" + Line, "a fresh log begins with the header");
    return;
  }
  Check(After.starts_with(Text), "every byte the log held stays");
  Check(After.ends_with("\n" + Line) || After == EventLogHeader() + "\r\n" + Line,
        "the new line stands on a line of its own");
  Check(Text.empty() || After.size() - Text.size() <= Line.size() + 2, "nothing else is added");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  CheckReading(Text);
  CheckAppending(Text);
  return 0;
}
