#pragma once
// Replacing a small file in one step: the new bytes go to a temporary file beside it, which is
// flushed to the disk and renamed over the old one, so a crash, a kill or a full disk leaves
// either the old file or the new one, never a torn or empty one.
//
// The temporary file is named ".<name>" + TemporaryInfix + six random characters: hidden, and
// with an infix that no user gives a file of their own. Such files older than StaleAge are what
// a process killed between creating and renaming one leaves behind; every replacement in the
// folder removes them. Younger ones may belong to another copy's replacement in flight and stay.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view TemporaryInfix = ".varnetto-";
inline constexpr std::chrono::seconds StaleAge{10};

// Replaces the file at Path with Bytes. A symlink is followed and its target replaced, the link
// kept. A file that exists keeps its mode bits, and its owner and group where this process may
// set them; a new one gets the mode 0666 less the umask. Fails, leaving the old file as it was,
// when the file cannot be written (an existing file that this user may not write included) or
// anything on the way fails.
// The line ending of a text file written for the user to read: CR LF on Windows, LF elsewhere.
extern const char* const TextLineEnd;

bool ReplaceFileWhole(const std::string& Path, std::string_view Bytes);

// Writes one piece of the new file; false when the write failed.
using TPieceWriter = std::function<bool(std::string_view Piece)>;

// Replaces the file at Path as ReplaceFileWhole does, with what Fill writes through the writer it
// is handed, piece after piece, so that a file of any size takes no more memory than a piece.
// Fill returns false to give up (a failed write included): the old file then stays as it was.
bool ReplaceFileStreamed(const std::string& Path,
                         const std::function<bool(const TPieceWriter& Write)>& Fill);
