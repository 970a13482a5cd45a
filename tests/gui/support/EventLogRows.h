#pragma once
// Records of the event log as a run of the program writes them, for the suites that put a log in
// place before the Event Log window reads it: a reading at Time on 2024-01-05, in UTC, and the text
// of a log file that holds such rows.
#include "record/EventLogTable.h"
#include "record/EventRecord.h"

#include <string>
#include <vector>

// The columns after the UTC offset are empty.
inline TCsvRow LogRow(int Measurement, const char* Reading, const char* Time) {
  TCsvRow Row{
      "5d0c9e2a71b4", std::to_string(Measurement), Reading, "2024-01-05", Time, "2024-01-05", Time,
      "+00:00"};
  Row.resize(EventLogColumns().size());
  return Row;
}

// The current header, then Rows, each a record of the log.
inline std::string LogText(const std::vector<TCsvRow>& Rows) {
  std::vector<TLogRow> Records;
  for (const TCsvRow& Row : Rows)
    Records.push_back({Row});
  return CsvText(EventLogColumns(), Records);
}
