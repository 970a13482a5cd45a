#pragma once
// The program's one event log, at EventLogPath() as it stands at the first use, and the
// identifier of this run. The log's writer finishes what is waiting when the program ends.
#include "record/EventLog.h"

#include <string>

TEventLog& ProgramEventLog();

// The stamp of this moment, local time, that a log moved aside is named after (Clear, or a log of
// another header): 2024-01-05-130509.
std::string ArchiveStampNow();
const std::string& ProgramRunId();

// Waits, a few seconds at most, until the lines handed over are on disk (or the log is failing):
// for an end that runs no destructors, such as one by a signal.
void SettleProgramEventLog();
