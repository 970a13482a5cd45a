// The name a cleared log is moved aside under; the move itself is the system's
// (platform/FileMove.h).
#include "record/EventLogArchive.h"

#include "platform/FileMove.h"
#include "platform/PathSyntax.h"

#include <utility>

namespace {

// More logs moved aside within one second than anyone clears by hand: something else is wrong.
constexpr int MaxArchivesPerStamp = 1000;

// The name of the moved file: the stamp (and the count) go before the extension.
std::string ArchiveName(const std::string& Path, const std::string& Stamp, int Count) {
  const std::size_t Separator = LastFolderSeparator(Path);
  const std::size_t Dot = Path.rfind('.');
  const bool HasExtension =
      Dot != std::string::npos && (Separator == std::string::npos || Dot > Separator + 1);
  const std::string Stem = HasExtension ? Path.substr(0, Dot) : Path;
  const std::string Extension = HasExtension ? Path.substr(Dot) : std::string();
  const std::string Suffix = Count > 1 ? "-" + std::to_string(Count) : std::string();
  return Stem + "-" + Stamp + Suffix + Extension;
}

} // namespace

TArchiveResult ArchiveFile(const std::string& Path, const std::string& Stamp) {
  std::string Taken; // why the last name was refused, told when every count is taken
  for (int Count = 1; Count <= MaxArchivesPerStamp; ++Count) {
    const std::string Target = ArchiveName(Path, Stamp, Count);
    TMoveResult Move = MoveWithoutReplacing(Path, Target);
    switch (Move.Outcome) {
    case TMoveResult::Moved:
      return {Target, {}};
    case TMoveResult::NoSource:
      return {}; // no log to move aside
    case TMoveResult::TargetTaken:
      Taken = std::move(Move.Error);
      break;
    case TMoveResult::Failed:
      return {{}, std::move(Move.Error)};
    }
  }
  return {{}, Taken};
}
