#pragma once
// The lines of the event log: one CSV record (RFC 4180, UTF-8) per Start and Stop, with a fixed
// header line. Dates and times are ISO 8601 whatever the user's locale, so the file reads the same
// everywhere. Each line carries the clock's synchronisation as the kernel last gave it.
#include "platform/KernelClock.h"
#include "record/InputDevice.h"
#include "time/Reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The column names, in file order.
const std::vector<std::string>& EventLogColumns();
// The header line: the column names as one record, without the line ending.
std::string EventLogHeader();

// How the log grows columns. A new column goes at the end of EventLogColumns(), and the header
// it replaces stays in EventLogHeaders(), so that every file an earlier version wrote is still
// read (its rows map to the columns by name). The writer never appends rows of one shape to a
// file whose header is another's: a log whose first line is not the current header is moved
// aside, as Clear moves it, and a fresh log begins with the current header.
//
// Every header the program has written, oldest first; the last is EventLogColumns().
const std::vector<std::vector<std::string>>& EventLogHeaders();

enum class TEventKind { Start, Stop };

struct TEventRecord {
  std::string Run;     // the identifier of this run of the program
  int Measurement = 0; // the Starts of this run so far (0 for a Stop before the first Start)
  TEventKind Kind = TEventKind::Start;
  TTimeReading Reading;
  std::optional<TimeValue> Elapsed; // Stops only
  TKernelClockState Clock;          // the kernel's state at the reading, from its cache
  // Stops only: the wall clock was set since the Start.
  std::optional<double> ClockStepMs = std::nullopt;
  // The time service's account from its cache, and how old it was at the reading.
  std::optional<TTimeService> TimeService = std::nullopt;
  double TimeServiceAgeS = 0;
  std::string Device = MouseDevice; // what took the reading
};

// Whether the time service's account vouches for the clock at the reading where the system keeps
// no state of its own (Windows): then "clock synchronised" says "yes", with no kernel figures,
// and the service's root figures give the clock's error.
bool TimeServiceVouches(const TEventRecord& Record);

// One record, without the line ending: run, measurement, reading ("Start" or "Stop"), local date
// (2024-01-05), local time (13:05:09.007), UTC date, UTC time, UTC offset (+01:00, -05:30,
// +00:00), elapsed (00:00:05.250, empty for a Start), clock synchronised ("yes", "no" or
// "unknown"; where the system keeps no state, "yes" as TimeServiceVouches says), clock maximum
// error ms and clock estimated error ms (11.250: milliseconds to the microsecond; empty when not
// known, and the estimated error also when the kernel holds none), clock step ms (a Stop's
// wall-clock elapsed minus its monotonic elapsed, 5000.000; empty when the clock was not set
// between its Start and it), time service ("chrony", "ntpd (not answering)"), time source
// ("192.0.2.1"), time source age s (how old the service's account was, 12.5), time source root
// delay ms and time source root dispersion ms (the account's figures to the microsecond, 4.365;
// empty where the service gave none or said itself not synchronised); the five empty before the
// first look at the service and where none was seen; device ("mouse", or the reading key's name:
// "F9").
std::string EventLogLine(const TEventRecord& Record);

// A field as RFC 4180 writes it: in double quotes, with each quote doubled, when it holds a
// comma, a quote, CR or LF; else as it is.
std::string CsvField(std::string_view Text);
// Fields as one record, each as CsvField writes it, without the line ending.
std::string CsvRecord(const std::vector<std::string>& Fields);
// The fields of one record (a line without its ending), or nothing when its quoting is broken.
std::optional<std::vector<std::string>> SplitCsvRecord(std::string_view Line);
