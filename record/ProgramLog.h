#pragma once
// The program's one event log, at EventLogPath() as it stands at the first use, and the
// identifier of this run. The log's writer finishes what is waiting when the program ends.
#include "record/EventLabels.h"
#include "record/EventLog.h"

#include <map>

#include <string>

TEventLog& ProgramEventLog();

// The observer's labels of readings (record/EventLabels.h), in labels.csv beside the event log:
// appended by a writer of their own, so that labelling never waits for the disk either.
TEventLog& ProgramLabelsLog();
// The labels as the file and the lines still waiting hold them: at most a few bytes a reading, so
// read whole (up to 64 MiB); none when the file cannot be read.
std::map<TReadingKey, TEventLabel> ProgramLabels();

// The stamp of this moment, local time, that a log moved aside is named after (Clear, or a log of
// another header): 2024-01-05-130509.
std::string ArchiveStampNow();
const std::string& ProgramRunId();

// Waits, a few seconds at most, until the lines handed over are on disk (or the log is failing):
// for an end that runs no destructors, such as one by a signal.
void SettleProgramEventLog();
