#pragma once
// The private-profile functions: keys of an INI file in the user's configuration folder, read one
// at a time and written one change at a time, at once, nothing cached.
//
// The file is named by a bare file name, which resolves to <name> in UserConfigFolder()
// (platform/ConfigFolder.h). A name with a directory
// part is refused: reads give the default, writes fail.
//
// The INI text as read and written here:
// - A line is a section header when, after leading blanks, it starts with "[" and holds a "]": the
//   name is what lies between them, blanks trimmed; the rest of the line is ignored.
// - A line whose first non-blank character is ";" or "#" is a comment.
// - Any other line holding "=" is a key line: the key name is the text before the first "=", the
//   value the text after it, both with blanks (space, tab, CR) trimmed.
// - Section and key names match regardless of ASCII letter case. Only the first section of a name
//   counts, and in it the first line of a key.
// - LF and CRLF line endings are both read; a UTF-8 byte order mark at the start is skipped.
// Lines before the first header, blank lines, comments and lines without "=" are kept as they are.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The longest value text a read returns; a longer value is cut to its first ProfileValueMax bytes.
inline constexpr std::size_t ProfileValueMax = 2047;

// The value of Key in Section of the file, or Default when the file, the section or the key is
// missing or the file cannot be read. Never creates or changes anything.
std::string GetPrivateProfileString(std::string_view Section, std::string_view Key,
                                    std::string_view Default, std::string_view FileName);

// One key of a section set to a value: one part of a change of the file.
struct TProfileEntry {
  std::string Section;
  std::string Key;
  std::string Value;
};

// Sets every entry, in their order, as one change of the file: it is read once, each key is set
// in place when it is there, otherwise added as a new line at the end of its section, adding the
// section at the end of the file, and the file and its folder (mode 0700) when missing; then the
// file is replaced once, atomically (platform/FileReplace.h), through a symlink at its target,
// with its mode bits and owner kept. Every other byte of the file is kept; added lines take the
// file's own line ending. Other processes' writes through this function are serialised with
// this one (platform/WriteLock.h), so no write is lost between another's read and replace.
// Returns false and leaves the file as it was when anything fails, and when any entry would not
// read back as written (see WriteProfileValue): then nothing is written.
bool WritePrivateProfileStrings(std::span<const TProfileEntry> Entries, std::string_view FileName);

// The change of one key alone, as above.
bool WritePrivateProfileString(std::string_view Section, std::string_view Key,
                               std::string_view Value, std::string_view FileName);

// The text core under both file functions, for tests and fuzzing: the same rules on INI text held
// in memory.
std::optional<std::string> ReadProfileValue(std::string_view Text, std::string_view Section,
                                            std::string_view Key);

// Text with Key in Section set to Value, or nothing when the names or the value cannot be written
// so that they read back unchanged: an empty name, a line break or NUL anywhere, blanks at either
// end, "]" in the section, "=" in the key or a key starting with "[", ";" or "#", or a value
// longer than ProfileValueMax.
std::optional<std::string> WriteProfileValue(std::string_view Text, std::string_view Section,
                                             std::string_view Key, std::string_view Value);

// Text with every entry set in turn by WriteProfileValue, or nothing when any entry is refused.
std::optional<std::string> WriteProfileValues(std::string_view Text,
                                              std::span<const TProfileEntry> Entries);
