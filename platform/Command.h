#pragma once
// Runs one of the system's own programs and takes what it prints, for the local queries of the
// time services (chronyc, ntpq, busctl; w32tm on Windows). Never through a shell: the program is
// named by an absolute path or found on PATH, and every argument is the caller's fixed text. The
// program reads nothing (its input is empty), its errors are dropped, its output is bounded and
// its time limited: a program still running at the deadline, or printing more than the bound, is
// killed.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

enum class TCommandOutcome {
  Finished, // it ran to its end: ExitCode and Output hold
  NotFound, // no such program
  TimedOut, // still running at the deadline
  TooLong,  // printed more than the bound
  Failed,   // could not be started, or ended by a signal
};

struct TCommandResult {
  TCommandOutcome Outcome = TCommandOutcome::Failed;
  int ExitCode = -1;
  std::string Output;  // its standard output, all of it when Finished
  std::string Problem; // what went wrong, in words, when it did not finish
};

// Argv[0] is the program. The deadline counts the system's monotonic clock: it bounds a real
// program's run, which no test clock could move.
TCommandResult RunCommand(const std::vector<std::string>& Argv, std::chrono::milliseconds Limit,
                          std::size_t MaxOutput = 64 * 1024);
