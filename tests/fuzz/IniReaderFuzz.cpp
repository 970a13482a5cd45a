// The settings file's reader and writer on arbitrary file contents: no crash; every value read is
// at most ProfileValueMax bytes, on one line, trimmed; a value written reads back as written,
// leaves every other key's value as it was, changes no byte of any other line of the old text and
// adds at most four lines; writing it again changes nothing. The file functions and the read and
// write steps must agree with the text core on the same bytes. The close's three keys are one
// change: the file goes from the old bytes to the new in one replacement, all three or none,
// each key's step keeping every other line.
//
// Input: the file's whole content. Besides the three keys of "Form", names taken from the input
// (the first bracketed text, the text before "=" on the first lines) are read and written.
#include "base/Text.h"
#include "settings/FormSettings.h"
#include "settings/IniFile.h"
#include "settings/PrivateProfile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

void Check(bool Condition, const char* What) {
  if (!Condition) {
    std::fprintf(stderr, "check failed: %s\n", What);
    std::abort();
  }
}

// A configuration folder of the run's own on a memory file system, so that the file steps stay
// fast and touch nothing of the user's.
const std::filesystem::path& SettingsFile() {
  static const std::filesystem::path File = [] {
    const std::filesystem::path Base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string Template = (Base / "varnetto-ini-fuzz-XXXXXX").string();
    Check(mkdtemp(Template.data()) != nullptr, "a temporary configuration folder");
    setenv("XDG_CONFIG_HOME", Template.c_str(), 1);
    static const std::string Folder = Template;
    std::atexit([] {
      std::error_code Ignored;
      std::filesystem::remove_all(Folder, Ignored);
    });
    return std::filesystem::path(Template) / "Kelsbrook.INI";
  }();
  return File;
}

using TName = std::pair<std::string, std::string>;

std::vector<TName> NamesOfInterest(std::string_view Text) {
  std::vector<TName> Names{{"Form", "Left"}, {"Form", "Top"}, {"Form", "Always on Top"}};
  std::string Section = "Form";
  if (const std::size_t Open = Text.find('['); Open != std::string_view::npos)
    if (const std::size_t Close = Text.find(']', Open); Close != std::string_view::npos)
      Section = std::string(Trim(Text.substr(Open + 1, Close - Open - 1)));
  std::size_t Pos = 0;
  for (int Line = 0; Line < 6 && Pos < Text.size(); ++Line) {
    std::size_t End = Text.find('\n', Pos);
    End = End == std::string_view::npos ? Text.size() : End;
    const std::string_view Content = Text.substr(Pos, End - Pos);
    if (const std::size_t Equals = Content.find('='); Equals != std::string_view::npos)
      for (TName Name : {TName(Section, Trim(Content.substr(0, Equals))),
                         TName("Form", Trim(Content.substr(0, Equals)))})
        if (std::find(Names.begin(), Names.end(), Name) == Names.end())
          Names.push_back(std::move(Name));
    Pos = End + 1;
  }
  return Names;
}

void CheckRead(const std::optional<std::string>& Value) {
  if (!Value)
    return;
  Check(Value->size() <= ProfileValueMax, "a value is at most ProfileValueMax bytes");
  Check(Value->find('\n') == std::string::npos, "a value is on one line");
  if (Value->size() < ProfileValueMax)
    Check(Trim(*Value).size() == Value->size(), "a value is trimmed");
  (void)TryStrToInt(*Value);
}

std::size_t Count(std::string_view Text, char C) {
  std::size_t N = 0;
  for (const char D : Text)
    N += D == C;
  return N;
}

// The old and the new text differ in one stretch that lies inside one line of the old text.
void CheckOtherLinesKept(std::string_view Old, std::string_view New) {
  std::size_t Prefix = 0;
  while (Prefix < Old.size() && Prefix < New.size() && Old[Prefix] == New[Prefix])
    ++Prefix;
  std::size_t Suffix = 0;
  while (Suffix < Old.size() - Prefix && Suffix < New.size() - Prefix &&
         Old[Old.size() - 1 - Suffix] == New[New.size() - 1 - Suffix])
    ++Suffix;
  Check(Count(Old.substr(Prefix, Old.size() - Prefix - Suffix), '\n') == 0,
        "no other line of the old text changes");
  Check(Count(New.substr(Prefix, New.size() - Prefix - Suffix), '\n') <= 4,
        "at most four lines are added");
}

// MustWrite: the names and the value are of the kind the write step writes, never refused.
// Others: the names whose values must stay as they were.
void CheckWrite(std::string_view Text, const TName& Name, const std::vector<TName>& Others,
                const std::string& Value, bool MustWrite) {
  const std::optional<std::string> Written =
      WriteProfileValue(Text, Name.first, Name.second, Value);
  Check(Written || !MustWrite, "the write step's keys and values are written");
  if (!Written)
    return;
  Check(ReadProfileValue(*Written, Name.first, Name.second) == Value, "reads back as written");
  for (const TName& Other : Others)
    if (!EqualsNoCase(Other.first, Name.first) || !EqualsNoCase(Other.second, Name.second))
      Check(ReadProfileValue(*Written, Other.first, Other.second) ==
                ReadProfileValue(Text, Other.first, Other.second),
            "other keys keep their values");
  CheckOtherLinesKept(Text, *Written);
  Check(WriteProfileValue(*Written, Name.first, Name.second, Value) == Written,
        "writing the same value again changes nothing");
}

std::optional<int> ReadInteger(std::string_view Text, const char* Key) {
  const std::optional<std::string> Value = ReadProfileValue(Text, "Form", Key);
  return Value ? TryStrToInt(*Value) : std::nullopt;
}

void StoreFile(const std::filesystem::path& Path, std::string_view Text) {
  std::FILE* File = std::fopen(Path.c_str(), "wb");
  Check(File != nullptr, "the settings file opens");
  Check(Text.empty() || std::fwrite(Text.data(), 1, Text.size(), File) == Text.size(),
        "the input is stored");
  std::fclose(File);
}

std::string LoadFile(const std::filesystem::path& Path) {
  std::FILE* File = std::fopen(Path.c_str(), "rb");
  Check(File != nullptr, "the written file opens");
  std::string Bytes;
  char Buffer[4096];
  for (std::size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, File)) > 0;)
    Bytes.append(Buffer, N);
  std::fclose(File);
  return Bytes;
}

std::vector<TProfileEntry> CloseEntries(const TFormPlacement& Placement) {
  return {{"Form", "Left", std::to_string(Placement.Left)},
          {"Form", "Top", std::to_string(Placement.Top)},
          {"Form", "Always on Top", Placement.AlwaysOnTop ? "1" : "0"}};
}

// The close's three keys set in one go: the same text as the three single steps, each of which
// keeps every other line; all three read back, every other key keeps its value.
std::string CheckCloseChange(std::string_view Text, const std::vector<TName>& Names,
                             const TFormPlacement& Placement) {
  const std::vector<TProfileEntry> Entries = CloseEntries(Placement);
  const std::optional<std::string> Whole = WriteProfileValues(Text, Entries);
  Check(Whole.has_value(), "the close's three keys are written");
  std::string Stepwise(Text);
  for (const TProfileEntry& Entry : Entries) {
    const std::string Before = Stepwise;
    Stepwise = *WriteProfileValue(Before, Entry.Section, Entry.Key, Entry.Value);
    CheckOtherLinesKept(Before, Stepwise);
  }
  Check(*Whole == Stepwise, "the one change is the three steps taken together");
  for (const TProfileEntry& Entry : Entries)
    Check(ReadProfileValue(*Whole, Entry.Section, Entry.Key) == Entry.Value,
          "each of the three reads back as written");
  for (const TName& Other : Names)
    if (!EqualsNoCase(Other.first, "Form") ||
        std::none_of(Entries.begin(), Entries.end(), [&Other](const TProfileEntry& Entry) {
          return EqualsNoCase(Other.second, Entry.Key);
        }))
      Check(ReadProfileValue(*Whole, Other.first, Other.second) ==
                ReadProfileValue(Text, Other.first, Other.second),
            "other keys keep their values through the close");
  return *Whole;
}

// A change whose last key cannot be written writes none of it: the file keeps its old bytes.
void CheckRefusedChangeWritesNothing(std::string_view Text, const TFormPlacement& Placement) {
  TIniChanges Changes;
  for (const TProfileEntry& Entry : CloseEntries(Placement))
    Changes.WriteString(Entry.Section, Entry.Key, Entry.Value);
  Changes.WriteString("Form", "Refused", "two\nlines");
  bool Raised = false;
  try {
    TIniFile("Kelsbrook.INI").Write(Changes);
  } catch (const std::exception&) {
    Raised = true;
  }
  Check(Raised, "a refused key fails the change");
  Check(LoadFile(SettingsFile()) == Text, "a failed change leaves the old bytes");
}

// The same bytes on disk, through TIniFile and the read and write steps.
void CheckFileSteps(std::string_view Text, const std::vector<TName>& Names, int Seed) {
  StoreFile(SettingsFile(), Text);
  Check(TIniFile("Kelsbrook.INI").ReadString("Form", "Left", "\x01") ==
            ReadProfileValue(Text, "Form", "Left").value_or("\x01"),
        "ReadString reads what the core reads");
  const TFormPlacement Read = ReadFormPlacement();
  Check(Read.Left == ReadInteger(Text, "Left").value_or(500), "Left as the core reads it");
  Check(Read.Top == ReadInteger(Text, "Top").value_or(400), "Top as the core reads it");
  Check(Read.AlwaysOnTop == (ReadInteger(Text, "Always on Top").value_or(1) != 0),
        "Always on Top as the core reads it");

  const TFormPlacement Placement{-Seed, Seed * 3, Seed % 2 == 0};
  const std::string Expected = CheckCloseChange(Text, Names, Placement);
  CheckRefusedChangeWritesNothing(Text, Placement);
  // A second name of the old file: a replacement leaves it as it was, a write in place would not.
  const std::filesystem::path OldName = SettingsFile().string() + ".old";
  Check(link(SettingsFile().c_str(), OldName.c_str()) == 0, "a second name of the old file");
  WriteFormPlacement(Placement);
  Check(LoadFile(SettingsFile()) == Expected, "the write step writes what the core writes");
  Check(LoadFile(OldName) == Text, "the old file is replaced, not changed in place");
  std::filesystem::remove(OldName);
  Check(std::distance(std::filesystem::directory_iterator(SettingsFile().parent_path()),
                      std::filesystem::directory_iterator()) == 1,
        "the write leaves nothing beside the file");
  const TFormPlacement Back = ReadFormPlacement();
  Check(Back.Left == Placement.Left && Back.Top == Placement.Top &&
            Back.AlwaysOnTop == Placement.AlwaysOnTop,
        "the placement reads back as written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  const std::vector<TName> Names = NamesOfInterest(Text);
  for (const TName& Name : Names)
    CheckRead(ReadProfileValue(Text, Name.first, Name.second));
  const int Seed = int(Size % 100000);
  for (std::size_t i = 0; i < Names.size(); ++i) {
    CheckWrite(Text, Names[i], Names, std::to_string(-Seed), i < 3);
    CheckWrite(Text, Names[i], {}, std::string(Trim(Text.substr(Text.size() / 2, 40))), false);
  }
  CheckFileSteps(Text, Names, Seed);
  return 0;
}
