#include "record/ProgramLog.h"

#include "record/EventRecord.h"
#include "time/TimeValue.h"

TEventLog& ProgramEventLog() {
  static TEventLog Log(EventLogPath(), EventLogHeader(), ArchiveStampNow);
  return Log;
}

std::string ArchiveStampNow() {
  return FormatTimeValue("yyyy\"-\"mm\"-\"dd\"-\"hhnnss", CurrentDateTime());
}

void SettleProgramEventLog() {
  ProgramEventLog().WaitUntilSettled(std::chrono::seconds(3));
}

const std::string& ProgramRunId() {
  static const std::string Id = NewRunId();
  return Id;
}
