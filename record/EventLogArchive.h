#pragma once
// What the Event Log window does to the log file besides appending and reading it
// (platform/RegularFile.h): clear it by moving it aside under a dated name (the move is the
// system's, platform/FileMove.h), so that the next line starts a fresh log. Every copy of the
// program opens the log by its path for each append, so all of them follow the move; a line that
// another copy is appending at that moment goes into the file moved aside, whole.
#include <string>

struct TArchiveResult {
  std::string ArchivedPath; // where the old log now lies; empty when there was none
  std::string Error;        // the system's error text; empty on success
};

// Moves the file at Path to "<stem>-<Stamp><extension>" in the same folder (events.csv with the
// stamp 2024-01-05-130509 becomes events-2024-01-05-130509.csv), never over an existing file:
// "-2", "-3" ... are added to the stamp while one is in the way. A missing file is no error.
TArchiveResult ArchiveFile(const std::string& Path, const std::string& Stamp);
