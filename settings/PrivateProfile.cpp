#include "settings/PrivateProfile.h"

// The INI text core and the file functions over it, the same on every system; where the file
// lives is the system's (platform/ProfileLocation.h).
#include "base/Text.h"
#include "platform/ConfigFolder.h"
#include "platform/FileReplace.h"
#include "platform/ProfileLocation.h"
#include "platform/RegularFile.h"
#include "platform/WriteLock.h"

#include <algorithm>

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// One line of the text: [Begin, End) is its content, [End, Next) its "\n" (empty on a last line
// without one). A CR before the "\n" belongs to the content and is trimmed as a blank.
struct TLine {
  std::size_t Begin = 0;
  std::size_t End = 0;
  std::size_t Next = 0;
};

enum class TLineKind { Blank, Comment, Section, Key, Other };

struct TLineClass {
  explicit TLineClass(TLineKind Kind, std::string_view Name = {}) : Kind(Kind), Name(Name) {}
  TLineKind Kind;
  std::string_view Name;      // of the section or the key
  std::size_t ValueBegin = 0; // the trimmed value of a key line, as offsets into the line
  std::size_t ValueEnd = 0;
};

// The one line classifier behind every reader and writer.
TLineClass ClassifyLine(std::string_view Line) {
  const std::string_view Content = Trim(Line);
  if (Content.empty())
    return TLineClass(TLineKind::Blank);
  if (Content.front() == ';' || Content.front() == '#')
    return TLineClass(TLineKind::Comment);
  if (Content.front() == '[') {
    const std::size_t Close = Content.find(']');
    if (Close != std::string_view::npos)
      return TLineClass(TLineKind::Section, Trim(Content.substr(1, Close - 1)));
  }
  const std::size_t Equals = Line.find('=');
  if (Equals == std::string_view::npos)
    return TLineClass(TLineKind::Other);
  TLineClass Result(TLineKind::Key, Trim(Line.substr(0, Equals)));
  const std::string_view Value = Trim(Line.substr(Equals + 1));
  Result.ValueBegin = Value.empty() ? Equals + 1 : std::size_t(Value.data() - Line.data());
  Result.ValueEnd = Result.ValueBegin + Value.size();
  return Result;
}

// Where a key stands in the text, or where it would go.
struct TKeyPlace {
  bool SectionFound = false;
  bool KeyFound = false;
  std::size_t ValueBegin = 0; // the key's trimmed value in the text, when found
  std::size_t ValueEnd = 0;
  TLine InsertAfter;          // the section's last key line, or its header
  bool AnyLine = false;       // the text holds a line besides a byte order mark
  bool LastLineBlank = false; // of the whole text; known when the section is not found
};

// The one reading core: a single pass over the lines.
TKeyPlace FindKey(std::string_view Text, std::string_view Section, std::string_view Key) {
  TKeyPlace Place;
  bool InSection = false;
  std::size_t Pos = Text.substr(0, Bom.size()) == Bom ? Bom.size() : 0;
  while (Pos < Text.size()) {
    const std::size_t Newline = Text.find('\n', Pos);
    const TLine Line{Pos, Newline == std::string_view::npos ? Text.size() : Newline,
                     Newline == std::string_view::npos ? Text.size() : Newline + 1};
    Pos = Line.Next;
    const TLineClass Class = ClassifyLine(Text.substr(Line.Begin, Line.End - Line.Begin));
    Place.AnyLine = true;
    Place.LastLineBlank = Class.Kind == TLineKind::Blank;
    if (Class.Kind == TLineKind::Section) {
      if (InSection)
        break;
      if (!Place.SectionFound && EqualsNoCase(Class.Name, Section)) {
        Place.SectionFound = InSection = true;
        Place.InsertAfter = Line;
      }
    } else if (InSection && Class.Kind == TLineKind::Key) {
      if (EqualsNoCase(Class.Name, Key)) {
        Place.KeyFound = true;
        Place.ValueBegin = Line.Begin + Class.ValueBegin;
        Place.ValueEnd = Line.Begin + Class.ValueEnd;
        break;
      }
      Place.InsertAfter = Line;
    }
  }
  return Place;
}

// The ending of the text's first line, which added lines copy: LF unless that line ends in CRLF.
std::string_view LineEnding(std::string_view Text) {
  const std::size_t Newline = Text.find('\n');
  return Newline != std::string_view::npos && Newline > 0 && Text[Newline - 1] == '\r' ? "\r\n"
                                                                                       : "\n";
}

bool IsPlainText(std::string_view Text) {
  return Text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
         Trim(Text).size() == Text.size();
}

bool CanWrite(std::string_view Section, std::string_view Key, std::string_view Value) {
  return !Section.empty() && IsPlainText(Section) && Section.find(']') == std::string_view::npos &&
         !Key.empty() && IsPlainText(Key) && Key.find('=') == std::string_view::npos &&
         Key.find_first_of("[;#") != 0 && IsPlainText(Value) && Value.size() <= ProfileValueMax;
}

// The file's bytes; an empty text when it does not exist, nothing when it cannot be read or is
// not a regular file. The settings file is read whatever its size. While the file does not exist,
// an earlier installation's file stands in for it (not Exists, with that file's bytes), so its
// keys are read and its other lines kept by the first write, which makes the file.
std::optional<TFileText> ReadFileText(const std::string& Path, std::string_view FileName) {
  std::optional<TFileText> File = ReadRegularFile(Path, NoSizeLimit);
  if (!File || File->Exists)
    return File;
  for (const std::string& Earlier : EarlierProfilePaths(FileName))
    if (std::optional<TFileText> Old = ReadRegularFile(Earlier, NoSizeLimit); Old && Old->Exists)
      return TFileText{false, std::move(Old->Bytes)};
  return File;
}

} // namespace

std::optional<std::string> ReadProfileValue(std::string_view Text, std::string_view Section,
                                            std::string_view Key) {
  const TKeyPlace Place = FindKey(Text, Section, Key);
  if (!Place.KeyFound)
    return std::nullopt;
  return std::string(
      Text.substr(Place.ValueBegin, std::min(Place.ValueEnd - Place.ValueBegin, ProfileValueMax)));
}

std::optional<std::string> WriteProfileValue(std::string_view Text, std::string_view Section,
                                             std::string_view Key, std::string_view Value) {
  if (!CanWrite(Section, Key, Value))
    return std::nullopt;
  const TKeyPlace Place = FindKey(Text, Section, Key);
  if (Place.KeyFound)
    return std::string(Text.substr(0, Place.ValueBegin))
        .append(Value)
        .append(Text.substr(Place.ValueEnd));
  const std::string_view Ending = LineEnding(Text);
  const std::string KeyLine = std::string(Key).append("=").append(Value).append(Ending);
  if (Place.SectionFound) {
    const TLine& After = Place.InsertAfter;
    std::string Result(Text.substr(0, After.Next));
    if (After.Next == After.End) // the text's last line, without an ending of its own
      Result.append(Ending);
    return Result.append(KeyLine).append(Text.substr(After.Next));
  }
  std::string Result(Text);
  if (Place.AnyLine) {
    if (Result.back() != '\n')
      Result.append(Ending);
    if (!Place.LastLineBlank) // a blank line between the sections
      Result.append(Ending);
  }
  return Result.append("[").append(Section).append("]").append(Ending).append(KeyLine);
}

std::string GetPrivateProfileString(std::string_view Section, std::string_view Key,
                                    std::string_view Default, std::string_view FileName) {
  const std::optional<std::string> Path = ProfilePath(FileName);
  const std::optional<TFileText> File = Path ? ReadFileText(*Path, FileName) : std::nullopt;
  const std::optional<std::string> Value =
      File ? ReadProfileValue(File->Bytes, Section, Key) : std::nullopt;
  return Value ? *Value : std::string(Default);
}

std::optional<std::string> WriteProfileValues(std::string_view Text,
                                              std::span<const TProfileEntry> Entries) {
  std::string Result(Text);
  for (const TProfileEntry& Entry : Entries) {
    std::optional<std::string> Next =
        WriteProfileValue(Result, Entry.Section, Entry.Key, Entry.Value);
    if (!Next)
      return std::nullopt;
    Result = std::move(*Next);
  }
  return Result;
}

bool WritePrivateProfileStrings(std::span<const TProfileEntry> Entries, std::string_view FileName) {
  const std::optional<std::string> Path = ProfilePath(FileName);
  if (!Path)
    return false;
  const TWriteLock Lock(*Path);
  const std::optional<TFileText> File = ReadFileText(*Path, FileName);
  if (!File)
    return false;
  const std::optional<std::string> Text = WriteProfileValues(File->Bytes, Entries);
  if (!Text)
    return false;
  if (!File->Exists && !MakePrivateFolder(UserConfigFolder()))
    return false;
  return ReplaceFileWhole(*Path, *Text);
}

bool WritePrivateProfileString(std::string_view Section, std::string_view Key,
                               std::string_view Value, std::string_view FileName) {
  const TProfileEntry Entry{std::string(Section), std::string(Key), std::string(Value)};
  return WritePrivateProfileStrings({&Entry, 1}, FileName);
}
