#pragma once
// The program's one event log, at EventLogPath() as it stands at the first use, and the
// identifier of this run. The log's writer finishes what is waiting when the program ends.
#include "platform/EventLog.h"

#include <string>

TEventLog& ProgramEventLog();
const std::string& ProgramRunId();

// Waits, a few seconds at most, until the lines handed over are on disk (or the log is failing):
// for an end that runs no destructors, such as one by a signal.
void SettleProgramEventLog();
