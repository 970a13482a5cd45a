#pragma once
// A regular file held open for reads at any offset, from any thread: the event log's window reads
// a log of any size in pieces through it. Opened as ReadRegularFile opens (never waiting, a FIFO,
// a device or a folder refused), and shared so that the writer may go on appending and another
// copy may move the file aside meanwhile: the reads go on in the file as it was opened.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TFileReader {
public:
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // The open file; an empty reader (Size 0) when nothing is at Path; nothing when the file cannot
  // be read, Why then saying why in the system's words.
  static std::optional<std::unique_ptr<TFileReader>> Open(const std::string& Path,
                                                          std::string* Why = nullptr);

  // The size when it was opened: the reads keep to it, whatever is appended later.
  std::uint64_t Size() const { return FSize; }

  // Up to Count bytes from Offset into Buffer, fewer only at the end of Size(); -1 when the read
  // fails. Any thread may call it while another does.
  std::int64_t ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Count) const;

private:
  TFileReader(std::intptr_t Handle, std::uint64_t Size) : FHandle(Handle), FSize(Size) {}

  std::intptr_t FHandle; // the system's descriptor or handle; -1 for an empty reader
  std::uint64_t FSize;
};
