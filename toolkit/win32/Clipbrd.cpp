#include "toolkit/Clipbrd.h"

#include "base/Exception.h"
#include "platform/SteadyClock.h"
#include "toolkit/win32/Peers.h"

#include <chrono>
#include <cstring>

namespace {

// Another program may hold the clipboard for a moment: a few tries, a few milliseconds apart.
void OpenTheClipboard() {
  for (int Attempt = 0; Attempt < 10; ++Attempt) {
    if (OpenClipboard(ApplicationWindow()))
      return;
    SleepFor(std::chrono::milliseconds(10));
  }
  throw Exception("Cannot open clipboard");
}

// Windows text ends its lines with CR LF, which is what other programs paste as line breaks (an
// edit control shows a bare LF as no break at all); the program's own texts end them with LF.
std::wstring WindowsLines(const std::wstring& Text) {
  std::wstring Lines;
  for (std::size_t At = 0; At < Text.size(); ++At) {
    if (Text[At] == L'\n' && (At == 0 || Text[At - 1] != L'\r'))
      Lines += L'\r';
    Lines += Text[At];
  }
  return Lines;
}

std::string ProgramLines(const std::string& Text) {
  std::string Lines;
  for (std::size_t At = 0; At < Text.size(); ++At)
    if (!(Text[At] == '\r' && At + 1 < Text.size() && Text[At + 1] == '\n'))
      Lines += Text[At];
  return Lines;
}

} // namespace

std::string TClipboard::AsText() const {
  OpenTheClipboard();
  std::string Text;
  if (const HANDLE Data = GetClipboardData(CF_UNICODETEXT))
    if (const auto* Wide = static_cast<const wchar_t*>(GlobalLock(Data))) {
      Text = Narrow(Wide, int(wcsnlen(Wide, GlobalSize(Data) / sizeof(wchar_t))));
      GlobalUnlock(Data);
    }
  CloseClipboard();
  return ProgramLines(Text);
}

// The system keeps the text once it has it, after the program has ended too.
void TClipboard::SetAsText(const std::string& Value) {
  const std::wstring Text = WindowsLines(Widen(Value));
  const HGLOBAL Data = GlobalAlloc(GMEM_MOVEABLE, (Text.size() + 1) * sizeof(wchar_t));
  if (!Data)
    throw EOutOfResources("Out of memory");
  auto* Target = static_cast<wchar_t*>(GlobalLock(Data));
  std::memcpy(Target, Text.c_str(), (Text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(Data);
  try {
    OpenTheClipboard();
  } catch (...) {
    GlobalFree(Data);
    throw;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, Data))
    GlobalFree(Data);
  CloseClipboard();
}

TClipboard* Clipboard() {
  static TClipboard TheClipboard;
  return &TheClipboard;
}
