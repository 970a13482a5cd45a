#pragma once
// The rules an append to the log follows for what it already holds (record/EventLog.cpp): no byte
// that was in the file before an append is ever changed or cut, and no row goes into a file of
// another shape.
#include <cstddef>
#include <string>
#include <string_view>

// What a spreadsheet may put before the header of a log it saved.
inline constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// The ending that goes before the new lines in a log whose last byte is LastByte, so that what
// the file holds stays a line of its own: none after a line feed, a line feed after a carriage
// return, else CR LF (after a line cut short by a process killed while writing it, or a note
// typed in without a line break).
std::string_view EndingBeforeNewLines(char LastByte);

// How many of a log's first bytes HasHeader needs: a byte order mark, the header and its line
// ending.
std::size_t HeaderBytesNeeded(const std::string& Header);

// Whether a log whose first bytes are Start (HeaderBytesNeeded of them, or the whole file when it
// is shorter) has Header as its first line: a UTF-8 byte order mark (a spreadsheet's) may stand
// before it, and a line ending or the end of the file follows it.
bool HasHeader(std::string_view Start, const std::string& Header);
