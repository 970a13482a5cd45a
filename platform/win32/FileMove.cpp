// Moving the log aside on Windows: MoveFileExW without MOVEFILE_REPLACE_EXISTING never replaces
// a file, and works while another copy holds the log open (it opens it with FILE_SHARE_DELETE).
#include "platform/FileMove.h"

#include "platform/win32/FileIo.h"
#include "platform/win32/WideText.h"

TMoveResult MoveWithoutReplacing(const std::string& From, const std::string& To) {
  if (MoveFileExW(Widen(From).c_str(), Widen(To).c_str(), MOVEFILE_WRITE_THROUGH))
    return {TMoveResult::Moved, {}};
  const DWORD Error = GetLastError();
  if (Error == ERROR_FILE_NOT_FOUND)
    return {TMoveResult::NoSource, {}};
  if (Error == ERROR_ALREADY_EXISTS || Error == ERROR_FILE_EXISTS)
    return {TMoveResult::TargetTaken, ErrorText(ERROR_ALREADY_EXISTS)};
  return {TMoveResult::Failed, ErrorText(Error)};
}
