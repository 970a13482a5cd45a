#pragma once
// The event log as a table, for the Event Log window: the lines of a log file read one physical
// line at a time, and the texts that the window copies and saves.
//
// The program never writes a line break inside a field, so a record is one line: a line whose
// quoting is broken, or whose fields do not fit its file's header (a line cut short by a process
// killed while writing it, a note typed into the file by hand), is listed as it stands and marked,
// and the next line is read afresh.
#include "record/EventRecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using TCsvRow = std::vector<std::string>;

// One line of the log as the window lists it.
struct TLogRow {
  TCsvRow Fields;      // in the program's columns, EventLogColumns(); a broken line: its text alone
  bool Broken = false; // no record of the log: Fields holds the line as it stands
  bool operator==(const TLogRow&) const = default;
};

// Reads the lines of one log file. The first line says how the rest map to the program's columns:
// a header the program has written (or a later version's, which only adds columns at its end)
// maps them by column name; a file without one is read in the current columns. Once the header is
// taken, Row reads any line, in any order and from any thread.
class TEventLogLines {
public:
  // KnownHeaders: every header the program has written, the current one last.
  explicit TEventLogLines(const std::vector<TCsvRow>& KnownHeaders = EventLogHeaders());

  // The file's first line, without its line ending (a UTF-8 byte order mark before it is
  // skipped). True when it is a header, which then gives no row; false when it is none, and then
  // it is a row like the others.
  bool TakeHeader(std::string_view FirstLine);

  // One line without its line feed (a carriage return before it is taken off): nothing for a
  // blank line, else its row.
  std::optional<TLogRow> Row(std::string_view Line) const;

private:
  static constexpr std::size_t NoColumn = std::size_t(-1);

  std::vector<TCsvRow> FKnown;
  std::size_t FFileColumns;         // the fields of a record of this file
  std::vector<std::size_t> FSource; // for each of the program's columns, its field in the file
};

// Every record of a CSV file's Text that the program wrote, one per physical line, its header
// included: its fields, or a line whose quoting is broken as its text alone. Lines end in LF or
// CR LF; blank lines are none; a UTF-8 byte order mark at the start is skipped.
std::vector<TCsvRow> ParseCsvText(std::string_view Text);

// Every row of a log file's Text, its header taken off, as TEventLogLines reads them. Lines end
// in LF or CR LF; a final line ending starts no line.
std::vector<TLogRow> ReadEventLogText(std::string_view Text,
                                      const std::vector<TCsvRow>& KnownHeaders = EventLogHeaders());

// Header then Rows as a spreadsheet takes them from the clipboard: fields separated by tabs,
// each row ended by a line break. A tab or line break inside a field becomes a space, so that no
// field spills into the next cell or row.
std::string TabSeparatedText(const TCsvRow& Header, const std::vector<TCsvRow>& Rows);

// Header then Rows as the log writes them: RFC 4180, each line ended by CR LF; a broken line
// as it stood in the log.
std::string CsvText(const TCsvRow& Header, const std::vector<TLogRow>& Rows);
