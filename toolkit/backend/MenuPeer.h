#pragma once
// For the backends: what a TPopupMenu asks of its backend's half, the system's menu and its
// keys. The menu decides every entry's text, access key and state (toolkit/Menus.cpp); the peer
// only shows them. Forms do not include it.
#include "toolkit/ShortCut.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TForm;

// One entry as the menu shows it this time.
struct TMenuEntry {
  std::string Name;     // the item's name
  std::string Caption;  // with "&" before its access key, "&&" for a "&" of the caption
  char32_t AccessKey;   // upper case; 0: none
  std::string ShortCut; // the key's text for the column after the captions; empty: none
  bool Separator;
  bool Checked;
  bool Enabled;
};

class TPopupMenuPeer {
public:
  virtual ~TPopupMenuPeer() = default;
  // Shows Entries with the menu's top-left corner at X, Y on the desktop and returns once the
  // menu has closed: the index of the entry chosen, none after Esc or a click outside. A disabled
  // entry or a separator is never chosen.
  virtual std::optional<std::size_t> Track(const std::vector<TMenuEntry>& Entries, int X,
                                           int Y) = 0;
  // From now on, for as long as the peer lives, Key pressed while Window is the active window
  // runs Chosen.
  virtual void Listen(TForm& Window, const TShortCut& Key, std::function<void()> Chosen) = 0;
};

// Made by the backend of the system.
std::unique_ptr<TPopupMenuPeer> NewPopupMenuPeer();
