#pragma once
// The event log as a table, for the Event Log window: the records of the whole file (RFC 4180:
// quoted fields may hold commas, quotes and line breaks), and the texts that the window copies and
// saves.
#include <string>
#include <string_view>
#include <vector>

using TCsvRow = std::vector<std::string>;

// Every record of Text, in order. Records end in CR LF or LF; a final line ending starts no record
// and blank lines are no records. A UTF-8 byte order mark at the start is skipped. Broken quoting
// loses nothing: a quote inside an unquoted field and text after a closing quote are kept as
// they stand, and a quoted field still open at the end holds the rest of the text.
std::vector<TCsvRow> ParseCsvText(std::string_view Text);

// Header then Rows as a spreadsheet takes them from the clipboard: fields separated by tabs,
// each row ended by a line break. A tab or line break inside a field becomes a space, so that no
// field spills into the next cell or row.
std::string TabSeparatedText(const TCsvRow& Header, const std::vector<TCsvRow>& Rows);

// Header then Rows as the log writes them: RFC 4180, each record ended by CR LF.
std::string CsvText(const TCsvRow& Header, const std::vector<TCsvRow>& Rows);
