#pragma once
// The desktop's clipboard, shared by every window of the program: Clipboard() is the one object.
// Plain text only. What the program puts there stays there while the program runs; keeping it
// after the program has ended is the desktop's clipboard manager's business.
#include <string>

class TClipboard {
public:
  // The clipboard's text (UTF-8), empty when it holds none.
  std::string AsText() const;
  // Puts Value on the clipboard in place of whatever was there.
  void SetAsText(const std::string& Value);
};

TClipboard* Clipboard();
