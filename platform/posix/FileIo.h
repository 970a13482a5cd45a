#pragma once
// Small file steps that the POSIX implementations share.
#include <string>
#include <string_view>

// The folder part of Path: "." for a bare name, "/" for a file at the root.
std::string FolderOf(const std::string& Path);

// Writes all of Bytes to Fd, going on after an interrupted or short write. False when a write
// fails, errno then saying why.
bool WriteAll(int Fd, std::string_view Bytes);

// Flushes the folder's entries to the disk, so that a file just made or renamed there survives a
// crash of the machine. Best effort: a folder that cannot be opened is left as it is.
void SyncFolder(const std::string& Folder);

// Whether the open file Fd is a regular file that this process's user owns: a file reached by a
// name that someone else controls (a shared folder, a link) is used only when it passes, and
// checking the open file leaves no gap between the check and the use.
bool IsOwnRegularFile(int Fd);

// The system's words for an errno value.
std::string ErrorText(int Error);
