#pragma once
// The settings object: an INI file named by its bare file name, read key by key and written one
// change at a time through the private-profile functions. It holds nothing but the name; every
// read and every write goes to the file at once, and destroying it writes nothing.
#include "settings/PrivateProfile.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Keys to set together, in this order, as one change of the file (TIniFile::Write): whoever
// writes the settings file collects all its keys here, so that a kill, a failure or another
// copy's write never leaves some of them written and others not.
class TIniChanges {
public:
  TIniChanges& WriteString(std::string_view Section, std::string_view Ident,
                           std::string_view Value);
  // Decimal: "-" for a negative number, no plus sign, no leading zeros.
  TIniChanges& WriteInteger(std::string_view Section, std::string_view Ident, int Value);
  // "1" for true, "0" for false.
  TIniChanges& WriteBool(std::string_view Section, std::string_view Ident, bool Value);

  const std::vector<TProfileEntry>& Entries() const { return FEntries; }

private:
  std::vector<TProfileEntry> FEntries;
};

class TIniFile {
public:
  explicit TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}

  const std::string& FileName() const { return FFileName; }

  // The key's value text, or Default when the file, section or key is missing.
  std::string ReadString(std::string_view Section, std::string_view Ident,
                         std::string_view Default) const;
  // The key's value by the rules of TryStrToInt; Default when it is missing or rejected.
  int ReadInteger(std::string_view Section, std::string_view Ident, int Default) const;
  // Read as an integer whose default is 1 for true and 0 for false: true when not zero.
  bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;

  // Writes every key of Changes as one change of the file: all of them or, raising
  // EIniFileException "Unable to write to <FileName>", none.
  void Write(const TIniChanges& Changes);
  // One key alone, as one change of its own; the same formats and the same error as above.
  void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
  void WriteInteger(std::string_view Section, std::string_view Ident, int Value);
  void WriteBool(std::string_view Section, std::string_view Ident, bool Value);

private:
  std::string FFileName;
};

// An integer value text, or nothing when it is rejected. Leading spaces are skipped. Then either
// decimal: an optional sign and one or more digits, within the 32-bit signed range; or hexadecimal:
// one of "$", "x", "X", "0x", "0X" and one or more hex digits, no sign, at most eight significant
// digits, the 32-bit pattern taken as signed (FFFFFFFF is -1). Nothing may follow the digits.
std::optional<int> TryStrToInt(std::string_view Text);
