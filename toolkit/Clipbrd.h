#pragma once
// The desktop's clipboard, as text. What the program puts there stays when the program ends
// where the desktop runs a clipboard manager: the toolkit hands it over at the exit.
#include <string>

class TClipboard {
public:
  // UTF-8 text; it replaces what the clipboard held.
  std::string AsText() const;
  void SetAsText(const std::string& Value);
};

// The one clipboard of the program.
TClipboard* Clipboard();
